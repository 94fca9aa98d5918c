#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/assets/MapLoader.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/ApiModule.h"
#include "game/core/DatabaseModule.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerModule.h"
#include "game/player/GameComponents.h"
#include "tests/support/DevBackend.h"
#include "tests/support/NetTestWorld.h"
#include "tests/support/PostToEnd.h"

namespace testing_support {

// A game server as the program builds it — the sample map, the definitions, the network manager
// with settings pointing at a dev backend on loopback — and client engines on the memory
// transport.
struct GameServerWorld : NetTestWorld {
  GameServerWorld() {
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

  // Runs one backend call to its end from the server engine.
  template <typename T, typename Record>
  game::ApiResponse<T> Post(const std::string& url, const Record& record) {
    engine::Engine::Scope scope(server.engine);
    return PostToEnd<T>(*network, url, record,
                        [this](const std::function<bool()>& done) { return WaitFor(done); });
  }
  template <typename T, typename Record>
  game::ApiResponse<T> Ask(const std::string& function, const Record& record) {
    return Post<T>(backend.server.FunctionUrl(function), record);
  }

  struct Account {
    std::string credentialJwt;
    std::string playerJwt;
  };

  // Registers an account with one character of that name.
  Account NewAccount(const std::string& name) {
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
    return {answer.Object.CredentialJwt,
            answer.Object.Players.empty() ? "" : answer.Object.Players[0].Jwt};
  }
  // The player token of a new account's one character.
  std::string NewCharacter(const std::string& name) { return NewAccount(name).playerJwt; }

  // Another character of the account; returns its player token.
  std::string AddCharacter(const Account& account, const std::string& name) {
    game::ApiCreatePlayerResource r;
    r.Jwt = account.credentialJwt;
    r.CharacterName = name;
    r.ServerId = 1;
    r.Gender = 2;
    auto answer = Ask<game::ApiCreatePlayerResult>("CreatePlayerFunction", r);
    EXPECT_FALSE(answer.HasErrors) << answer.Message;
    for (const auto& p : answer.Object.Players)
      if (p.Name == name) return p.Jwt;
    return "";
  }

  game::PlayerModule* ServerPlayer(const std::string& name) {
    for (auto* p : server.engine.FindObjectsOfType<game::PlayerModule>(true))
      if (p->gameObject().name() == name) return p;
    return nullptr;
  }

  DevBackend backend;
  game::NetworkModule* network = nullptr;
};

}  // namespace testing_support
