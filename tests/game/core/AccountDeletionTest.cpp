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
#include "game/core/DatabaseModule.h"
#include "game/core/GameComponents.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerModule.h"
#include "tests/game/core/FakePlayerNotices.h"
#include "tests/support/DevBackend.h"
#include "tests/support/NetTestWorld.h"

namespace {

using Backend = testing_support::DevBackend;

struct DeletionWorld : testing_support::NetTestWorld {
  DeletionWorld() {
    game::RegisterGameComponents();
    AddTemplate(game::MakePlayerTemplate());
    engine::Engine::Scope scope(server.engine);
    engine::physics::PhysicsWorld::Of(server.engine)
        .SetLayers(engine::physics::LayerSettings::Load("content/settings/layers.json"));
    engine::assets::LoadMap(server.engine, "content/maps/sample.tmj", {.server = true});
    server.engine.CreateObject("Database").AddComponent<game::DatabaseModule>();
    network = &server.engine.CreateObject("NetworkManager").AddComponent<game::NetworkModule>();
    Listen();
    game::ServerSettings settings;
    settings.ServerId = 1;
    settings.LoadPlayerFunctionEndpoint = backend.server.FunctionUrl("LoadPlayerFunction");
    settings.SavePlayerFunctionEndpoint = backend.server.FunctionUrl("SavePlayerFunction");
    settings.DeleteCredentialFunctionEndpoint =
        backend.server.FunctionUrl("DeleteCredentialFunction");
    settings.DiscordServerLogWebhookEndpoint = backend.server.WebhookUrl("server-log");
    settings.DiscordActivityLogWebhookEndpoint = backend.server.WebhookUrl("activity-log");
    network->StartServer(settings);
  }

  // Steps every engine in real time until the condition holds: the backend answers over HTTP.
  bool WaitFor(const std::function<bool()>& done, double seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Long enough for a request that should not have been made to have arrived.
  void Settle() {
    WaitFor([] { return false; }, 0.3);
  }

  template <typename T, typename Record>
  game::ApiResponse<T> Ask(const std::string& function, const Record& record) {
    engine::Engine::Scope scope(server.engine);
    game::ApiResponse<T> answer;
    bool done = false;
    auto call = [](std::string url, Record r, game::ApiResponse<T>& out,
                   bool& d) -> engine::Routine {
      out = co_await game::ApiModule::Post<T>(url, r);
      d = true;
    };
    network->StartRoutine(call(backend.server.FunctionUrl(function), record, answer, done));
    EXPECT_TRUE(WaitFor([&] { return done; }));
    return answer;
  }

  // Registers an account with one character and returns that character's player token.
  std::string NewCharacter(const std::string& name) {
    game::ApiRegisterWithEmailResource r;
    r.RealName = name;
    r.CharacterName = name;
    r.Email = name + "@example.test";
    r.Password = "long enough password";
    r.ServerId = 1;
    r.CredentialType = 2;
    r.Gender = 1;
    auto answer = Ask<game::ApiRegisterNewPlayerResult>("RegisterWithEmailFunction", r);
    EXPECT_FALSE(answer.HasErrors) << answer.Message;
    return answer.Object.Players.empty() ? "" : answer.Object.Players[0].Jwt;
  }

  // A client logged in with the token; the server's object of its character.
  game::PlayerModule* LogIn(const std::string& jwt) {
    Client& c = AddClient(false);
    client = &c;
    {
      engine::Engine::Scope scope(c.engine());
      auto& manager = c.engine().CreateObject("NetworkManager").AddComponent<game::NetworkModule>();
      manager.PlayerJwt = jwt;
      manager.StartClient();
      c.engine().SetSingleton<game::IPlayerNotices>(&notices);
    }
    c.net.Connect(c.transport, "memory");
    if (!WaitFor([&] { return c.net.localPlayer() != nullptr; })) return nullptr;
    auto* identity = net.FindSpawned(c.net.localPlayer()->netId());
    return identity ? identity->GetComponent<game::PlayerModule>() : nullptr;
  }

  game::PlayerModule* LocalPlayer() {
    return client->net.localPlayer()->GetComponent<game::PlayerModule>();
  }

  bool CharacterExists(const std::string& jwt) {
    return !Ask<game::ApiLoadPlayerResult>("LoadPlayerFunction", game::ApiPlayerJwtResource{jwt})
                .HasErrors;
  }

  Backend backend;  // first: it outlives the engines that call it
  game::NetworkModule* network = nullptr;
  Client* client = nullptr;
  testing_support::FakePlayerNotices notices;
};

}  // namespace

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
    engine::GameObject* object = w.server.engine.templates().Instantiate("Player");
    auto* player = object->GetComponent<game::PlayerModule>();
    player->ServerPlayerJwt = c.emptyToken ? "" : jwt;
    player->DataLoaded = c.loaded;
    player->CmdDeleteCredential();
    w.Settle();
    EXPECT_EQ(w.backend.server.CallCount("DeleteCredentialFunction"), 0) << c.name;
    EXPECT_TRUE(w.backend.server.WebhookPosts("server-log").empty()) << c.name;
    EXPECT_TRUE(w.CharacterExists(jwt)) << c.name;
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "Can't delete credential"), c.logged) << c.name;
  }
}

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
    if (logoutBlocked) {
      ASSERT_EQ(w.server.engine.FindObjectsOfType<game::PlayerModule>(true).size(), 1u);
      EXPECT_FALSE(onServer->DataLoaded);
      EXPECT_TRUE(onServer->ServerPlayerJwt.empty());
      engine::Engine::Scope scope(w.server.engine);
      onServer->SavePlayerData();
    }
    w.Settle();
    EXPECT_EQ(w.backend.server.CallCount("SavePlayerFunction"), savesBefore) << logoutBlocked;
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Can't save player")) << logoutBlocked;
  }
}

TEST(AccountDeletion, ARefusedDeletionIsLoggedAndThePlayerStays) {
  engine::ScopedLogCapture log;
  DeletionWorld w;
  const std::string jwt = w.NewCharacter("Staying");
  game::PlayerModule* onServer = w.LogIn(jwt);
  ASSERT_NE(onServer, nullptr);
  onServer->ServerPlayerJwt = "not a token";
  {
    engine::Engine::Scope scope(w.server.engine);
    onServer->CmdDeleteCredential();
  }
  ASSERT_TRUE(w.WaitFor(
      [&] { return log.Contains(engine::LogLevel::Error, "Can't delete credential. Error: "); }));
  w.Settle();
  EXPECT_TRUE(w.client->net.isConnected());
  EXPECT_TRUE(onServer->DataLoaded);
  EXPECT_TRUE(w.CharacterExists(jwt));
}
