#include "engine/net/NetworkReader.h"

#include <bit>
#include <limits>
#include <stdexcept>

#include "engine/core/DateTime.h"
#include "engine/core/Guid.h"
#include "engine/core/Math.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/ReadError.h"

namespace engine::net {
namespace {

// Strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF): text that reaches the
// interface or the backend's JSON must be valid.
bool IsValidUtf8(std::span<const uint8_t> bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t lead = bytes[i];
    std::size_t length;
    uint32_t lowest;
    uint32_t codePoint;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, lowest = 0x80, codePoint = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, lowest = 0x800, codePoint = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, lowest = 0x10000, codePoint = lead & 0x07u;
    } else {
      return false;
    }
    if (bytes.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (bytes[i + k] & 0x3Fu);
    }
    if (codePoint < lowest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

uint64_t NetworkReader::ReadLittleEndian(std::size_t byteCount, const char* what) {
  if (Remaining() < byteCount) {
    throw ReadError(std::string(what) + " of " + std::to_string(byteCount) + " bytes at offset " +
                    std::to_string(position_) + " runs past the end (" +
                    std::to_string(data_.size()) + " bytes)");
  }
  uint64_t value = 0;
  for (std::size_t i = 0; i < byteCount; ++i) {
    value |= static_cast<uint64_t>(data_[position_ + i]) << (8 * i);
  }
  position_ += byteCount;
  return value;
}

uint8_t NetworkReader::ReadByte() { return static_cast<uint8_t>(ReadLittleEndian(1, "byte")); }

std::span<const uint8_t> NetworkReader::ReadBytes(std::size_t count) {
  if (Remaining() < count) {
    throw ReadError(std::to_string(count) + " bytes at offset " + std::to_string(position_) +
                    " run past the end (" + std::to_string(data_.size()) + " bytes)");
  }
  auto bytes = data_.subspan(position_, count);
  position_ += count;
  return bytes;
}

bool NetworkReader::ReadBool() { return ReadByte() != 0; }

uint16_t NetworkReader::ReadUInt16() {
  return static_cast<uint16_t>(ReadLittleEndian(2, "16-bit integer"));
}

uint64_t NetworkReader::ReadVarUInt() {
  const uint8_t lead = ReadByte();
  if (lead <= 240) return lead;
  if (lead <= 248) return 240 + (lead - 241) * 256u + ReadByte();
  if (lead == 249) {
    const uint64_t high = ReadByte();
    return 2'288 + high * 256 + ReadByte();
  }
  return ReadLittleEndian(lead - 247u, "variable-length integer");
}

uint32_t NetworkReader::ReadUInt32() {
  const std::size_t start = position_;
  const uint64_t value = ReadVarUInt();
  if (value > std::numeric_limits<uint32_t>::max()) {
    throw ReadError("32-bit integer at offset " + std::to_string(start) +
                    " is too large: " + std::to_string(value));
  }
  return static_cast<uint32_t>(value);
}

int32_t NetworkReader::ReadInt32() {
  const uint32_t zigZag = ReadUInt32();
  return static_cast<int32_t>((zigZag >> 1) ^ (0u - (zigZag & 1u)));
}

int64_t NetworkReader::ReadInt64() {
  const uint64_t zigZag = ReadVarUInt();
  return static_cast<int64_t>((zigZag >> 1) ^ (0ull - (zigZag & 1ull)));
}

float NetworkReader::ReadFloat() {
  return std::bit_cast<float>(static_cast<uint32_t>(ReadLittleEndian(4, "float")));
}

double NetworkReader::ReadDouble() { return std::bit_cast<double>(ReadLittleEndian(8, "double")); }

Guid NetworkReader::ReadGuid() {
  return Guid::FromBytes(ReadBytes(Guid::kSize).first<Guid::kSize>());
}

DateTime NetworkReader::ReadDateTime() {
  const std::size_t start = position_;
  const double days = ReadDouble();
  try {
    return DateTime::FromOADate(days);
  } catch (const std::out_of_range&) {
    throw ReadError("date at offset " + std::to_string(start) +
                    " is out of range: " + std::to_string(days));
  }
}

std::string NetworkReader::ReadString() { return ReadNullableString().value_or(std::string()); }

std::optional<std::string> NetworkReader::ReadNullableString() {
  const std::size_t start = position_;
  const uint16_t prefix = ReadUInt16();
  if (prefix == 0) return std::nullopt;
  if (Remaining() < prefix - 1u) {
    throw ReadError("string of " + std::to_string(prefix - 1) + " bytes at offset " +
                    std::to_string(start) + " runs past the end (" + std::to_string(data_.size()) +
                    " bytes)");
  }
  const auto bytes = ReadBytes(prefix - 1u);
  if (!IsValidUtf8(bytes)) {
    throw ReadError("string at offset " + std::to_string(start) + " is not valid UTF-8");
  }
  return std::string(bytes.begin(), bytes.end());
}

std::optional<std::size_t> NetworkReader::ReadListCount() {
  const std::size_t start = position_;
  const uint64_t prefix = ReadVarUInt();
  if (prefix == 0) return std::nullopt;
  if (prefix - 1 > NetworkWriter::kMaxListCount) {
    throw ReadError("list at offset " + std::to_string(start) + " claims " +
                    std::to_string(prefix - 1) + " elements: at most " +
                    std::to_string(NetworkWriter::kMaxListCount));
  }
  return static_cast<std::size_t>(prefix - 1);
}

Vector2 NetworkReader::ReadVector2() {
  const float x = ReadFloat();
  const float y = ReadFloat();
  return {x, y};
}

Vector3 NetworkReader::ReadVector3() {
  const float x = ReadFloat();
  const float y = ReadFloat();
  const float z = ReadFloat();
  return {x, y, z};
}

Color NetworkReader::ReadColor() {
  Color color;
  color.r = ReadFloat();
  color.g = ReadFloat();
  color.b = ReadFloat();
  color.a = ReadFloat();
  return color;
}

}  // namespace engine::net
