/*
 * Formats server events and chat lines and posts them to webhooks. The three public senders differ
 * only in address and prefix; each returns the routine of PostContent, which cuts the text, masks
 * the address for logs and waits for the post.
 */
#include "game/core/DiscordModule.h"

#include "engine/http/Url.h"
#include "game/core/ApiModule.h"
#include "game/core/ApiRecords.h"
#include "game/core/Identifiers.h"
#include "game/core/ServerSettings.h"

namespace game {

DiscordSettings WebhooksOf(const ServerSettings& s) {
  // Filled by position, so the order must match the fields of DiscordSettings; swapping two
  // addresses would still compile.
  return {s.ServerId, s.DiscordServerLogWebhookEndpoint, s.DiscordActivityLogWebhookEndpoint,
          s.DiscordInGameChatWebhookEndpoint};
}

namespace {

// A webhook's address ends in its token: failure lines show the address up to the webhook's id.
std::string WebhookForLog(const std::string& url) {
  std::string shown = engine::http::UrlForLog(url);
  auto schemeEnd = shown.find("://");
  auto lastSlash = shown.rfind('/');
  if (lastSlash != std::string::npos && schemeEnd != std::string::npos &&
      lastSlash > schemeEnd + 2 && lastSlash + 1 < shown.size()) {
    shown.replace(lastSlash + 1, std::string::npos, "***");
  }
  return shown;
}

// Both strings are taken by value so that the suspended coroutine owns them; references could
// outlive the caller's strings.
engine::Routine PostContent(std::string url, std::string content) {
  DiscordMessage message{
      DiscordModule::CutToCharacters(content, DiscordModule::MaxContentCharacters)};
  // The log address must be derived before url is moved into the post below.
  ApiRequestOptions options{.TimeoutSeconds = 0, .LogAddress = WebhookForLog(url)};
  // The service's reply is not read; the backend client logs a failure.
  (void)co_await ApiModule::Post<ApiNoAnswer>(std::move(url), message, std::move(options));
}

// Leaves the bracket open so that chat can add its channel; the callers close it. The prefix
// counts toward the content limit.
std::string ServerPrefix(int32_t serverId) { return "**(Server: " + std::to_string(serverId); }

}  // namespace

engine::Routine DiscordModule::SendServerLogChannel(DiscordSettings settings, std::string message) {
  return PostContent(std::move(settings.DiscordServerLogWebhookEndpoint),
                     ServerPrefix(settings.ServerId) + "):** " + message);
}

engine::Routine DiscordModule::SendActivityLogChannel(DiscordSettings settings,
                                                      std::string message) {
  return PostContent(std::move(settings.DiscordActivityLogWebhookEndpoint),
                     ServerPrefix(settings.ServerId) + "):** " + message);
}

engine::Routine DiscordModule::SendInGameChatChannel(DiscordSettings settings, ChatChannel channel,
                                                     std::string message) {
  return PostContent(
      std::move(settings.DiscordInGameChatWebhookEndpoint),
      ServerPrefix(settings.ServerId) + ">Channel: " + ToString(channel) + "):** " + message);
}

std::string DiscordModule::CutToCharacters(std::string_view text, std::size_t maxCharacters) {
  auto continuation = [&](std::size_t i) {
    return i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
  };
  std::size_t end = 0;
  for (std::size_t count = 0; end < text.size() && count < maxCharacters; ++count) {
    auto lead = static_cast<unsigned char>(text[end]);
    // The lead byte announces the length, and the loop below takes only continuation bytes that
    // are present. For "aéb" and a limit of 2, end goes 0, 1, 3, giving "aé". A lead byte without
    // its continuation bytes counts as one character, and the byte after it starts the next.
    std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::size_t next = end + 1;
    while (next < end + length && continuation(next)) ++next;
    end = next;
  }
  return std::string(text.substr(0, end));
}

}  // namespace game
