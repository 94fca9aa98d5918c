/*
 * Puts the connection messages on the wire and makes them known to the message registry. For each
 * type, Write emits the fields one after another and Read takes them back in the same order and
 * with the same types. That order is the agreement between client and server, so both methods, and
 * both programs, have to change together.
 */
#include "game/core/ConnectionMessages.h"

#include <algorithm>

#include "engine/core/DateTime.h"
#include "engine/net/MessageRegistry.h"
#include "engine/net/Serializer.h"

namespace game {

int32_t PlayerBannedMessage::DaysLeftUntil(const engine::DateTime& banEnd,
                                           const engine::DateTime& now) {
  // A ban that ended two days ago gives -2, which is raised to 0; one that ends exactly three days
  // from now gives 3. The caller supplies `now`, so the result depends on the arguments alone.
  return std::max((banEnd - now).Days(), 0);
}

// A new message type needs a line here as well as its Serializer below.
void RegisterGameMessages(engine::net::MessageRegistry& registry) {
  registry.Register<PlayerSpawnMessage>();
  registry.Register<ConnectionFailureMessage>();
  registry.Register<PlayerBannedMessage>();
  registry.Register<IncorrectVersionMessage>();
  registry.Register<PlayerAlreadyOnlineMessage>();
  registry.Register<SamePlayerAlreadyOnlineMessage>();
}

}  // namespace game

namespace engine::net {

void Serializer<game::PlayerSpawnMessage>::Write(NetworkWriter& writer,
                                                 const game::PlayerSpawnMessage& value) {
  WriteValue(writer, value.Jwt);
  WriteValue(writer, value.ConnectionVersion);
  WriteValue(writer, value.DeviceInfo);
}

game::PlayerSpawnMessage Serializer<game::PlayerSpawnMessage>::Read(NetworkReader& reader) {
  game::PlayerSpawnMessage value;
  // The type must be named as the optional that was written, not as a plain string: this keeps "no
  // token" distinct from an empty token and leaves the reader in the right place for the version.
  value.Jwt = ReadValue<std::optional<std::string>>(reader);
  value.ConnectionVersion = ReadValue<int32_t>(reader);
  value.DeviceInfo = ReadValue<std::string>(reader);
  return value;
}

void Serializer<game::ConnectionFailureMessage>::Write(
    NetworkWriter& writer, const game::ConnectionFailureMessage& value) {
  WriteValue(writer, value.ErrorMessage);
}

game::ConnectionFailureMessage Serializer<game::ConnectionFailureMessage>::Read(
    NetworkReader& reader) {
  game::ConnectionFailureMessage value;
  value.ErrorMessage = ReadValue<std::string>(reader);
  return value;
}

void Serializer<game::PlayerBannedMessage>::Write(NetworkWriter& writer,
                                                  const game::PlayerBannedMessage& value) {
  // The sender's day count travels, not the end of the ban, so the client shows it without
  // consulting its own clock.
  WriteValue(writer, value.DaysLeft);
  WriteValue(writer, value.Reason);
}

game::PlayerBannedMessage Serializer<game::PlayerBannedMessage>::Read(NetworkReader& reader) {
  game::PlayerBannedMessage value;
  value.DaysLeft = ReadValue<int32_t>(reader);
  value.Reason = ReadValue<std::string>(reader);
  return value;
}

void Serializer<game::IncorrectVersionMessage>::Write(NetworkWriter& writer,
                                                      const game::IncorrectVersionMessage& value) {
  // Only the server's version is sent; the client adds its own when it builds the popup text.
  WriteValue(writer, value.RequiredVersion);
}

game::IncorrectVersionMessage Serializer<game::IncorrectVersionMessage>::Read(
    NetworkReader& reader) {
  game::IncorrectVersionMessage value;
  value.RequiredVersion = ReadValue<int32_t>(reader);
  return value;
}

void Serializer<game::PlayerAlreadyOnlineMessage>::Write(
    NetworkWriter& writer, const game::PlayerAlreadyOnlineMessage& value) {
  WriteValue(writer, value.PlayerName);
}

game::PlayerAlreadyOnlineMessage Serializer<game::PlayerAlreadyOnlineMessage>::Read(
    NetworkReader& reader) {
  game::PlayerAlreadyOnlineMessage value;
  value.PlayerName = ReadValue<std::string>(reader);
  return value;
}

// The message has no content: its arrival says everything. Write emits nothing, so Read must
// consume nothing.
void Serializer<game::SamePlayerAlreadyOnlineMessage>::Write(
    NetworkWriter&, const game::SamePlayerAlreadyOnlineMessage&) {}

game::SamePlayerAlreadyOnlineMessage Serializer<game::SamePlayerAlreadyOnlineMessage>::Read(
    NetworkReader&) {
  return {};
}

}  // namespace engine::net
