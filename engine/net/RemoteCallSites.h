#pragma once
#include <type_traits>
#include <utility>

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/RemoteCalls.h"
#include "engine/net/Serializer.h"

// The bodies of NetworkBehaviour::Cmd, Rpc and Target. Arguments are converted to the method's
// parameter types and written with their serializers; the call goes out with the frame's batch.
namespace engine::net {

namespace detail {

// Logs and returns false when the call cannot go: never registered, registered as another kind,
// made on the wrong side, or on an object that is not spawned there.
bool CheckCall(const NetworkBehaviour& from, const RemoteCallSlot& slot, RemoteCallKind kind,
               std::string_view spelling);
// Logs and returns false when the behaviour is not of the method's class.
bool CheckClass(bool matches, std::string_view spelling);
void SendCommand(NetworkBehaviour& from, const RemoteCallEntry& call, NetworkWriter& arguments);
void SendRpc(NetworkBehaviour& from, const RemoteCallSlot& slot, NetworkWriter& arguments);
void SendTarget(NetworkBehaviour& from, const RemoteCallEntry& call, NetworkConnection* to,
                std::string_view spelling, NetworkWriter& arguments);

template <typename... W, typename... Args>
void WriteArguments(NetworkWriter& writer, TypeList<W...>, Args&&... args) {
  static_assert(sizeof...(W) == sizeof...(Args), "wrong number of arguments for this remote call");
  [&writer](const std::decay_t<W>&... values) {
    (Serializer<std::decay_t<W>>::Write(writer, values), ...);
  }(std::forward<Args>(args)...);
}

template <auto Method, typename Connection, typename... Rest>
NetworkConnection* WriteTargetArguments(NetworkWriter& writer, Connection&& to, Rest&&... rest) {
  WriteArguments(writer, WireParams<RemoteCallKind::TargetRpc, Method>{},
                 std::forward<Rest>(rest)...);
  return to;
}

template <auto Method>
bool Prepare(NetworkBehaviour& from, RemoteCallKind kind) {
  using Class = typename MethodTraits<decltype(Method)>::Class;
  static_assert(std::is_base_of_v<NetworkBehaviour, Class>);
  return CheckClass(dynamic_cast<Class*>(&from) != nullptr, MethodSpelling<Method>()) &&
         CheckCall(from, callSlot<Method>, kind, MethodSpelling<Method>());
}

}  // namespace detail

template <auto Method, typename... Args>
void NetworkBehaviour::Cmd(Args&&... args) {
  if (!detail::Prepare<Method>(*this, RemoteCallKind::Command)) return;
  NetworkWriter writer;
  detail::WriteArguments(writer, detail::WireParams<RemoteCallKind::Command, Method>{},
                         std::forward<Args>(args)...);
  detail::SendCommand(*this, *detail::callSlot<Method>.entry, writer);
}

template <auto Method, typename... Args>
void NetworkBehaviour::Rpc(Args&&... args) {
  if (!detail::Prepare<Method>(*this, RemoteCallKind::ClientRpc)) return;
  NetworkWriter writer;
  detail::WriteArguments(writer, detail::WireParams<RemoteCallKind::ClientRpc, Method>{},
                         std::forward<Args>(args)...);
  detail::SendRpc(*this, detail::callSlot<Method>, writer);
}

template <auto Method, typename... Args>
void NetworkBehaviour::Target(Args&&... args) {
  if (!detail::Prepare<Method>(*this, RemoteCallKind::TargetRpc)) return;
  NetworkWriter writer;
  NetworkConnection* to = nullptr;
  if constexpr (detail::kTakesConnection<Method>) {
    static_assert(sizeof...(Args) > 0, "pass the connection first");
    to = detail::WriteTargetArguments<Method>(writer, std::forward<Args>(args)...);
  } else {
    detail::WriteArguments(writer, detail::WireParams<RemoteCallKind::TargetRpc, Method>{},
                           std::forward<Args>(args)...);
    to = connectionToClient();
  }
  detail::SendTarget(*this, *detail::callSlot<Method>.entry, to, detail::MethodSpelling<Method>(),
                     writer);
}

}  // namespace engine::net
