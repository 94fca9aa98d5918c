// The orderly stop of a server: logins refused, the clients told, every character in the world
// saved, the answers awaited up to the bound.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/economy/PlayerMarketModule.h"
#include "game/player/ShutdownSaver.h"
#include "tests/game/player/SaveWorld.h"

namespace {

using testing_support::BackendGate;
using testing_support::SaveWorld;

struct StopCase {
  const char* name;
  BackendGate::Mode backend;
  bool allSaved;
};

constexpr StopCase kStops[] = {
    {"the backend answers", BackendGate::Mode::Pass, true},
    {"the backend is down", BackendGate::Mode::Down, false},
};

}  // namespace

TEST(ShutdownSaver, SavesTheOnlineTheLogoutBlockedAndTheMarketCharactersAndRefusesLogins) {
  for (const StopCase& c : kStops) {
    engine::ScopedLogCapture log;
    game::SaveSettings saves = SaveWorld::FastSaves();
    // The bound for awaiting answers, in seconds of the server's clock; it decides how the case
    // with the backend down ends.
    saves.ShutdownSaveSeconds = 2;
    SaveWorld w(saves);
    const char* names[] = {"Online", "Blocked", "Merchant"};
    for (int i = 0; i < 3; ++i) {
      game::PlayerModule* player = w.LogIn(w.NewCharacter(names[i]));
      ASSERT_NE(player, nullptr) << c.name;
      SaveWorld::SetLevel(*player, 11 + i);
      if (i == 0) continue;
      // Set before the disconnect, so the character stays in the world without its client. Online
      // keeps its connection and skips this; the count of 3 below confirms that all are still
      // there.
      player->GetComponent<game::PlayerCombatModule>()->IsLogoutBlocked = true;
      if (i == 2) player->GetComponent<game::PlayerMarketModule>()->IsMarketActive = true;
      w.players[i]->client->net.Disconnect();
    }
    w.Frames(5);
    ASSERT_EQ(w.server.engine.FindObjectsOfType<game::PlayerModule>(true).size(), 3u) << c.name;
    // Switched only now, so the logins and disconnects above ran the same way in both cases.
    w.gate.Set("SavePlayerFunction", c.backend);

    // The server's clock is a test's: the stop's bound runs on it.
    const game::ShutdownSaver::Summary summary = game::ShutdownSaver::Run(w.server.engine, 50, [&] {
      // Time moves only through this call: at 0.02 s each, about 100 calls use up the 2 s bound.
      w.server.clock->Advance(0.02);
      return false;
    });
    EXPECT_EQ(summary.characters, 3) << c.name;
    EXPECT_EQ(summary.AllSaved(), c.allSaved) << c.name;
    EXPECT_EQ(summary.delivered, c.allSaved ? 3 : 0) << c.name;
    EXPECT_EQ(summary.undelivered, c.allSaved ? 0 : 3) << c.name;
    // The characters leave the world even when their saves were not delivered.
    EXPECT_TRUE(w.server.engine.FindObjectsOfType<game::PlayerModule>(true).empty()) << c.name;
    EXPECT_TRUE(log.Contains(c.allSaved ? engine::LogLevel::Info : engine::LogLevel::Error,
                             "Shutdown: 3 character(s) to save"))
        << c.name;

    // A fresh token, because the saves of the stop spend the one from the first login.
    SaveWorld::Player& late = w.Connect(w.FreshToken("Online"));
    ASSERT_TRUE(w.WaitFor([&] {
      return !late.failures.empty() && !w.players[0]->failures.empty();
    })) << c.name;
    EXPECT_EQ(w.players[0]->failures[0], "server_shutting_down_message") << c.name;
    EXPECT_EQ(late.failures[0], "server_shutting_down_message") << c.name;
    EXPECT_EQ(late.client->net.localPlayer(), nullptr) << c.name;
    // With the backend answering, the stored levels are 11, 12 and 13; with it down no save
    // arrived and each character still has level 1.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(w.StoredLevel(names[i]), c.allSaved ? 11 + i : 1) << c.name << names[i];
  }
}
