// Account deletion end to end: the dev backend on loopback, a server engine with the sample map,
// and a client engine joined by the memory transport.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "engine/assets/MapLoader.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/core/ApiModule.h"
#include "game/core/PlayerRecords.h"
#include "game/core/DatabaseModule.h"
#include "game/player/GameComponents.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerModule.h"
#include "tests/game/core/FakePlayerNotices.h"
#include "tests/support/GameServerWorld.h"
#include "tests/support/NetTestWorld.h"

namespace {

// Each test, or each pass of its loop, builds its own world, so the backend's call counts and
// posts start from nothing.
struct DeletionWorld : testing_support::GameServerWorld {
  // Long enough for a request that should not have been made to have arrived.
  void Settle() {
    // The condition is never true, so the world runs for the full 0.3 seconds; the failed wait is
    // expected and its result is dropped.
    WaitFor([] { return false; }, 0.3);
  }

  // A client logged in with the token; the server's object of its character.
  game::PlayerModule* LogIn(const std::string& jwt) {
    client = &Connect(jwt);
    // The dialogs of this client go to `notices`, where a test reads the text and clicks. This has
    // to be in place before DeleteCredential is called on the client.
    client->engine().SetSingleton<game::IPlayerNotices>(&notices);
    if (!WaitFor([&] { return client->net.localPlayer() != nullptr; })) return nullptr;
    // The client and the server hold separate objects for the character; the net id is what links
    // them. The result is null when the login did not finish in time or the server has no such
    // object.
    auto* identity = net.FindSpawned(client->net.localPlayer()->netId());
    return identity ? identity->GetComponent<game::PlayerModule>() : nullptr;
  }

  // Call it after a successful LogIn: neither `client` nor the local player is checked here.
  game::PlayerModule* LocalPlayer() {
    return client->net.localPlayer()->GetComponent<game::PlayerModule>();
  }

  // Asks the backend to load the character and takes an error as its absence, so the answer does
  // not depend on what the game server still holds in memory.
  bool CharacterExists(const std::string& jwt) {
    return !Ask<game::ApiLoadPlayerResult>("LoadPlayerFunction", game::ApiPlayerJwtResource{jwt})
                .HasErrors;
  }

  Client* client = nullptr;
  testing_support::FakePlayerNotices notices;
};

}  // namespace

// Two conditions stop a deletion before a request is made. Data that never finished loading stops
// it silently, even with a valid token; a missing token on a loaded player also logs an error. In
// both cases the backend must still have the character.
TEST(AccountDeletion, WithoutATokenOrLoadedDataNothingIsPostedOrDeleted) {
  struct Case {
    const char* name;
    bool emptyToken;
    bool loaded;
    bool logged;
  };
  const Case cases[] = {{"never finished loading", false, false, false},
                        {"no token", true, true, true}};
  for (const Case& c : cases) {
    engine::ScopedLogCapture log;
    DeletionWorld w;
    const std::string jwt = w.NewCharacter("Halfway");
    engine::Engine::Scope scope(w.server.engine);
    // This player is made straight from the template with no client behind it, so the token and
    // the loaded flag are filled in by hand.
    engine::GameObject* object = w.server.engine.templates().Instantiate("Player");
    auto* player = object->GetComponent<game::PlayerModule>();
    player->ServerPlayerJwt = c.emptyToken ? "" : jwt;
    player->DataLoaded = c.loaded;
    player->CmdDeleteCredential();
    // Requests travel in the background, so a count of 0 means something only after this wait.
    w.Settle();
    EXPECT_EQ(w.backend.server.CallCount("DeleteCredentialFunction"), 0) << c.name;
    EXPECT_TRUE(w.backend.server.WebhookPosts("server-log").empty()) << c.name;
    EXPECT_TRUE(w.CharacterExists(jwt)) << c.name;
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "Can't delete credential"), c.logged) << c.name;
  }
}

