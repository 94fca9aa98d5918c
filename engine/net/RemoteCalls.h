#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/ReadError.h"
#include "engine/net/RemoteCallRegistry.h"
#include "engine/net/Serializer.h"
#include "engine/net/Transport.h"

namespace engine::net {

struct CommandOptions {
  // Refused unless the sender owns the object; false opens the command to every client (the
  // method may then take the sender as a trailing NetworkConnection* parameter).
  bool requiresAuthority = true;
  int channel = kReliable;
};

struct RpcOptions {
  bool includeOwner = true;
  int channel = kReliable;
};

struct TargetOptions {
  int channel = kReliable;
};

namespace detail {

template <typename... Ts>
struct TypeList {
  static constexpr std::size_t size = sizeof...(Ts);
};

template <typename M>
struct MethodTraits;
template <typename C, typename R, typename... A>
struct MethodTraits<R (C::*)(A...)> {
  using Class = C;
  using Return = R;
  using Params = TypeList<A...>;
};
template <typename C, typename R, typename... A>
struct MethodTraits<R (C::*)(A...) const> : MethodTraits<R (C::*)(A...)> {};

template <typename L>
struct FirstOf {
  using type = void;
};
template <typename F, typename... R>
struct FirstOf<TypeList<F, R...>> {
  using type = F;
};
template <typename L>
struct LastOf {
  using type = void;
};
template <typename... A>
requires(sizeof...(A) > 0) struct LastOf<TypeList<A...>> {
  using type = std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>;
};

template <typename L>
struct DropFirst;
template <typename F, typename... R>
struct DropFirst<TypeList<F, R...>> {
  using type = TypeList<R...>;
};

template <typename Tuple, std::size_t... I>
TypeList<std::tuple_element_t<I, Tuple>...> TakeFirst(std::index_sequence<I...>);
template <typename L>
struct DropLast;
template <typename... A>
struct DropLast<TypeList<A...>> {
  using type = decltype(TakeFirst<std::tuple<A...>>(std::make_index_sequence<sizeof...(A) - 1>()));
};

template <auto Method>
using ParamsOf = typename MethodTraits<decltype(Method)>::Params;

// A command may take its sender last; a target call its connection first.
template <auto Method>
inline constexpr bool kTakesSender =
    std::is_same_v<typename LastOf<ParamsOf<Method>>::type, NetworkConnection*>;
template <auto Method>
inline constexpr bool kTakesConnection =
    std::is_same_v<typename FirstOf<ParamsOf<Method>>::type, NetworkConnection*>;

// The parameters that travel.
template <RemoteCallKind Kind, auto Method>
struct WireParamsOf {
  using type = ParamsOf<Method>;
};
template <auto Method>
requires kTakesSender<Method>
struct WireParamsOf<RemoteCallKind::Command, Method> {
  using type = typename DropLast<ParamsOf<Method>>::type;
};
template <auto Method>
requires kTakesConnection<Method>
struct WireParamsOf<RemoteCallKind::TargetRpc, Method> {
  using type = typename DropFirst<ParamsOf<Method>>::type;
};
template <RemoteCallKind Kind, auto Method>
using WireParams = typename WireParamsOf<Kind, Method>::type;

template <typename... W>
constexpr bool NoConnectionIn(TypeList<W...>) {
  return (!std::is_same_v<std::decay_t<W>, NetworkConnection*> && ...);
}

// Filled when the method is registered; call sites read it.
struct RemoteCallSlot {
  const RemoteCallEntry* entry = nullptr;
  bool includeOwner = true;
};
template <auto Method>
inline RemoteCallSlot callSlot{};

// The method's spelling, "&game::PlayerModule::CmdX", for log lines.
template <auto Method>
std::string_view MethodSpelling() {
  constexpr std::string_view pretty = __PRETTY_FUNCTION__;
  constexpr std::string_view key = "Method = ";
  constexpr std::size_t from = pretty.find(key);
  if constexpr (from == std::string_view::npos) {
    return pretty;
  } else {
    const std::string_view rest = pretty.substr(from + key.size());
    return rest.substr(0, rest.find_first_of(";]"));
  }
}

// The client's link to the server, handed to a target call that takes a connection.
NetworkConnection* ClientConnectionOf(const NetworkBehaviour& behaviour);

template <auto Method, RemoteCallKind Kind, typename Class, typename... W>
void InvokeWith(Class& self, NetworkReader& reader, NetworkConnection* sender,
                const std::string& name, TypeList<W...>) {
  // A braced list reads the arguments in order.
  std::tuple<std::decay_t<W>...> args{Serializer<std::decay_t<W>>::Read(reader)...};
  if (!reader.AtEnd()) throw ReadError("bytes left after the arguments of " + name);
  std::apply(
      [&](auto&... values) {
        if constexpr (Kind == RemoteCallKind::Command && kTakesSender<Method>)
          (self.*Method)(std::move(values)..., sender);
        else if constexpr (Kind == RemoteCallKind::TargetRpc && kTakesConnection<Method>)
          (self.*Method)(ClientConnectionOf(self), std::move(values)...);
        else
          (self.*Method)(std::move(values)...);
      },
      args);
}

}  // namespace detail

// Registers one behaviour class's remote calls, from its
//   static void RegisterRemoteCalls(RemoteCalls<PlayerModule>& calls) {
//     calls.Command<&PlayerModule::CmdChangePlayerClass>("CmdChangePlayerClass");
//     calls.Command<&PlayerModule::CmdTrade>("CmdTrade", {.requiresAuthority = false});
//     calls.Rpc<&PlayerModule::RpcShowEffect>("RpcShowEffect", {.includeOwner = false});
//     calls.Target<&PlayerModule::TargetShowInfoToastPopup>("TargetShowInfoToastPopup");
//   }
// Each goes into RemoteCallRegistry::Global() as "ClassName.Method". A name whose hash collides
// with another's throws at start-up.
template <typename T>
class RemoteCalls {
 public:
  explicit RemoteCalls(std::string_view className) : className_(className) {}

