#pragma once
#include <cstddef>
#include <cstdint>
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

  uint8_t ReadByte();
  std::span<const uint8_t> ReadBytes(std::size_t count);
  bool ReadBool();  // any non-zero byte is true, as on every other peer
  uint16_t ReadUInt16();
  uint64_t ReadVarUInt();
  uint32_t ReadUInt32();
  int32_t ReadInt32();
  int64_t ReadInt64();
  float ReadFloat();
  double ReadDouble();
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
  uint64_t ReadLittleEndian(std::size_t byteCount, const char* what);

  std::span<const uint8_t> data_;
  std::size_t position_ = 0;
};

}  // namespace engine::net
