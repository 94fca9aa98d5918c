/*
 * Defines the messages as plain structs, with a Serializer specialization for most of them that
 * turns the fields into bytes and back. A message's name stands in kMessageName, and its body
 * follows a 16-bit message id that the Serializers do not write themselves. Fields carry no tags
 * on the wire, so Write and Read of a type must list them in the same order. State and call
 * arguments travel as opaque byte blocks, which lets the server route a message without knowing
 * what the behaviours put in it.
 */
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/NetId.h"
#include "engine/net/Serializer.h"

// The networking layer's own messages: authentication, readiness, spawning, state and remote
// calls, time. Both sides are this program, so their layout is ours to choose.
namespace engine::net {

// Handled before authentication. The server ignores it once the connection is authenticated, or
// when no credentials are required.
struct AuthRequestMessage {
  static constexpr std::string_view kMessageName = "AuthRequestMessage";
  std::string username;
  std::string password;
};

// On refusal the message holds the reason, and the server keeps the connection open briefly so
// that it can arrive.
struct AuthResponseMessage {
  static constexpr std::string_view kMessageName = "AuthResponseMessage";
  bool accepted = false;
  std::string message;
};

// Has no body; its arrival is the whole content. It shares a rate limit setting with
// NotReadyMessage that is separate from the one for other messages.
struct ReadyMessage {
  static constexpr std::string_view kMessageName = "ReadyMessage";
};

struct NotReadyMessage {
  static constexpr std::string_view kMessageName = "NotReadyMessage";
};

struct SceneMessage {
  static constexpr std::string_view kMessageName = "SceneMessage";
  std::string sceneName;
};

// The two flags depend on the receiver, so the server can reuse one packed copy just among
// connections that neither own the object nor play it.
struct SpawnMessage {
  static constexpr std::string_view kMessageName = "SpawnMessage";
  NetId netId = 0;
  bool isLocalPlayer = false;
  bool isOwner = false;
  // Filled from the identity's assetId, which Spawn sets to the object's own template name if it
  // was empty.
  std::string templateName;
  std::string objectName;
  Vector3 position;
  float rotation = 0;
  Vector3 scale{1, 1, 1};
  std::vector<uint8_t> payload;  // every behaviour's full state
};

struct ObjectDestroyMessage {
  static constexpr std::string_view kMessageName = "ObjectDestroyMessage";
  NetId netId = 0;
};

// The object left this client's view but still exists on the server; a later SpawnMessage can show
// it again under the same net id.
struct ObjectHideMessage {
  static constexpr std::string_view kMessageName = "ObjectHideMessage";
  NetId netId = 0;
};

// Sent to a client that already sees the object. One that does not gets the same two flags in its
// SpawnMessage.
struct ChangeOwnerMessage {
  static constexpr std::string_view kMessageName = "ChangeOwnerMessage";
  NetId netId = 0;
  bool isOwner = false;
  bool isLocalPlayer = false;
};

// The payload starts with a variable-length mask of component indexes, followed by one block for
// each set bit in ascending order. A zero mask with no blocks is valid.
struct EntityStateMessage {
  static constexpr std::string_view kMessageName = "EntityStateMessage";
  NetId netId = 0;
  std::vector<uint8_t> payload;  // changed behaviours only
};

// The server uses componentIndex as a position in the target's behaviour list and functionHash as
// the key into the call registry. Both come from the client, so they are checked before the call.
struct CommandMessage {
  static constexpr std::string_view kMessageName = "CommandMessage";
  NetId netId = 0;
  uint8_t componentIndex = 0;
  uint16_t functionHash = 0;
  std::vector<uint8_t> payload;
};

struct RpcMessage {
  static constexpr std::string_view kMessageName = "RpcMessage";
  NetId netId = 0;
  uint8_t componentIndex = 0;
  uint16_t functionHash = 0;
  std::vector<uint8_t> payload;
};

struct NetworkPingMessage {
  static constexpr std::string_view kMessageName = "NetworkPingMessage";
  double localTime = 0;
};

struct NetworkPongMessage {
  static constexpr std::string_view kMessageName = "NetworkPongMessage";
  // Echoing it spares the pinging side a table of outstanding pings: the round trip is its own
  // clock now minus this value.
  double localTime = 0;  // the ping's, echoed
  double serverTime = 0;
};

// Byte blocks travel as a count and the raw bytes.
void WriteBlock(NetworkWriter& writer, std::span<const uint8_t> bytes);
// Throws ReadError if the count exceeds the bytes left. The result is a copy, so it may outlive
// the reader's buffer.
std::vector<uint8_t> ReadBlock(NetworkReader& reader);

template <>
struct Serializer<AuthRequestMessage> {
  static void Write(NetworkWriter& w, const AuthRequestMessage& m) {
    w.WriteString(m.username);
    w.WriteString(m.password);
  }
  static AuthRequestMessage Read(NetworkReader& r) {
    AuthRequestMessage m;
    m.username = r.ReadString();
    m.password = r.ReadString();
    return m;
  }
};

template <>
struct Serializer<AuthResponseMessage> {
  static void Write(NetworkWriter& w, const AuthResponseMessage& m) {
    w.WriteBool(m.accepted);
    w.WriteString(m.message);
  }
  static AuthResponseMessage Read(NetworkReader& r) {
    AuthResponseMessage m;
    m.accepted = r.ReadBool();
    m.message = r.ReadString();
    return m;
  }
};

template <>
struct Serializer<ReadyMessage> {
  // Nothing is written after the message id, and Read consumes nothing.
  static void Write(NetworkWriter&, const ReadyMessage&) {}
  static ReadyMessage Read(NetworkReader&) { return {}; }
};

template <>
struct Serializer<NotReadyMessage> {
  static void Write(NetworkWriter&, const NotReadyMessage&) {}
  static NotReadyMessage Read(NetworkReader&) { return {}; }
};

template <>
struct Serializer<SceneMessage> {
  static void Write(NetworkWriter& w, const SceneMessage& m) { w.WriteString(m.sceneName); }
  // Fills the struct by position; kMessageName is static and takes no part, so sceneName must stay
  // the first data member.
  static SceneMessage Read(NetworkReader& r) { return {r.ReadString()}; }
};

template <>
struct Serializer<SpawnMessage> {
  static void Write(NetworkWriter& w, const SpawnMessage& m) {
    w.WriteNetId(m.netId);
    w.WriteBool(m.isLocalPlayer);
    w.WriteBool(m.isOwner);
    w.WriteString(m.templateName);
    w.WriteString(m.objectName);
    w.WriteVector3(m.position);
    w.WriteFloat(m.rotation);
    w.WriteVector3(m.scale);
    WriteBlock(w, m.payload);
  }
  static SpawnMessage Read(NetworkReader& r) {
    SpawnMessage m;
    m.netId = r.ReadNetId();
    m.isLocalPlayer = r.ReadBool();
    m.isOwner = r.ReadBool();
    m.templateName = r.ReadString();
    m.objectName = r.ReadString();
    m.position = r.ReadVector3();
    m.rotation = r.ReadFloat();
    m.scale = r.ReadVector3();
    // Last in the message, and counted, so its length need not be inferred from the packet.
    m.payload = ReadBlock(r);
    return m;
  }
};

template <>
struct Serializer<ObjectDestroyMessage> {
  static void Write(NetworkWriter& w, const ObjectDestroyMessage& m) { w.WriteNetId(m.netId); }
  static ObjectDestroyMessage Read(NetworkReader& r) { return {r.ReadNetId()}; }
};

template <>
struct Serializer<ObjectHideMessage> {
  static void Write(NetworkWriter& w, const ObjectHideMessage& m) { w.WriteNetId(m.netId); }
  static ObjectHideMessage Read(NetworkReader& r) { return {r.ReadNetId()}; }
};

template <>
struct Serializer<ChangeOwnerMessage> {
  static void Write(NetworkWriter& w, const ChangeOwnerMessage& m) {
    w.WriteNetId(m.netId);
    w.WriteBool(m.isOwner);
    w.WriteBool(m.isLocalPlayer);
  }
  static ChangeOwnerMessage Read(NetworkReader& r) {
    ChangeOwnerMessage m;
    m.netId = r.ReadNetId();
    m.isOwner = r.ReadBool();
    m.isLocalPlayer = r.ReadBool();
    return m;
  }
};

template <>
struct Serializer<EntityStateMessage> {
  static void Write(NetworkWriter& w, const EntityStateMessage& m) {
    w.WriteNetId(m.netId);
    WriteBlock(w, m.payload);
  }
  static EntityStateMessage Read(NetworkReader& r) {
    EntityStateMessage m;
    m.netId = r.ReadNetId();
    m.payload = ReadBlock(r);
    return m;
  }
};

// The packed EntityStateMessage (id and body) for a payload already written, without copying the
// payload into a message first: the server writes one per audience and shares it.
void WritePackedEntityState(NetworkWriter& writer, NetId netId, std::span<const uint8_t> payload);

// One layout for both directions of remote call. M must have netId, componentIndex, functionHash
// and payload; the fixed-size fields come before the block.
template <typename M>
struct CallSerializer {
  static void Write(NetworkWriter& w, const M& m) {
    w.WriteNetId(m.netId);
    w.WriteByte(m.componentIndex);
    w.WriteUInt16(m.functionHash);
    WriteBlock(w, m.payload);
  }
  static M Read(NetworkReader& r) {
    M m;
    m.netId = r.ReadNetId();
    m.componentIndex = r.ReadByte();
    m.functionHash = r.ReadUInt16();
    m.payload = ReadBlock(r);
    return m;
  }
};
template <>
struct Serializer<CommandMessage> : CallSerializer<CommandMessage> {};
template <>
struct Serializer<RpcMessage> : CallSerializer<RpcMessage> {};

template <>
struct Serializer<NetworkPingMessage> {
  static void Write(NetworkWriter& w, const NetworkPingMessage& m) { w.WriteDouble(m.localTime); }
  static NetworkPingMessage Read(NetworkReader& r) { return {r.ReadDouble()}; }
};

template <>
struct Serializer<NetworkPongMessage> {
  static void Write(NetworkWriter& w, const NetworkPongMessage& m) {
    w.WriteDouble(m.localTime);
    w.WriteDouble(m.serverTime);
  }
  static NetworkPongMessage Read(NetworkReader& r) {
    NetworkPongMessage m;
    m.localTime = r.ReadDouble();
    m.serverTime = r.ReadDouble();
    return m;
  }
};

}  // namespace engine::net
