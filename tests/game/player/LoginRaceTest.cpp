// Races of a login with the saves of the same character, and of the saves with an account
// deletion: none of them may build a character from a record older than its last save, nor
// write an account back once it is deleted.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/player/SaveQueue.h"
#include "tests/game/player/SaveWorld.h"

namespace {

using testing_support::BackendGate;
using testing_support::SaveWorld;

enum class Race {
  // The old object, kept by a logout block, goes while the take-over save of the new login runs.
  ObjectGoesDuringTakeOverSave,
  // The old object's final save is still on its way when the new login has loaded.
  FinalSaveStillOnItsWay,
  // ... and the backend does not take it while the login waits.
  FinalSaveNeverArrives,
};

struct TakeOverCase {
  const char* name;
  Race race;
  bool admitted;  // otherwise refused, saying the character's save is pending
};

constexpr TakeOverCase kTakeOvers[] = {
    {"the kept object goes during the take-over save", Race::ObjectGoesDuringTakeOverSave, true},
    {"the final save is still on its way", Race::FinalSaveStillOnItsWay, true},
    {"the final save does not arrive in time", Race::FinalSaveNeverArrives, false},
};

}  // namespace

TEST(LoginRace, ALoginNeverBuildsTheCharacterFromARecordOlderThanItsLastSave) {
  for (const TakeOverCase& c : kTakeOvers) {
    engine::ScopedLogCapture log;
    game::SaveSettings saves = SaveWorld::FastSaves();
    if (c.race == Race::FinalSaveNeverArrives) saves.LoginSaveWaitSeconds = 0.5;
    SaveWorld w(saves);
    const std::string jwt = w.NewCharacter("Veteran");
    game::PlayerModule* old = w.LogIn(jwt);
    ASSERT_NE(old, nullptr) << c.name;
    SaveWorld::SetLevel(*old, 42);  // live state the backend has not seen yet
    const bool kept = c.race == Race::ObjectGoesDuringTakeOverSave;
    old->GetComponent<game::PlayerCombatModule>()->IsLogoutBlocked = kept;
    w.gate.Set("SavePlayerFunction", kept ? BackendGate::Mode::Hold : BackendGate::Mode::Down);
    w.players[0]->client->net.Disconnect();
    w.Frames(5);
    ASSERT_EQ(w.ServerPlayer("Veteran") != nullptr, kept) << c.name;

    SaveWorld::Player& again = w.Connect(w.FreshToken("Veteran"));
    if (kept) {
      ASSERT_TRUE(w.WaitFor([&] { return w.gate.Held("SavePlayerFunction") == 1; })) << c.name;
      w.server.engine.Destroy(old->gameObject());
      w.Frames(2);
      w.gate.Set("SavePlayerFunction", BackendGate::Mode::Pass);
    } else {
      ASSERT_TRUE(w.WaitFor([&] { return w.gate.Seen("LoadPlayerFunction") == 2; })) << c.name;
      w.Frames(10);
      EXPECT_EQ(again.client->net.localPlayer(), nullptr) << c.name;  // it waits for the save
      if (c.admitted) w.gate.Set("SavePlayerFunction", BackendGate::Mode::Pass);
    }

    ASSERT_TRUE(w.WaitFor([&] {
      return again.client->net.localPlayer() != nullptr || !again.failures.empty();
    })) << c.name;
    game::PlayerModule* now = w.ServerPlayer("Veteran");
    if (c.admitted) {
      ASSERT_NE(now, nullptr) << c.name;
      EXPECT_EQ(SaveWorld::LevelOf(*now), 42) << c.name;
      EXPECT_TRUE(again.failures.empty()) << c.name;
    } else {
      EXPECT_EQ(now, nullptr) << c.name;
      ASSERT_EQ(again.failures.size(), 1u) << c.name;
      EXPECT_EQ(again.failures[0], "character_save_pending_message") << c.name;
      w.gate.Set("SavePlayerFunction", BackendGate::Mode::Pass);
    }
    ASSERT_TRUE(w.WaitFor([&] { return w.queue->size() == 0; })) << c.name;
    EXPECT_EQ(w.StoredLevel("Veteran"), 42) << c.name;
  }
}

namespace {

struct DeletionCase {
  const char* name;
  bool
      saveFliesFirst;  // a save is in flight when the deletion starts; else one is queued during it
  BackendGate::Mode deletion;  // the backend's answer to the deletion
};

constexpr DeletionCase kDeletions[] = {
    {"a final save queued during a deletion that goes through", false, BackendGate::Mode::Pass},
    {"a final save queued during a deletion that is refused", false, BackendGate::Mode::Refuse},
    {"a save in flight when the deletion starts", true, BackendGate::Mode::Pass},
};

}  // namespace

TEST(LoginRace, NoSaveIsPostedAfterTheDeletionOfItsAccount) {
  for (const DeletionCase& c : kDeletions) {
    engine::ScopedLogCapture log;
    SaveWorld w;
    game::PlayerModule* player = w.LogIn(w.NewCharacter("Doomed"));
    ASSERT_NE(player, nullptr) << c.name;
    SaveWorld::SetLevel(*player, 42);
    const int32_t id = player->PlayerId.Value();
    engine::Engine::Scope scope(w.server.engine);
    if (c.saveFliesFirst) {
      w.gate.Set("SavePlayerFunction", BackendGate::Mode::Hold);
      player->SavePlayerData();
      ASSERT_TRUE(w.WaitFor([&] { return w.gate.Held("SavePlayerFunction") == 1; })) << c.name;
    }
    w.gate.Set("DeleteCredentialFunction", BackendGate::Mode::Hold);
    player->CmdDeleteCredential();
    if (c.saveFliesFirst) {
      // The deletion waits for the save's answer, which hands it the newest token.
      ASSERT_TRUE(w.WaitFor([&] { return !w.backend.server.WebhookPosts("server-log").empty(); }));
      w.Frames(20);
      EXPECT_EQ(w.gate.Seen("DeleteCredentialFunction"), 0) << c.name;
      w.gate.Set("SavePlayerFunction", BackendGate::Mode::Pass);
    } else {
      ASSERT_TRUE(w.WaitFor([&] { return w.gate.Held("DeleteCredentialFunction") == 1; }))
          << c.name;
      w.players[0]->client->net.Disconnect();  // the character's final save is queued
      w.Frames(20);
      EXPECT_TRUE(w.queue->Pending(id)) << c.name;
    }
    const int savesBeforeTheDeletion = w.gate.Seen("SavePlayerFunction");
    w.gate.Set("DeleteCredentialFunction", c.deletion);
    ASSERT_TRUE(w.WaitFor([&] {
      return w.gate.Seen("DeleteCredentialFunction") == 1 && w.queue->size() == 0 &&
             !w.players[0]->client->net.isConnected();
    })) << c.name;
    const bool deleted = c.deletion == BackendGate::Mode::Pass;
    game::ApiAuthenticateWithEmailResource signIn{"Doomed@example.test", "long enough password"};
    const bool accountLeft =
        !w.Ask<game::ApiAuthenticateResult>("AuthenticateWithEmailFunction", signIn)
             .Object.Players.empty();
    EXPECT_EQ(accountLeft, !deleted) << c.name;
    if (deleted) {
      EXPECT_EQ(w.gate.Seen("SavePlayerFunction"), savesBeforeTheDeletion) << c.name;
      EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Can't save player")) << c.name;
    } else {
      EXPECT_EQ(w.StoredLevel("Doomed"), 42) << c.name;
    }
  }
}
