#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "game/core/ConnectionMessages.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerRecords.h"
#include "game/core/PlayerStatsModule.h"
#include "game/player/SaveQueue.h"
#include "tests/game/player/BackendGate.h"
#include "tests/support/GameServerWorld.h"

namespace testing_support {

// A game server whose load, save and account deletion pass a gate before the dev backend, with
// a save queue that retries quickly, and clients that log in and record their refusals.
struct SaveWorld : GameServerWorld {
  static game::SaveSettings FastSaves() {
    game::SaveSettings s;
    s.RetryFirstSeconds = 0.05;
    s.RetryMaxSeconds = 0.2;
    s.LoginSaveWaitSeconds = 5;
    return s;
  }

  explicit SaveWorld(game::SaveSettings saves = FastSaves()) : gate(backend.server.Port()) {
    engine::Engine::Scope scope(server.engine);
    game::ServerSettings settings = network->Settings();
    for (std::string* url :
         {&settings.LoadPlayerFunctionEndpoint, &settings.SavePlayerFunctionEndpoint,
          &settings.DeleteCredentialFunctionEndpoint})
      *url = gate.Through(*url);
    network->CancelInvoke();
    network->StartServer(settings);
    queue = &network->gameObject().AddComponent<game::SaveQueue>(std::move(saves));
  }

  struct Player {
    Client* client = nullptr;
    std::vector<std::string> failures;  // ConnectionFailureMessage texts
  };

  Player& Connect(const std::string& playerJwt) {
    Client& c = AddClient(false);
    players.push_back(std::make_unique<Player>());
    Player& p = *players.back();
    p.client = &c;
    engine::Engine::Scope scope(c.engine());
    auto& manager = c.engine().CreateObject("NetworkManager").AddComponent<game::NetworkModule>();
    manager.PlayerJwt = playerJwt;
    manager.StartClient();
    c.net.RegisterHandler<game::ConnectionFailureMessage>(
        [&p](const game::ConnectionFailureMessage& m) { p.failures.push_back(m.ErrorMessage); });
    c.net.Connect(c.transport, "memory");
    return p;
  }
  // Logged in: the server's object of the character, or null.
  game::PlayerModule* LogIn(const std::string& playerJwt) {
    Player& p = Connect(playerJwt);
    if (!WaitFor([&] { return p.client->net.localPlayer() != nullptr; })) return nullptr;
    auto* identity = net.FindSpawned(p.client->net.localPlayer()->netId());
    return identity ? identity->GetComponent<game::PlayerModule>() : nullptr;
  }

  // A token of the character as a new sign-in hands it out: the server's saves spend the old.
  std::string FreshToken(const std::string& name) {
    game::ApiAuthenticateWithEmailResource signIn;
    signIn.Email = name + "@example.test";
    signIn.Password = "long enough password";
    auto answer = Ask<game::ApiAuthenticateResult>("AuthenticateWithEmailFunction", signIn);
    EXPECT_FALSE(answer.HasErrors) << answer.Message;
    for (const auto& p : answer.Object.Players)
      if (p.Name == name) return p.Jwt;
    return "";
  }
  // The character as the backend holds it now.
  game::ApiPlayerResult Stored(const std::string& name) {
    game::ApiPlayerJwtResource load{FreshToken(name)};
    auto answer = Ask<game::ApiLoadPlayerResult>("LoadPlayerFunction", load);
    EXPECT_FALSE(answer.HasErrors) << answer.Message;
    return answer.Object.Player;
  }
  int StoredLevel(const std::string& name) { return Stored(name).Level; }

  static void SetLevel(game::PlayerModule& player, int32_t level) {
    player.GetComponent<game::PlayerStatsModule>()->Level = level;
  }
  static int32_t LevelOf(const game::PlayerModule& player) {
    return player.GetComponent<game::PlayerStatsModule>()->Level.Value();
  }

  // Saves of the character that reached the backend.
  int Saves() const { return backend.server.CallCount("SavePlayerFunction"); }

  BackendGate gate;
  game::SaveQueue* queue = nullptr;
  std::vector<std::unique_ptr<Player>> players;
};

}  // namespace testing_support
