#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "engine/net/NetId.h"

namespace engine {
class DateTime;
class Guid;
struct Color;
struct Vector2;
struct Vector3;
}  // namespace engine

namespace engine::net {

// Reads the encoding NetworkWriter writes from a buffer it does not own. Every read checks its
// bounds and throws ReadError on truncated, overlong or malformed input.
class NetworkReader {
 public:
  explicit NetworkReader(std::span<const uint8_t> data) : data_(data) {}

  uint8_t ReadByte() {
    if (position_ == data_.size()) PastEnd(1, "byte");
    return data_[position_++];
  }
  std::span<const uint8_t> ReadBytes(std::size_t count) {
    if (Remaining() < count) PastEnd(count, "bytes");
    auto bytes = data_.subspan(position_, count);
    position_ += count;
    return bytes;
  }
  bool ReadBool() { return ReadByte() != 0; }  // any non-zero byte is true, as on every peer
  uint16_t ReadUInt16() { return Load<uint16_t>("16-bit integer"); }
  uint64_t ReadVarUInt() {
    if (position_ < data_.size() && data_[position_] <= 240) return data_[position_++];
    return ReadLongVarUInt();
  }
  uint32_t ReadUInt32();
  int32_t ReadInt32() {
    const uint32_t zigZag = ReadUInt32();
    return static_cast<int32_t>((zigZag >> 1) ^ (0u - (zigZag & 1u)));
  }
  int64_t ReadInt64() {
    const uint64_t zigZag = ReadVarUInt();
    return static_cast<int64_t>((zigZag >> 1) ^ (0ull - (zigZag & 1ull)));
  }
  float ReadFloat() { return std::bit_cast<float>(Load<uint32_t>("float")); }
  double ReadDouble() { return std::bit_cast<double>(Load<uint64_t>("double")); }
  Guid ReadGuid();
  // Unspecified kind: the kind does not travel.
  DateTime ReadDateTime();
  // A null string reads as empty; use ReadNullableString where null means something.
  std::string ReadString();
  std::optional<std::string> ReadNullableString();
  // The element count, or nullopt for a null list.
  std::optional<std::size_t> ReadListCount();
  Vector2 ReadVector2();
  Vector3 ReadVector3();
  Color ReadColor();
  NetId ReadNetId() { return ReadUInt32(); }

  std::size_t Position() const { return position_; }
  std::size_t Remaining() const { return data_.size() - position_; }
  bool AtEnd() const { return position_ == data_.size(); }

 private:
  template <typename T>
  T Load(const char* what) {
    if (Remaining() < sizeof(T)) PastEnd(sizeof(T), what);
    T value = LoadAt<T>(data_.data() + position_);
    position_ += sizeof(T);
    return value;
  }
  template <typename T>
  static T LoadAt(const uint8_t* at) {
    T value;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&value, at, sizeof value);
    } else {
      value = 0;
      for (std::size_t i = 0; i < sizeof value; ++i) value |= static_cast<T>(T{at[i]} << (8 * i));
    }
    return value;
  }
  // The string's bytes after its prefix, checked; nullopt for null.
  std::optional<std::span<const uint8_t>> ReadStringBytes();
  uint64_t ReadLongVarUInt();
  [[noreturn]] void PastEnd(std::size_t byteCount, const char* what) const;

  std::span<const uint8_t> data_;
  std::size_t position_ = 0;
};

}  // namespace engine::net
