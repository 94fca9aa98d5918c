#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/NetId.h"

namespace engine {
class DateTime;
class Guid;
struct Color;
struct Vector2;
struct Vector3;
}  // namespace engine

namespace engine::net {

// Appends values in the wire encoding every peer speaks. Multi-byte fixed-size values are
// little-endian. Throws WriteError for values the encoding cannot carry.
class NetworkWriter {
 public:
  static constexpr std::size_t kMaxStringBytes = 65'534;
  static constexpr std::size_t kMaxListCount = 16'777'216;

  void WriteByte(uint8_t value) { *Extend(1) = value; }
  void WriteBytes(std::span<const uint8_t> bytes) {
    if (!bytes.empty()) std::memcpy(Extend(bytes.size()), bytes.data(), bytes.size());
  }
  void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
  void WriteUInt16(uint16_t value) { Store(Extend(2), value); }  // fixed two bytes
  // Variable length: 1 byte up to 240, 2 up to 2287, 3 up to 67823, else a lead byte 250..255
  // followed by the 3..8 low-order bytes of the value.
  void WriteVarUInt(uint64_t value) {
    if (value <= 240) {
      WriteByte(static_cast<uint8_t>(value));
    } else {
      WriteLongVarUInt(value);
    }
  }
  void WriteUInt32(uint32_t value) { WriteVarUInt(value); }
  // Zig-zag mapped so that small negative numbers stay short.
  void WriteInt32(int32_t value) {
    WriteVarUInt((static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31));
  }
  void WriteInt64(int64_t value) {
    WriteVarUInt((static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63));
  }
  void WriteFloat(float value) { Store(Extend(4), std::bit_cast<uint32_t>(value)); }
  void WriteDouble(double value) { Store(Extend(8), std::bit_cast<uint64_t>(value)); }
  void WriteGuid(const Guid& value);
  // As its OLE Automation date: millisecond precision, the kind is lost.
  void WriteDateTime(const DateTime& value);
  // A 16-bit prefix of the byte count plus one, then UTF-8 bytes; 0 is a null string. Bytes that
  // are not valid UTF-8 go as U+FFFD, since every reader refuses a string holding them.
  void WriteString(std::string_view value);
  void WriteNullableString(const std::optional<std::string>& value);
  // Lists and arrays: the element count plus one as a variable-length integer, 0 for null; the
  // caller writes the elements.
  void WriteListCount(std::size_t count);
  void WriteNullList() { WriteVarUInt(0); }
  void WriteVector2(const Vector2& value);
  void WriteVector3(const Vector3& value);
  void WriteColor(const Color& value);
  void WriteNetId(NetId id) { WriteVarUInt(id); }

  // Bytes the encoding takes for a variable-length integer.
  static constexpr std::size_t VarUIntSize(uint64_t value) {
    if (value <= 240) return 1;
    if (value <= 2'287) return 2;
    if (value <= 67'823) return 3;
    const std::size_t significant = (static_cast<std::size_t>(std::bit_width(value)) + 7) / 8;
    return 1 + (significant < 3 ? 3 : significant);
  }

  NetworkWriter() = default;
  NetworkWriter(const NetworkWriter& other);
  NetworkWriter(NetworkWriter&& other) noexcept;
  NetworkWriter& operator=(const NetworkWriter& other);
  NetworkWriter& operator=(NetworkWriter&& other) noexcept;
  ~NetworkWriter() = default;

  std::span<const uint8_t> Data() const { return {data_, size_}; }
  std::size_t Size() const { return size_; }
  std::size_t Capacity() const { return capacity_; }
  // Keeps the memory for the next use.
  void Clear() { size_ = 0; }
  // Makes room for at least that many bytes in all, so that writing up to it never allocates.
  void Reserve(std::size_t bytes) {
    if (bytes > capacity_) Grow(bytes);
  }
  // Hands the bytes over and leaves the writer empty.
  std::vector<uint8_t> Take();
  // Writes over bytes already written (a header filled in last).
  void Overwrite(std::size_t at, std::span<const uint8_t> bytes) {
    if (at <= size_ && bytes.size() <= size_ - at) std::memcpy(data_ + at, bytes.data(), bytes.size());
  }

 private:
  // Short messages and the many writers made for one fit here and never allocate.
  static constexpr std::size_t kInlineBytes = 32;

  // Room for `count` more bytes, counted as written; the caller fills them.
  uint8_t* Extend(std::size_t count) {
    if (capacity_ - size_ < count) Grow(size_ + count);
    uint8_t* at = data_ + size_;
    size_ += count;
    return at;
  }
  template <typename T>
  static void Store(uint8_t* at, T value) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(at, &value, sizeof value);
    } else {
      for (std::size_t i = 0; i < sizeof value; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
    }
  }
  void Grow(std::size_t atLeast);
  void CopyFrom(const NetworkWriter& other);
  void MoveFrom(NetworkWriter& other) noexcept;
  void WriteLongVarUInt(uint64_t value);
  void WriteChecked(std::string_view validUtf8);

  uint8_t* data_ = inline_;  // inline_ or heap_'s bytes
  std::size_t size_ = 0;
  std::size_t capacity_ = kInlineBytes;
  std::vector<uint8_t> heap_;  // once the bytes outgrow inline_; its size is the capacity
  uint8_t inline_[kInlineBytes];
};

}  // namespace engine::net
