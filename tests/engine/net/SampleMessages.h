/*
 * Defines sample messages and the `Serializer` specialisations that turn them into bytes and back.
 * Between them the structs use strings, optionals, nested lists, an enumeration, ids, vectors and
 * floating-point numbers. `InventoryUpdate` reaches the `InventoryItem` serializer through its
 * list of items. Fields travel without names or tags, so `Write` and `Read` of one type must
 * handle the same fields in the same order.
 */
#pragma once
// Messages shaped like the game's, for the batching tests and the reader fuzz target.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Guid.h"
#include "engine/core/Math.h"
#include "engine/net/NetId.h"
#include "engine/net/Serializer.h"

namespace engine::net::sample {

enum class Channel : int32_t { Global = 0, Party = 1, Guild = 2 };

struct SpawnRequest {
  static constexpr std::string_view kMessageName = "SpawnRequest";
  // Optional so that a missing token and an empty one stay different after a round trip.
  std::optional<std::string> Jwt;
  int32_t ConnectionVersion = 0;
  std::string DeviceInfo;
  // Compares every field, including ones added later, so a field forgotten in the serializer shows
  // up as a failed round trip once a test gives it a non-default value.
  bool operator==(const SpawnRequest&) const = default;
};

// Has no `kMessageName`, because it travels only as an element of `InventoryUpdate`.
struct InventoryItem {
  Guid Id;
  int32_t ItemId = 0;
  int64_t Experience = 0;
  bool Equipped = false;
  double LastUseTime = 0;
  DateTime Acquired;
  bool operator==(const InventoryItem&) const = default;
};

struct InventoryUpdate {
  static constexpr std::string_view kMessageName = "InventoryUpdate";
  std::vector<InventoryItem> Items;
  // Three states must survive: no list, an empty list and a filled one.
  std::optional<std::vector<NetId>> Members;
  std::vector<std::string> Arguments;
  // The type is qualified because the member takes the same name as the enumeration.
  sample::Channel Channel = Channel::Global;
  bool operator==(const InventoryUpdate&) const = default;
};

struct MoveUpdate {
  static constexpr std::string_view kMessageName = "MoveUpdate";
  NetId Target = 0;
  Vector2 Position;
  Vector3 Velocity;
  Color Tint;
  float Speed = 0;
  uint8_t Flags = 0;
  bool operator==(const MoveUpdate&) const = default;
};

struct Ping {
  static constexpr std::string_view kMessageName = "Ping";
  bool operator==(const Ping&) const = default;
};

}  // namespace engine::net::sample

namespace engine::net {

// A new field needs a line in both methods at the same position; otherwise the fields after it are
// read from the wrong bytes.
template <>
struct Serializer<sample::SpawnRequest> {
  static void Write(NetworkWriter& w, const sample::SpawnRequest& m) {
    WriteValue(w, m.Jwt);
    WriteValue(w, m.ConnectionVersion);
    WriteValue(w, m.DeviceInfo);
  }
  static sample::SpawnRequest Read(NetworkReader& r) {
    sample::SpawnRequest m;
    m.Jwt = ReadValue<std::optional<std::string>>(r);
    m.ConnectionVersion = ReadValue<int32_t>(r);
    m.DeviceInfo = ReadValue<std::string>(r);
    return m;
  }
};

template <>
struct Serializer<sample::InventoryItem> {
  static void Write(NetworkWriter& w, const sample::InventoryItem& m) {
    WriteValue(w, m.Id);
    WriteValue(w, m.ItemId);
    WriteValue(w, m.Experience);
    WriteValue(w, m.Equipped);
    WriteValue(w, m.LastUseTime);
    WriteValue(w, m.Acquired);
  }
  static sample::InventoryItem Read(NetworkReader& r) {
    sample::InventoryItem m;
    m.Id = ReadValue<Guid>(r);
    m.ItemId = ReadValue<int32_t>(r);
    m.Experience = ReadValue<int64_t>(r);
    m.Equipped = ReadValue<bool>(r);
    m.LastUseTime = ReadValue<double>(r);
    m.Acquired = ReadValue<DateTime>(r);
    return m;
  }
};

template <>
struct Serializer<sample::InventoryUpdate> {
  static void Write(NetworkWriter& w, const sample::InventoryUpdate& m) {
    WriteValue(w, m.Items);
    WriteValue(w, m.Members);
    WriteValue(w, m.Arguments);
    WriteValue(w, m.Channel);
  }
  static sample::InventoryUpdate Read(NetworkReader& r) {
    sample::InventoryUpdate m;
    m.Items = ReadValue<std::vector<sample::InventoryItem>>(r);
    m.Members = ReadValue<std::optional<std::vector<NetId>>>(r);
    m.Arguments = ReadValue<std::vector<std::string>>(r);
    // Numbers that name no `Channel` member are kept as they are, so code that switches on the
    // result needs a default.
    m.Channel = ReadValue<sample::Channel>(r);
    return m;
  }
};

template <>
struct Serializer<sample::MoveUpdate> {
  static void Write(NetworkWriter& w, const sample::MoveUpdate& m) {
    WriteValue(w, m.Target);
    WriteValue(w, m.Position);
    WriteValue(w, m.Velocity);
    WriteValue(w, m.Tint);
    WriteValue(w, m.Speed);
    WriteValue(w, m.Flags);
  }
  static sample::MoveUpdate Read(NetworkReader& r) {
    sample::MoveUpdate m;
    m.Target = ReadValue<NetId>(r);
    m.Position = ReadValue<Vector2>(r);
    m.Velocity = ReadValue<Vector3>(r);
    m.Tint = ReadValue<Color>(r);
    m.Speed = ReadValue<float>(r);
    m.Flags = ReadValue<uint8_t>(r);
    return m;
  }
};

// Writes and reads nothing, so a packed `Ping` consists of its two-byte id alone.
template <>
struct Serializer<sample::Ping> {
  static void Write(NetworkWriter&, const sample::Ping&) {}
  static sample::Ping Read(NetworkReader&) { return {}; }
};

}  // namespace engine::net
