#include "engine/net/NetworkWriter.h"

#include <bit>
#include <stdexcept>
#include <utility>

#include "engine/core/DateTime.h"
#include "engine/core/Guid.h"
#include "engine/core/Math.h"
#include "engine/net/WriteError.h"

namespace engine::net {
namespace {

void AppendLittleEndian(std::vector<uint8_t>& buffer, uint64_t value, int byteCount) {
  for (int i = 0; i < byteCount; ++i) buffer.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

void NetworkWriter::WriteBytes(std::span<const uint8_t> bytes) {
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

void NetworkWriter::WriteUInt16(uint16_t value) { AppendLittleEndian(buffer_, value, 2); }

void NetworkWriter::WriteVarUInt(uint64_t value) {
  if (value <= 240) {
    WriteByte(static_cast<uint8_t>(value));
  } else if (value <= 2'287) {
    WriteByte(static_cast<uint8_t>(241 + (value - 240) / 256));
    WriteByte(static_cast<uint8_t>((value - 240) % 256));
  } else if (value <= 67'823) {
    WriteByte(249);
    WriteByte(static_cast<uint8_t>((value - 2'288) / 256));
    WriteByte(static_cast<uint8_t>((value - 2'288) % 256));
  } else {
    const int significantBytes = (std::bit_width(value) + 7) / 8;
    const int byteCount = significantBytes < 3 ? 3 : significantBytes;
    WriteByte(static_cast<uint8_t>(250 + (byteCount - 3)));
    AppendLittleEndian(buffer_, value, byteCount);
  }
}

void NetworkWriter::WriteInt32(int32_t value) {
  WriteVarUInt((static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31));
}

void NetworkWriter::WriteInt64(int64_t value) {
  WriteVarUInt((static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63));
}

void NetworkWriter::WriteFloat(float value) {
  AppendLittleEndian(buffer_, std::bit_cast<uint32_t>(value), 4);
}

void NetworkWriter::WriteDouble(double value) {
  AppendLittleEndian(buffer_, std::bit_cast<uint64_t>(value), 8);
}

void NetworkWriter::WriteGuid(const Guid& value) { WriteBytes(value.ToBytes()); }

void NetworkWriter::WriteDateTime(const DateTime& value) {
  double days;
  try {
    days = value.ToOADate();
  } catch (const std::overflow_error&) {
    throw WriteError("cannot write date " + value.ToIsoString() + ": before year 100");
  }
  WriteDouble(days);
}

void NetworkWriter::WriteString(std::string_view value) {
  if (value.size() > kMaxStringBytes) {
    throw WriteError("cannot write a string of " + std::to_string(value.size()) +
                     " bytes: at most " + std::to_string(kMaxStringBytes));
  }
  WriteUInt16(static_cast<uint16_t>(value.size() + 1));
  buffer_.insert(buffer_.end(), value.begin(), value.end());
}

void NetworkWriter::WriteNullableString(const std::optional<std::string>& value) {
  if (value) {
    WriteString(*value);
  } else {
    WriteUInt16(0);
  }
}

void NetworkWriter::WriteListCount(std::size_t count) {
  if (count > kMaxListCount) {
    throw WriteError("cannot write a list of " + std::to_string(count) + " elements: at most " +
                     std::to_string(kMaxListCount));
  }
  WriteVarUInt(count + 1);
}

void NetworkWriter::WriteVector2(const Vector2& value) {
  WriteFloat(value.x);
  WriteFloat(value.y);
}

void NetworkWriter::WriteVector3(const Vector3& value) {
  WriteFloat(value.x);
  WriteFloat(value.y);
  WriteFloat(value.z);
}

void NetworkWriter::WriteColor(const Color& value) {
  WriteFloat(value.r);
  WriteFloat(value.g);
  WriteFloat(value.b);
  WriteFloat(value.a);
}

std::vector<uint8_t> NetworkWriter::Take() { return std::exchange(buffer_, {}); }

}  // namespace engine::net
