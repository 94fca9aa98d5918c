/*
 * Loads the player's language pack and turns the server's refusals into popup texts. Awake deals
 * with the language, and Start registers one handler per refusal message. Each handler builds its
 * text through GetText and passes it to ShowFeedback, whose popup callback ends the connection.
 * The language module and the popup are looked up at each use instead of being kept, so either may
 * be absent.
 */
#include "game/core/ClientModule.h"

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/Serializer.h"
#include "engine/text/TextFormat.h"
#include "game/core/ConnectionMessages.h"
#include "game/core/GameSettings.h"
#include "game/core/IClientPreferences.h"
#include "game/core/IConnectionFeedback.h"
#include "game/core/LanguageModule.h"

namespace game {

void ClientModule::Awake() {
  // Returning early costs only the translation: Start does not depend on it, and GetText then
  // falls back to the keys.
  auto* language = engine().FindSingleton<LanguageModule>();
  if (!language) {
    engine::Log::Error("The client starts without a language module: texts stay untranslated");
    return;
  }
  auto* preferences = engine().FindSingleton<IClientPreferences>();
  // A missing preferences component and an empty choice take the same path and end at
  // DefaultLanguage.
  std::string pack = preferences ? preferences->GameLanguage() : std::string();
  if (pack.empty()) pack = DefaultLanguage;
  // The labels are refreshed from the callback, so nothing here relies on the load being finished
  // when LoadItems returns.
  language->LoadItems(pack, [language] { language->UpdateTextAndLabels(); });
}

void ClientModule::Start() {
  auto& client = engine::net::NetworkClient::Of(engine());
  // A registration replaces the earlier handler of its message, so a second start adds none.
  engine::Ref<ClientModule> self(this);
  // The handler holds a Ref, not a bare this, and tests it for every message: once it tests false,
  // the message is dropped without touching the module.
  client.RegisterHandler<ConnectionFailureMessage>([self](const ConnectionFailureMessage& m) {
    if (self) self->OnConnectionFailure(m);
  });
  client.RegisterHandler<PlayerBannedMessage>([self](const PlayerBannedMessage& m) {
    if (self) self->OnPlayerBanned(m);
  });
  client.RegisterHandler<IncorrectVersionMessage>([self](const IncorrectVersionMessage& m) {
    if (self) self->OnIncorrectVersion(m);
  });
  client.RegisterHandler<PlayerAlreadyOnlineMessage>([self](const PlayerAlreadyOnlineMessage& m) {
    if (self) self->OnPlayerAlreadyOnline(m);
  });
  client.RegisterHandler<SamePlayerAlreadyOnlineMessage>(
      [self](const SamePlayerAlreadyOnlineMessage&) {
        if (self) self->OnSamePlayerAlreadyOnline();
      });
  const engine::DateTime now = engine::DateTime::UtcNow();
  // The finished line is passed as an argument to "{}", so braces in the version text are not
  // taken for placeholders.
  engine::Log::Info("{}", engine::text::TextFormat::Format(
                              "[{0:yyyy/MM/dd HH:mm:ss}] Game Started - Version: {1}",
                              {now, applicationVersion}));
}

void ClientModule::OnConnectionFailure(const ConnectionFailureMessage& message) {
  // The error is a key, or the backend's own text, which translates to itself.
  ShowFeedback(engine::text::TextFormat::Format(GetText("connection_failure_message"),
                                                {GetText(message.ErrorMessage)}));
}

void ClientModule::OnPlayerBanned(const PlayerBannedMessage& message) {
  // The order of the arguments is a contract with the language packs: days first, then the reason,
  // which is shown as received. DaysLeft may be 0.
  ShowFeedback(engine::text::TextFormat::Format(GetText("player_is_banned_message"),
                                                {message.DaysLeft, message.Reason}));
}

void ClientModule::OnIncorrectVersion(const IncorrectVersionMessage& message) {
  // This client's own version comes first and the server's second; swapping them would tell the
  // player the wrong one to install.
  ShowFeedback(
      engine::text::TextFormat::Format(GetText("incorrect_game_version_message"),
                                       {GameSettings::ConnectionVersion, message.RequiredVersion}));
}

void ClientModule::OnPlayerAlreadyOnline(const PlayerAlreadyOnlineMessage& message) {
  ShowFeedback(engine::text::TextFormat::Format(GetText("player_already_online_message"),
                                                {message.PlayerName}));
}

void ClientModule::OnSamePlayerAlreadyOnline() {
  ShowFeedback(GetText("same_player_already_online_message"));
}

void ClientModule::ShowFeedback(const std::string& text) {
  auto* popup = engine().FindSingleton<IConnectionFeedback>();
  if (!popup) {
    engine::Log::Warning("No connection feedback popup to show: {}", text);
    return;
  }
  // The server leaves a refused connection open until the player has read why.
  engine::Engine* host = &engine();
  // The callback runs later, so it captures the engine instead of this and looks the network
  // client up again. Find may give null by then, in which case there is nothing to disconnect.
  popup->Show(text, [host] {
    if (auto* client = engine::net::NetworkClient::Find(*host)) client->Disconnect();
  });
}

std::string ClientModule::GetText(std::string_view key) const {
  auto* language = engine().FindSingleton<LanguageModule>();
  // Without a language module the player sees the raw key, for instance
  // same_player_already_online_message, rather than an empty popup.
  return language ? language->GetText(key) : std::string(key);
}

}  // namespace game
