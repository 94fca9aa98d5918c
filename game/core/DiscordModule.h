#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"

namespace game {

enum class ChatChannel : int32_t;
struct ServerSettings;

// Where the server's webhook posts go: operator settings of the server, never compiled in. A
// webhook address carries its token, so it is never logged whole.
struct DiscordSettings {
  int32_t ServerId = 0;
  std::string DiscordServerLogWebhookEndpoint;
  std::string DiscordActivityLogWebhookEndpoint;
  std::string DiscordInGameChatWebhookEndpoint;
};

// The webhooks of the server's settings.
DiscordSettings WebhooksOf(const ServerSettings& settings);

// Operational events and the in-game chat, posted to three webhook channels. Each routine posts
// once; the caller starts it on a live component and goes on. A failed post is logged and
// dropped: no retry, nothing reported back.
//   host.StartRoutine(DiscordModule::SendServerLogChannel(settings, "Chest opened"));
class DiscordModule final {
 public:
  // The service refuses longer contents; the text is cut there, never inside a character.
  static constexpr std::size_t MaxContentCharacters = 2000;

  DiscordModule() = delete;

  // "**(Server: <id>):** <message>"
  static engine::Routine SendServerLogChannel(DiscordSettings settings, std::string message);
  static engine::Routine SendActivityLogChannel(DiscordSettings settings, std::string message);
  // "**(Server: <id>>Channel: <channel name>):** <message>"
  static engine::Routine SendInGameChatChannel(DiscordSettings settings, ChatChannel channel,
                                               std::string message);

  // The first `maxCharacters` code points of UTF-8 text (a stray byte counts as one).
  static std::string CutToCharacters(std::string_view text, std::size_t maxCharacters);
};

}  // namespace game