  // Owning client (or any client, when open) to the server.
  template <auto Method>
  RemoteCalls& Command(std::string_view name, CommandOptions options = {}) {
    Add<Method, RemoteCallKind::Command>(name, options.requiresAuthority, options.channel, true);
    return *this;
  }
  // Server to every observer.
  template <auto Method>
  RemoteCalls& Rpc(std::string_view name, RpcOptions options = {}) {
    static_assert(detail::NoConnectionIn(detail::ParamsOf<Method>{}),
                  "an Rpc reaches every observer: it takes no connection");
    Add<Method, RemoteCallKind::ClientRpc>(name, false, options.channel, options.includeOwner);
    return *this;
  }
  // Server to one connection: the owner's, or the one passed first when the method's first
  // parameter is a NetworkConnection*.
  template <auto Method>
  RemoteCalls& Target(std::string_view name, TargetOptions options = {}) {
    Add<Method, RemoteCallKind::TargetRpc>(name, false, options.channel, true);
    return *this;
  }

 private:
  template <auto Method, RemoteCallKind Kind>
  void Add(std::string_view method, bool requiresAuthority, int channel, bool includeOwner) {
    using Traits = detail::MethodTraits<decltype(Method)>;
    using Class = typename Traits::Class;
    static_assert(std::is_base_of_v<Class, T> && std::is_base_of_v<NetworkBehaviour, Class>,
                  "a remote call is a method of the behaviour class that registers it");
    static_assert(std::is_void_v<typename Traits::Return>, "a remote call returns nothing");
    static_assert(detail::NoConnectionIn(detail::WireParams<Kind, Method>{}),
                  "a connection parameter goes last in a command, first in a target call");
    RemoteCallEntry entry;
    entry.name = className_ + "." + std::string(method);
    const RemoteCallEntry* existing = RemoteCallRegistry::Global().Find(entry.name);
    if (existing && existing != detail::callSlot<Method>.entry)
      throw std::logic_error("remote call " + entry.name + " is registered by two methods");
    entry.kind = Kind;
    entry.requiresAuthority = requiresAuthority;
    entry.channel = channel;
    entry.invoke = [name = entry.name](NetworkBehaviour& behaviour, NetworkReader& reader,
                                       NetworkConnection* sender) {
      // The component index comes from the wire: it may name a behaviour of another class. A
      // final class is that class exactly, a cheaper question than a cast's walk of the bases.
      T* self = nullptr;
      if constexpr (std::is_final_v<T>)
        self = typeid(behaviour) == typeid(T) ? static_cast<T*>(&behaviour) : nullptr;
      else
        self = dynamic_cast<T*>(&behaviour);
      if (!self) throw ReadError(name + " called on a behaviour of another class");
      detail::InvokeWith<Method, Kind>(*self, reader, sender, name,
                                       detail::WireParams<Kind, Method>{});
    };
    const RemoteCallEntry& stored = RemoteCallRegistry::Global().Add(std::move(entry));
    detail::callSlot<Method> = detail::RemoteCallSlot{&stored, includeOwner};
  }

  std::string className_;
};

// Registers T's remote calls (T::RegisterRemoteCalls) under the class name, once per class
// however often it is called: at start-up, before any engine runs.
template <typename T>
void RegisterNetworkBehaviour(std::string_view className) {
  static_assert(std::is_base_of_v<NetworkBehaviour, T>);
  static bool registered = false;
  if (registered) return;
  if constexpr (requires(RemoteCalls<T> & calls) { T::RegisterRemoteCalls(calls); }) {
    RemoteCalls<T> calls(className);
    T::RegisterRemoteCalls(calls);
  }
  registered = true;
}

// A networked component, by its class name: for maps and templates, and for its remote calls.
template <typename T>
void RegisterNetworkComponent(const std::string& className) {
  ComponentRegistry::Global().Register<T>(className);
  RegisterNetworkBehaviour<T>(className);
}

}  // namespace engine::net
