#pragma once
#include <string>
#include <string_view>

namespace engine {
class Component;
}

namespace engine::net {

// The side guards that open a server-only or client-only member of a component:
//   void PlayerModule::SetPlayerClass(PlayerClassIdentifier id) {
//     SERVER_ONLY();
//     ...
//   }
// On the wrong side they log "[Server] function 'PlayerModule::SetPlayerClass' called when
// server was not active" (or the [Client] form) and return, with the value in the _OR forms.
// A side is active when its engine's server listens, or its client connects or is connected.
#define SERVER_ONLY()                                                                \
  do {                                                                               \
    if (!::engine::net::ServerActive(*this)) {                                       \
      ::engine::net::LogSideGuard(::engine::net::Side::Server, __PRETTY_FUNCTION__); \
      return;                                                                        \
    }                                                                                \
  } while (false)

#define SERVER_ONLY_OR(value)                                                        \
  do {                                                                               \
    if (!::engine::net::ServerActive(*this)) {                                       \
      ::engine::net::LogSideGuard(::engine::net::Side::Server, __PRETTY_FUNCTION__); \
      return value;                                                                  \
    }                                                                                \
  } while (false)

#define CLIENT_ONLY()                                                                \
  do {                                                                               \
    if (!::engine::net::ClientActive(*this)) {                                       \
      ::engine::net::LogSideGuard(::engine::net::Side::Client, __PRETTY_FUNCTION__); \
      return;                                                                        \
    }                                                                                \
  } while (false)

#define CLIENT_ONLY_OR(value)                                                        \
  do {                                                                               \
    if (!::engine::net::ClientActive(*this)) {                                       \
      ::engine::net::LogSideGuard(::engine::net::Side::Client, __PRETTY_FUNCTION__); \
      return value;                                                                  \
    }                                                                                \
  } while (false)

enum class Side { Server, Client };

bool ServerActive(const Component& component);
bool ClientActive(const Component& component);

// "Class::Method" from a compiler's function signature or a member pointer's spelling:
// "void game::PlayerModule::SetPlayerClass(game::PlayerClassIdentifier)" and
// "&game::PlayerModule::SetPlayerClass" both give "PlayerModule::SetPlayerClass".
std::string ShortFunctionName(std::string_view signature);

// Logs the guard's warning for the function.
void LogSideGuard(Side side, std::string_view signature);

}  // namespace engine::net
