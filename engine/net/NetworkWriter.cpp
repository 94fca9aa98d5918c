/*
 * Grows, copies, moves and empties the writer's buffer, and encodes the values too long or
 * involved for the header. Writes claim room at the end of the buffer, growing it if needed, and
 * then fill it in. data_ points at the object's own inline_ or at heap_'s bytes, so whatever
 * changes the storage must set data_ and capacity_ with it. Values that cannot be encoded throw
 * before any room is claimed, leaving the bytes already written as they were.
 */
#include "engine/net/NetworkWriter.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/DateTime.h"
#include "engine/core/Guid.h"
#include "engine/core/Math.h"
#include "engine/net/Utf8.h"
#include "engine/net/WriteError.h"

namespace engine::net {

NetworkWriter::NetworkWriter(const NetworkWriter& other) { CopyFrom(other); }

NetworkWriter::NetworkWriter(NetworkWriter&& other) noexcept { MoveFrom(other); }

NetworkWriter& NetworkWriter::operator=(const NetworkWriter& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

NetworkWriter& NetworkWriter::operator=(NetworkWriter&& other) noexcept {
  if (this != &other) MoveFrom(other);
  return *this;
}

void NetworkWriter::CopyFrom(const NetworkWriter& other) {
  // With the size at zero, Grow has no old inline bytes to carry over.
  size_ = 0;
  Reserve(other.size_);
  if (other.size_) std::memcpy(data_, other.data_, other.size_);
  size_ = other.size_;
}

void NetworkWriter::MoveFrom(NetworkWriter& other) noexcept {
  // Inline bytes live inside the other object and must be copied; a heap block just changes hands.
  if (other.data_ == other.inline_) {
    heap_.clear();
    heap_.shrink_to_fit();
    data_ = inline_;
    capacity_ = kInlineBytes;
    std::memcpy(inline_, other.inline_, other.size_);
  } else {
    heap_ = std::move(other.heap_);
    data_ = heap_.data();
    capacity_ = other.capacity_;
  }
  size_ = other.size_;
  other.heap_ = {};
  // Back on its own inline array, the source is an empty writer that can be used again.
  other.data_ = other.inline_;
  other.capacity_ = kInlineBytes;
  other.size_ = 0;
}

void NetworkWriter::Grow(std::size_t atLeast) {
  // Doubling keeps repeated appends cheap: one byte past a full 32 gives max(33, 64, 64) = 64.
  const std::size_t capacity = std::max({atLeast, capacity_ * 2, std::size_t{64}});
  if (data_ == inline_) {
    heap_.resize(capacity);
    std::memcpy(heap_.data(), inline_, size_);
  } else {
    heap_.resize(capacity);
  }
  // The resize may have moved the bytes, so the old pointer no longer holds.
  data_ = heap_.data();
  capacity_ = capacity;
}

void NetworkWriter::WriteLongVarUInt(uint64_t value) {
  // Lead bytes 241 to 248 carry part of the value: 2287 leaves 2047, written as 248, 255.
  if (value <= 2'287) {
    uint8_t* at = Extend(2);
    at[0] = static_cast<uint8_t>(241 + (value - 240) / 256);
    at[1] = static_cast<uint8_t>((value - 240) % 256);
  } else if (value <= 67'823) {
    uint8_t* at = Extend(3);
    at[0] = 249;
    at[1] = static_cast<uint8_t>((value - 2'288) / 256);
    at[2] = static_cast<uint8_t>((value - 2'288) % 256);
  } else {
    const std::size_t byteCount = VarUIntSize(value) - 1;
    // All eight bytes of the value go in at once; only the low byteCount of them are kept.
    Reserve(size_ + 9);
    uint8_t* at = data_ + size_;
    // For 70000 three bytes are kept, so the lead is 250, followed by 0x70, 0x11, 0x01.
    at[0] = static_cast<uint8_t>(250 + (byteCount - 3));
    Store(at + 1, value);
    size_ += 1 + byteCount;
  }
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
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(value.data()),
                                       value.size());
  if (IsValidUtf8(bytes)) {
    WriteChecked(value);
  } else {
    // U+FFFD takes three bytes, so the text can grow; the length is checked after the replacement.
    WriteChecked(ReplaceInvalidUtf8(value));
  }
}

void NetworkWriter::WriteChecked(std::string_view value) {
  if (value.size() > kMaxStringBytes) {
    throw WriteError("cannot write a string of " + std::to_string(value.size()) +
                     " bytes: at most " + std::to_string(kMaxStringBytes));
  }
  uint8_t* at = Extend(2 + value.size());
  // The limit of 65534 lets the count plus one still fit 16 bits; an empty string writes 1,
  // distinct from null's 0.
  Store(at, static_cast<uint16_t>(value.size() + 1));
  if (!value.empty()) std::memcpy(at + 2, value.data(), value.size());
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
  uint8_t* at = Extend(8);
  Store(at, std::bit_cast<uint32_t>(value.x));
  Store(at + 4, std::bit_cast<uint32_t>(value.y));
}

void NetworkWriter::WriteVector3(const Vector3& value) {
  uint8_t* at = Extend(12);
  Store(at, std::bit_cast<uint32_t>(value.x));
  Store(at + 4, std::bit_cast<uint32_t>(value.y));
  Store(at + 8, std::bit_cast<uint32_t>(value.z));
}

void NetworkWriter::WriteColor(const Color& value) {
  uint8_t* at = Extend(16);
  Store(at, std::bit_cast<uint32_t>(value.r));
  Store(at + 4, std::bit_cast<uint32_t>(value.g));
  Store(at + 8, std::bit_cast<uint32_t>(value.b));
  Store(at + 12, std::bit_cast<uint32_t>(value.a));
}

std::vector<uint8_t> NetworkWriter::Take() {
  std::vector<uint8_t> bytes;
  if (data_ == inline_) {
    bytes.assign(inline_, inline_ + size_);
  } else {
    // heap_ is as long as the capacity, so it is cut to the bytes written before it is handed
    // over.
    heap_.resize(size_);
    bytes = std::exchange(heap_, {});
    data_ = inline_;
    capacity_ = kInlineBytes;
  }
  size_ = 0;
  return bytes;
}

}  // namespace engine::net
