/*
 * Does the non-template half of a remote call: checks that it may go, then wraps the written
 * arguments in a message and sends it. The templates in RemoteCallSites.h run CheckClass, then
 * CheckCall, and write arguments only if both pass, before one of the Send functions takes over.
 * Commands leave through the engine's client, while Rpcs and target calls leave from the server
 * side as the same message type.
 */
#include "engine/net/RemoteCalls.h"

#include "engine/core/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/net/SideGuards.h"

namespace engine::net::detail {
namespace {

const char* KindName(RemoteCallKind kind) {
  switch (kind) {
    case RemoteCallKind::Command:
      return "a command";
    case RemoteCallKind::ClientRpc:
      return "an Rpc";
    default:
      return "a target call";
  }
}

template <typename M>
M CallMessage(const NetworkBehaviour& from, const RemoteCallEntry& call, NetworkWriter& arguments) {
  M message;
  message.netId = from.netId();
  message.componentIndex = static_cast<uint8_t>(from.componentIndex());
  message.functionHash = call.hash;
  message.payload = arguments.Take();
  return message;
}

}  // namespace

// InvokeWith passes this to a target call's leading connection parameter, which does not travel.
// It is null when the engine has no client.
NetworkConnection* ClientConnectionOf(const NetworkBehaviour& behaviour) {
  const NetworkClient* client = NetworkClient::Find(behaviour.engine());
  return client ? client->connection() : nullptr;
}

bool CheckClass(bool matches, std::string_view spelling) {
  if (!matches)
    Log::Error("Remote call '{}' made from a behaviour of another class",
               ShortFunctionName(spelling));
  return matches;
}

bool CheckCall(const NetworkBehaviour& from, const RemoteCallSlot& slot, RemoteCallKind kind,
               std::string_view spelling) {
  // Tested first because every later check and log line dereferences the entry.
  if (!slot.entry) {
    Log::Error("Remote call '{}' was never registered: add it to its class's RegisterRemoteCalls",
               ShortFunctionName(spelling));
    return false;
  }
  if (slot.entry->kind != kind) {
    Log::Error("Remote call '{}' is registered as {}, not as {}", slot.entry->name,
               KindName(slot.entry->kind), KindName(kind));
    return false;
  }
  if (kind == RemoteCallKind::Command) {
    // A client still connecting passes this test, so the object's own state is checked next.
    if (!ClientActive(from)) {
      LogSideGuard(Side::Client, spelling);
      return false;
    }
    if (!from.isClient()) {
      Log::Warning("Command '{}' on an object the client has not spawned", slot.entry->name);
      return false;
    }
    return true;
  }
  // Rpcs and target calls share the server-side checks from here on.
  if (!ServerActive(from)) {
    LogSideGuard(Side::Server, spelling);
    return false;
  }
  if (!from.isServer()) {
    Log::Warning("Call '{}' on an object the server has not spawned", slot.entry->name);
    return false;
  }
  return true;
}

void SendCommand(NetworkBehaviour& from, const RemoteCallEntry& call, NetworkWriter& arguments) {
  NetworkClient* client = NetworkClient::Find(from.engine());
  // A command is dropped without a log line if the engine has no client.
  if (client) client->Send(CallMessage<CommandMessage>(from, call, arguments), call.channel);
}

void SendRpc(NetworkBehaviour& from, const RemoteCallSlot& slot, NetworkWriter& arguments) {
  NetworkServer* server = NetworkServer::Find(from.engine());
  NetworkIdentity* identity = from.netIdentity();
  if (!server || !identity) return;
  // The slot is passed rather than the entry because includeOwner is kept only there.
  server->SendToObservers(*identity, CallMessage<RpcMessage>(from, *slot.entry, arguments),
                          slot.entry->channel, slot.includeOwner);
}

void SendTarget(NetworkBehaviour& from, const RemoteCallEntry& call, NetworkConnection* to,
                std::string_view spelling, NetworkWriter& arguments) {
  // Null comes from a caller passing no connection, or from connectionToClient() when the method
  // takes none.
  if (!to) {
    Log::Warning("Target call '{}' has no connection to go to", ShortFunctionName(spelling));
    return;
  }
  // The client has no copy of an object it does not see (a server-only one among them): it
  // would read the call as one for nobody, so it is not sent.
  if (!to->Observes(from.netIdentity())) return;
  to->Send(CallMessage<RpcMessage>(from, call, arguments), call.channel);
}

}  // namespace engine::net::detail
