#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Guid.h"
#include "engine/core/Math.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/ReadError.h"

namespace engine::net {

// The one writer and reader of a type on the wire:
//   static void Write(NetworkWriter&, const T&);
//   static T Read(NetworkReader&);
// There is no primary definition, so a type without a specialisation fails to compile.
// NetId is uint32_t, so an object reference goes through Serializer<uint32_t>.
template <typename T>
struct Serializer;

template <typename T>
void WriteValue(NetworkWriter& writer, const T& value) {
  Serializer<T>::Write(writer, value);
}

template <typename T>
T ReadValue(NetworkReader& reader) {
  return Serializer<T>::Read(reader);
}

// Serializer of a type whose kind is one NetworkWriter/NetworkReader call.
template <typename T, auto WriteFn, auto ReadFn>
struct PrimitiveSerializer {
  static void Write(NetworkWriter& writer, const T& value) { (writer.*WriteFn)(value); }
  static T Read(NetworkReader& reader) { return (reader.*ReadFn)(); }
};

template <>
struct Serializer<bool>
    : PrimitiveSerializer<bool, &NetworkWriter::WriteBool, &NetworkReader::ReadBool> {};
template <>
struct Serializer<uint8_t>
    : PrimitiveSerializer<uint8_t, &NetworkWriter::WriteByte, &NetworkReader::ReadByte> {};
template <>
struct Serializer<int32_t>
    : PrimitiveSerializer<int32_t, &NetworkWriter::WriteInt32, &NetworkReader::ReadInt32> {};
template <>
struct Serializer<uint32_t>
    : PrimitiveSerializer<uint32_t, &NetworkWriter::WriteUInt32, &NetworkReader::ReadUInt32> {};
template <>
struct Serializer<int64_t>
    : PrimitiveSerializer<int64_t, &NetworkWriter::WriteInt64, &NetworkReader::ReadInt64> {};
template <>
struct Serializer<uint64_t>
    : PrimitiveSerializer<uint64_t, &NetworkWriter::WriteVarUInt, &NetworkReader::ReadVarUInt> {};
template <>
struct Serializer<float>
    : PrimitiveSerializer<float, &NetworkWriter::WriteFloat, &NetworkReader::ReadFloat> {};
template <>
struct Serializer<double>
    : PrimitiveSerializer<double, &NetworkWriter::WriteDouble, &NetworkReader::ReadDouble> {};
template <>
struct Serializer<Guid>
    : PrimitiveSerializer<Guid, &NetworkWriter::WriteGuid, &NetworkReader::ReadGuid> {};
template <>
struct Serializer<DateTime>
    : PrimitiveSerializer<DateTime, &NetworkWriter::WriteDateTime, &NetworkReader::ReadDateTime> {};
template <>
struct Serializer<Vector2>
    : PrimitiveSerializer<Vector2, &NetworkWriter::WriteVector2, &NetworkReader::ReadVector2> {};
template <>
struct Serializer<Vector3>
    : PrimitiveSerializer<Vector3, &NetworkWriter::WriteVector3, &NetworkReader::ReadVector3> {};
template <>
struct Serializer<Color>
    : PrimitiveSerializer<Color, &NetworkWriter::WriteColor, &NetworkReader::ReadColor> {};

// A null string on the wire reads as empty here; std::optional<std::string> keeps null apart.
template <>
struct Serializer<std::string> {
  static void Write(NetworkWriter& writer, const std::string& value) { writer.WriteString(value); }
  static std::string Read(NetworkReader& reader) { return reader.ReadString(); }
};

template <>
struct Serializer<std::optional<std::string>> {
  static void Write(NetworkWriter& writer, const std::optional<std::string>& value) {
    writer.WriteNullableString(value);
  }
  static std::optional<std::string> Read(NetworkReader& reader) {
    return reader.ReadNullableString();
  }
};

// Enumerations travel as their number, signed ones zig-zag mapped like 32-bit integers. A number
// that names no member passes through unchanged.
template <typename T>
requires std::is_enum_v<T>
struct Serializer<T> {
  using Underlying = std::underlying_type_t<T>;
  static_assert(sizeof(Underlying) <= 4, "enumerations travel as 32-bit integers");
  using Wire = std::conditional_t<std::is_signed_v<Underlying>, int32_t, uint32_t>;

  static void Write(NetworkWriter& writer, const T& value) {
    Serializer<Wire>::Write(writer, static_cast<Wire>(value));
  }
  static T Read(NetworkReader& reader) {
    const Wire number = Serializer<Wire>::Read(reader);
    if constexpr (sizeof(Underlying) < sizeof(Wire)) {
      if (!std::in_range<Underlying>(number)) {
        throw ReadError("enumeration number " + std::to_string(number) + " out of range");
      }
    }
    return static_cast<T>(number);
  }
};

// Elements whose encoding is their bytes in memory: a list of them is copied as one block.
template <typename T>
concept BulkElement = std::is_same_v<T, uint8_t> ||
    ((std::is_same_v<T, float> || std::is_same_v<T, double>)&&std::endian::native ==
     std::endian::little);

// Lists and arrays. A null list reads as empty here; std::optional<std::vector<T>> keeps null
// apart.
template <typename T>
struct Serializer<std::optional<std::vector<T>>> {
  static void Write(NetworkWriter& writer, const std::optional<std::vector<T>>& list) {
    if (!list) {
      writer.WriteNullList();
      return;
    }
    writer.WriteListCount(list->size());
    if constexpr (BulkElement<T>) {
      writer.WriteBytes({reinterpret_cast<const uint8_t*>(list->data()), list->size() * sizeof(T)});
    } else {
      for (const auto& element : *list) Serializer<T>::Write(writer, element);
    }
  }

  static std::optional<std::vector<T>> Read(NetworkReader& reader) {
    const std::optional<std::size_t> count = reader.ReadListCount();
    if (!count) return std::nullopt;
    if constexpr (BulkElement<T>) {
      if (*count > reader.Remaining() / sizeof(T))
        throw ReadError("list of " + std::to_string(*count) + " elements runs past the end");
      const auto bytes = reader.ReadBytes(*count * sizeof(T));
      std::vector<T> list(*count);
      if (*count) std::memcpy(list.data(), bytes.data(), bytes.size());
      return list;
    }
    std::vector<T> list;
    // A hostile count must not allocate ahead of the bytes that could back it.
    list.reserve(std::min(*count, reader.Remaining()));
    for (std::size_t i = 0; i < *count; ++i) list.push_back(Serializer<T>::Read(reader));
    return list;
  }
};

template <typename T>
struct Serializer<std::vector<T>> {
  static void Write(NetworkWriter& writer, const std::vector<T>& list) {
    writer.WriteListCount(list.size());
    for (const auto& element : list) Serializer<T>::Write(writer, element);
  }
  static std::vector<T> Read(NetworkReader& reader) {
    return Serializer<std::optional<std::vector<T>>>::Read(reader).value_or(std::vector<T>());
  }
};

}  // namespace engine::net
