#pragma once
#include <cstddef>
#include <cstdint>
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

  void WriteByte(uint8_t value) { buffer_.push_back(value); }
  void WriteBytes(std::span<const uint8_t> bytes);
  void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
  void WriteUInt16(uint16_t value);  // fixed two bytes
  // Variable length: 1 byte up to 240, 2 up to 2287, 3 up to 67823, else a lead byte 250..255
  // followed by the 3..8 low-order bytes of the value.
  void WriteVarUInt(uint64_t value);
  void WriteUInt32(uint32_t value) { WriteVarUInt(value); }
  // Zig-zag mapped so that small negative numbers stay short.
  void WriteInt32(int32_t value);
  void WriteInt64(int64_t value);
  void WriteFloat(float value);
  void WriteDouble(double value);
  void WriteGuid(const Guid& value);
  // As its OLE Automation date: millisecond precision, the kind is lost.
  void WriteDateTime(const DateTime& value);
  // A 16-bit prefix of the byte count plus one, then the UTF-8 bytes; 0 is a null string.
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

  std::span<const uint8_t> Data() const { return buffer_; }
  std::size_t Size() const { return buffer_.size(); }
  void Clear() { buffer_.clear(); }
  // Hands the bytes over and leaves the writer empty.
  std::vector<uint8_t> Take();

 private:
  std::vector<uint8_t> buffer_;
};

}  // namespace engine::net