// Follows the whole path: two dialogs on the client, then the deletion request, the log post and
// the disconnect. Mind the buttons: true continues in the first dialog, but false is what deletes
// in the second.
TEST(AccountDeletion, AConfirmedDeletionPostsDeletesAndDisconnectsAndNothingIsSavedAfter) {
  // Logout-blocked, the object stays in the world after the disconnect and shows what is left.
  for (bool logoutBlocked : {false, true}) {
    engine::ScopedLogCapture log;
    DeletionWorld w;
    const std::string jwt = w.NewCharacter("Leaving");
    game::PlayerModule* onServer = w.LogIn(jwt);
    ASSERT_NE(onServer, nullptr);
    onServer->GetComponent<game::PlayerCombatModule>()->IsLogoutBlocked = logoutBlocked;
    const int32_t playerId = onServer->PlayerId.Value();
    // Saves made up to this point are allowed, so the later check compares with this count and not
    // with 0.
    const int savesBefore = w.backend.server.CallCount("SavePlayerFunction");

    {
      engine::Engine::Scope scope(w.client->engine());
      w.LocalPlayer()->DeleteCredential();
      ASSERT_TRUE(w.notices.box.has_value());
      EXPECT_EQ(w.notices.box->text, "delete_account_warning_message");  // no pack loaded
      w.notices.Click(true);                                             // continue
      ASSERT_TRUE(w.notices.box.has_value());
      EXPECT_EQ(w.notices.box->text, "delete_account_confirmation_message");
      w.notices.Click(false);  // delete
      EXPECT_TRUE(w.notices.box.has_value());
    }
    ASSERT_TRUE(w.WaitFor([&] { return !w.client->net.isConnected(); })) << logoutBlocked;

    EXPECT_EQ(w.backend.server.CallCount("DeleteCredentialFunction"), 1);
    const auto posts = w.backend.server.WebhookPosts("server-log");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_NE(posts[0].Content.find("Player Leaving/" + std::to_string(playerId) +
                                    " has deleted his account."),
              std::string::npos)
        << posts[0].Content;
    EXPECT_FALSE(w.CharacterExists(jwt));
    // `onServer` is used after the disconnect in this branch alone. Without the logout block the
    // object leaves the world, and the pointer must not be followed.
    if (logoutBlocked) {
      ASSERT_EQ(w.server.engine.FindObjectsOfType<game::PlayerModule>(true).size(), 1u);
      // A deleted character is left unloaded and without its token. The explicit save below then
      // has to send nothing, or the backend's save count would grow.
      EXPECT_FALSE(onServer->DataLoaded);
      EXPECT_TRUE(onServer->ServerPlayerJwt.empty());
      engine::Engine::Scope scope(w.server.engine);
      onServer->SavePlayerData();
    }
    w.Settle();
    EXPECT_EQ(w.backend.server.CallCount("SavePlayerFunction"), savesBefore) << logoutBlocked;
    // The save has to be skipped quietly: one that was tried and failed would leave this error in
    // the log.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Can't save player")) << logoutBlocked;
  }
}

// When the backend refuses, the server must change nothing: the client stays connected, the data
// stays loaded and the character still exists.
TEST(AccountDeletion, ARefusedDeletionIsLoggedAndThePlayerStays) {
  engine::ScopedLogCapture log;
  DeletionWorld w;
  const std::string jwt = w.NewCharacter("Staying");
  game::PlayerModule* onServer = w.LogIn(jwt);
  ASSERT_NE(onServer, nullptr);
  // Replaced on the server after a normal login, so the request is sent and then refused. The real
  // token stays in `jwt` for the check at the end.
  onServer->ServerPlayerJwt = "not a token";
  {
    engine::Engine::Scope scope(w.server.engine);
    // Called on the server's object directly, which leaves out the dialogs.
    onServer->CmdDeleteCredential();
  }
  ASSERT_TRUE(w.WaitFor(
      [&] { return log.Contains(engine::LogLevel::Error, "Can't delete credential. Error: "); }));
  // Gives a disconnect that wrongly followed the error time to show before the connection is
  // checked.
  w.Settle();
  EXPECT_TRUE(w.client->net.isConnected());
  EXPECT_TRUE(onServer->DataLoaded);
  EXPECT_TRUE(w.CharacterExists(jwt));
}
