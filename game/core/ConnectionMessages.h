#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class DateTime;
}

namespace engine::net {
class MessageRegistry;
}

// The login road's messages, exchanged before the connection owns a player object: the client's
// request to enter the world and the server's refusals. Bodies are the fields in declaration
// order and nothing else.

namespace game {

// Client to server.
struct PlayerSpawnMessage {
  static constexpr std::string_view kMessageName = "PlayerSpawnMessage";
  // Null and empty are different tokens on the wire, and the login road tells them apart.
  std::optional<std::string> Jwt{};
  int32_t ConnectionVersion = 0;
  std::string DeviceInfo{};
  bool operator==(const PlayerSpawnMessage&) const = default;
};

// Server to client: a translation key, or the backend's own error text.
struct ConnectionFailureMessage {
  static constexpr std::string_view kMessageName = "ConnectionFailureMessage";
  std::string ErrorMessage{};
  bool operator==(const ConnectionFailureMessage&) const = default;
};

struct PlayerBannedMessage {
  static constexpr std::string_view kMessageName = "PlayerBannedMessage";
  int32_t DaysLeft = 0;
  std::string Reason{};
  bool operator==(const PlayerBannedMessage&) const = default;

  // Whole days from now until the ban ends, cut toward zero and never below 0.
  static int32_t DaysLeftUntil(const engine::DateTime& banEnd, const engine::DateTime& now);
};

struct IncorrectVersionMessage {
  static constexpr std::string_view kMessageName = "IncorrectVersionMessage";
  int32_t RequiredVersion = 0;
  bool operator==(const IncorrectVersionMessage&) const = default;
};

// Another character of the same account is in the world.
struct PlayerAlreadyOnlineMessage {
  static constexpr std::string_view kMessageName = "PlayerAlreadyOnlineMessage";
  std::string PlayerName{};
  bool operator==(const PlayerAlreadyOnlineMessage&) const = default;
};

// This very character is still in the world; its old connection is being closed.
struct SamePlayerAlreadyOnlineMessage {
  static constexpr std::string_view kMessageName = "SamePlayerAlreadyOnlineMessage";
  bool operator==(const SamePlayerAlreadyOnlineMessage&) const = default;
};

// Registers the six messages above; throws std::logic_error if one collides with a message the
// registry already holds.
void RegisterGameMessages(engine::net::MessageRegistry& registry);

}  // namespace game

namespace engine::net {

class NetworkReader;
class NetworkWriter;
template <typename T>
struct Serializer;

// Defined in ConnectionMessages.cpp; include engine/net/Serializer.h to use them.
template <>
struct Serializer<game::PlayerSpawnMessage> {
  static void Write(NetworkWriter& writer, const game::PlayerSpawnMessage& value);
  static game::PlayerSpawnMessage Read(NetworkReader& reader);
};

template <>
struct Serializer<game::ConnectionFailureMessage> {
  static void Write(NetworkWriter& writer, const game::ConnectionFailureMessage& value);
  static game::ConnectionFailureMessage Read(NetworkReader& reader);
};

template <>
struct Serializer<game::PlayerBannedMessage> {
  static void Write(NetworkWriter& writer, const game::PlayerBannedMessage& value);
  static game::PlayerBannedMessage Read(NetworkReader& reader);
};

template <>
struct Serializer<game::IncorrectVersionMessage> {
  static void Write(NetworkWriter& writer, const game::IncorrectVersionMessage& value);
  static game::IncorrectVersionMessage Read(NetworkReader& reader);
};

template <>
struct Serializer<game::PlayerAlreadyOnlineMessage> {
  static void Write(NetworkWriter& writer, const game::PlayerAlreadyOnlineMessage& value);
  static game::PlayerAlreadyOnlineMessage Read(NetworkReader& reader);
};

template <>
struct Serializer<game::SamePlayerAlreadyOnlineMessage> {
  static void Write(NetworkWriter& writer, const game::SamePlayerAlreadyOnlineMessage& value);
  static game::SamePlayerAlreadyOnlineMessage Read(NetworkReader& reader);
};

}  // namespace engine::net
