/*
 * Decodes integers, strings, dates and vectors from a byte span by moving one shared position
 * forward. Lengths are checked before bytes are taken, and failures surface as ReadError with an
 * offset or size for the log. Strings and lists store their length plus one, which leaves zero to
 * mean null.
 */
#include "engine/net/NetworkReader.h"

#include <limits>
#include <stdexcept>

#include "engine/core/DateTime.h"
#include "engine/core/Guid.h"
#include "engine/core/Math.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/ReadError.h"
#include "engine/net/Utf8.h"

namespace engine::net {

void NetworkReader::PastEnd(std::size_t byteCount, const char* what) const {
  throw ReadError(std::string(what) + " of " + std::to_string(byteCount) + " bytes at offset " +
                  std::to_string(position_) + " runs past the end (" +
                  std::to_string(data_.size()) + " bytes)");
}

// The lead byte picks the form: up to 240 it is the value, 241 to 248 add one byte, 249 adds two,
// and 250 to 255 announce three to eight. Bytes 241, 10 give 240 + 0 + 10 = 250; bytes 249, 1, 2
// give 2288 + 256 + 2 = 2546.
uint64_t NetworkReader::ReadLongVarUInt() {
  const uint8_t lead = ReadByte();
  if (lead <= 240) return lead;
  if (lead <= 248) return 240 + (lead - 241) * 256u + ReadByte();
  if (lead == 249) {
    // Read in its own statement because C++ does not fix the order of two calls within one sum.
    const uint64_t high = ReadByte();
    return 2'288 + high * 256 + ReadByte();
  }
  const std::size_t byteCount = lead - 247u;
  if (Remaining() < byteCount) PastEnd(byteCount, "variable-length integer");
  uint64_t value = 0;
  // With eight bytes left, one load and a mask replace the loop: lead 250 means 3 bytes, mask
  // 0xFFFFFF. A count of 8 skips the mask, since shifting by 64 bits is undefined.
  if (std::endian::native == std::endian::little && Remaining() >= 8) {
    value = LoadAt<uint64_t>(data_.data() + position_);
    if (byteCount < 8) value &= (uint64_t{1} << (8 * byteCount)) - 1;
  } else {
    for (std::size_t i = 0; i < byteCount; ++i)
      value |= static_cast<uint64_t>(data_[position_ + i]) << (8 * i);
  }
  position_ += byteCount;
  return value;
}

uint32_t NetworkReader::ReadUInt32() {
  const std::size_t start = position_;
  const uint64_t value = ReadVarUInt();
  // The encoding can hold 64 bits; net ids and signed 32-bit values pass through here too, and
  // must not be silently cut.
  if (value > std::numeric_limits<uint32_t>::max()) {
    throw ReadError("32-bit integer at offset " + std::to_string(start) +
                    " is too large: " + std::to_string(value));
  }
  return static_cast<uint32_t>(value);
}

Guid NetworkReader::ReadGuid() {
  return Guid::FromBytes(ReadBytes(Guid::kSize).first<Guid::kSize>());
}

DateTime NetworkReader::ReadDateTime() {
  const std::size_t start = position_;
  const double days = ReadDouble();
  // Translated so that callers catching ReadError see a bad date as malformed input.
  try {
    return DateTime::FromOADate(days);
  } catch (const std::out_of_range&) {
    throw ReadError("date at offset " + std::to_string(start) +
                    " is out of range: " + std::to_string(days));
  }
}

std::optional<std::span<const uint8_t>> NetworkReader::ReadStringBytes() {
  const std::size_t start = position_;
  const uint16_t prefix = ReadUInt16();
  // Prefix 1 is an empty string and 4 means three bytes. With zero gone, the subtractions below
  // cannot wrap.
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
  return bytes;
}

std::string NetworkReader::ReadString() {
  const auto bytes = ReadStringBytes();
  if (!bytes) return {};
  return {reinterpret_cast<const char*>(bytes->data()), bytes->size()};
}

std::optional<std::string> NetworkReader::ReadNullableString() {
  const auto bytes = ReadStringBytes();
  if (!bytes) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

std::optional<std::size_t> NetworkReader::ReadListCount() {
  const std::size_t start = position_;
  const uint64_t prefix = ReadVarUInt();
  if (prefix == 0) return std::nullopt;
  // Bounds the count alone, not against the bytes left; reading the elements does that.
  if (prefix - 1 > NetworkWriter::kMaxListCount) {
    throw ReadError("list at offset " + std::to_string(start) + " claims " +
                    std::to_string(prefix - 1) + " elements: at most " +
                    std::to_string(NetworkWriter::kMaxListCount));
  }
  return static_cast<std::size_t>(prefix - 1);
}

Vector2 NetworkReader::ReadVector2() {
  // One check covers both floats, and the position moves past them together.
  if (Remaining() < 8) PastEnd(8, "vector");
  const uint8_t* at = data_.data() + position_;
  position_ += 8;
  return {std::bit_cast<float>(LoadAt<uint32_t>(at)),
          std::bit_cast<float>(LoadAt<uint32_t>(at + 4))};
}

Vector3 NetworkReader::ReadVector3() {
  if (Remaining() < 12) PastEnd(12, "vector");
  const uint8_t* at = data_.data() + position_;
  position_ += 12;
  return {std::bit_cast<float>(LoadAt<uint32_t>(at)),
          std::bit_cast<float>(LoadAt<uint32_t>(at + 4)),
          std::bit_cast<float>(LoadAt<uint32_t>(at + 8))};
}

Color NetworkReader::ReadColor() {
  if (Remaining() < 16) PastEnd(16, "colour");
  const uint8_t* at = data_.data() + position_;
  position_ += 16;
  Color color;
  color.r = std::bit_cast<float>(LoadAt<uint32_t>(at));
  color.g = std::bit_cast<float>(LoadAt<uint32_t>(at + 4));
  color.b = std::bit_cast<float>(LoadAt<uint32_t>(at + 8));
  color.a = std::bit_cast<float>(LoadAt<uint32_t>(at + 12));
  return color;
}

}  // namespace engine::net
