// The client's start: the language pack it loads and the texts of the server's refusals.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkConnection.h"
#include "game/core/ClientModule.h"
#include "game/core/ConnectionMessages.h"
#include "game/core/IClientPreferences.h"
#include "game/core/IConnectionFeedback.h"
#include "game/core/LanguageModule.h"
#include "tests/support/NetTestWorld.h"

namespace {

// Stands in for the popup: it records each text in order and never closes by itself, so the test
// decides when the player dismisses it.
struct FakeFeedback final : game::IConnectionFeedback {
  std::vector<std::string> shown;
  std::function<void()> close;
  void Show(std::string_view text, std::function<void()> onClosed) override {
    shown.emplace_back(text);
    // Only the callback of the latest popup is kept; an earlier one is dropped when another
    // message is shown.
    close = std::move(onClosed);
  }
};

// Only the language varies between cases; the volumes are fixed values that satisfy the interface.
struct SavedLanguage final : game::IClientPreferences {
  std::string language;
  std::string GameLanguage() const override { return language; }
  float SoundFXVolume() const override { return 1; }
  float MusicVolume() const override { return 1; }
};

// Counts the refreshes, so a test can tell one reload from none or several.
struct CountingLabel final : game::TranslatedLabel {
  int loads = 0;
  void LoadText() override { ++loads; }
};

// A client engine whose start has run, with a language module and the popup.
struct StartedClient {
  // The preferences, language module, label and popup are all in place before the client module is
  // added, because the frame at the end runs its start, which picks the language and refreshes the
  // labels. Without preferences no singleton is set for them.
  explicit StartedClient(testing_support::NetTestWorld::Client& c,
                         game::IClientPreferences* preferences = nullptr)
      : client(c) {
    engine::Engine::Scope scope(c.engine());
    if (preferences) c.engine().SetSingleton<game::IClientPreferences>(preferences);
    language = &c.engine().CreateObject("Language").AddComponent<game::LanguageModule>();
    // Registered before the frame, otherwise the refresh made during the start would not be
    // counted.
    language->RegisterLabel(label);
    c.engine().SetSingleton<game::IConnectionFeedback>(&feedback);
    c.engine().CreateObject("Client").AddComponent<game::ClientModule>();
    c.host.Frame();
  }
  // The body runs before the members are destroyed, so the label leaves the module while it still
  // exists. The language module must still be alive too, so the test world has to outlive this
  // object.
  ~StartedClient() { language->UnregisterLabel(label); }

  testing_support::NetTestWorld::Client& client;
  game::LanguageModule* language = nullptr;
  CountingLabel label;
  FakeFeedback feedback;
};

}  // namespace

// An empty saved name falls back to english.json, while a saved one is loaded as it stands. Each
// case builds a new world, so no language or label count carries over.
TEST(ClientStart, LoadsTheSavedLanguageOrEnglishAndRefreshesTheLabels) {
  struct Case {
    const char* saved;
    const char* loaded;
  };
  for (const Case& c : {Case{"", "english.json"}, Case{"portuguese.json", "portuguese.json"}}) {
    engine::ScopedLogCapture log;
    testing_support::NetTestWorld w;
    SavedLanguage preferences;
    preferences.language = c.saved;
    StartedClient started(w.AddClient(false), &preferences);
    EXPECT_EQ(started.language->CurrentLanguage(), c.loaded) << c.saved;
    // Exactly one load: the start must refresh the label, and must not do it twice.
    EXPECT_EQ(started.label.loads, 1) << c.saved;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Game Started - Version: 1.0"));
  }
}

TEST(ClientRefusals, EachMessageShowsItsTranslatedTextAndClosingThePopupDisconnects) {
  engine::ScopedLogCapture log;
  testing_support::NetTestWorld w;
  w.Listen();
  StartedClient started(w.AddClient());
  // Waits for both ends, since the client may count as connected before the server lists it, and
  // the next line dereferences the server's first connection.
  ASSERT_TRUE(
      w.RunUntil([&] { return started.client.net.isConnected() && !w.net.connections().empty(); }));
  engine::net::NetworkConnection& connection = *w.net.connections().begin()->second;

  struct Case {
    std::function<void()> send;
    const char* shown;
  };
  // The first two cases send the same message type: the key too_many_players_online_message is
  // replaced by its translation, while "Invalid token." is shown as sent. In the version case the
  // client fills in its own 20250811 beside the 20250901 from the message.
  const Case cases[] = {
      {[&] { connection.Send(game::ConnectionFailureMessage{"too_many_players_online_message"}); },
       "Could not connect to the server: The server is full. Please try again later."},
      {[&] { connection.Send(game::ConnectionFailureMessage{"Invalid token."}); },
       "Could not connect to the server: Invalid token."},
      {[&] {
         connection.Send(game::PlayerBannedMessage{3, "Cheating"});
       },
       "This character is banned for 3 more day(s). Reason: Cheating"},
      {[&] { connection.Send(game::IncorrectVersionMessage{20250901}); },
       "Your game version (20250811) does not match the server's (20250901). Please update the "
       "game."},
      {[&] { connection.Send(game::PlayerAlreadyOnlineMessage{"Ayla"}); },
       "Ayla is already online."},
      {[&] { connection.Send(game::SamePlayerAlreadyOnlineMessage{}); },
       "This character is already online. Try again in a moment."},
  };
  for (const Case& c : cases) {
    c.send();
    // A few frames let the message cross to the client and be handled before the popup is checked.
    w.Frames(3);
    ASSERT_FALSE(started.feedback.shown.empty()) << c.shown;
    EXPECT_EQ(started.feedback.shown.back(), c.shown);
  }
  // One popup for each message; a text shown twice would pass the checks on the last entry but
  // fail here.
  EXPECT_EQ(started.feedback.shown.size(), std::size(cases));
  EXPECT_TRUE(started.client.net.isConnected());  // the refusal alone closes nothing

  // Plays the player closing the last popup. The disconnection may take some frames, so it is
  // waited for.
  started.feedback.close();
  EXPECT_TRUE(w.RunUntil([&] { return !started.client.net.isConnected(); }));
}
