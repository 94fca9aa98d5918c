#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/net/NetworkIdentity.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/ApiModule.h"
#include "game/core/ConnectionMessages.h"
#include "game/core/DatabaseModule.h"
#include "game/core/GameSettings.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerModule.h"
#include "game/player/GameComponents.h"
#include "game/world/TeleportValidatorModule.h"
#include "game/world/WorldMap.h"
#include "game/world/WorldModule.h"
#include "tests/support/DevBackend.h"
#include "tests/support/NetTestWorld.h"
#include "tests/support/PostToEnd.h"

namespace testing_support {

// Made before the engines and gone after them: an engine's HTTP client closes its kept-alive
// connections as it goes, and a backend stopped while they are open waits for each to time out.
struct BackendFirst {
  DevBackend backend;
};

// A game server as the program builds it — the sample map, the definitions, the network manager
// with settings pointing at a dev backend on loopback — and client engines on the memory
// transport that log in through the login road.
struct GameServerWorld : BackendFirst, NetTestWorld {
  GameServerWorld() {
    game::RegisterGameComponents();
    AddTemplate(game::MakePlayerTemplate());
    engine::Engine::Scope scope(server.engine);
    engine::physics::PhysicsWorld::Of(server.engine)
        .SetLayers(engine::physics::LayerSettings::Load("content/settings/layers.json"));
    game::LoadWorldMap(server.engine, "content/maps/sample.tmj", {.server = true});
    auto& root = server.engine.CreateObject("World");
    root.AddComponent<game::WorldModule>().WorldIsLoaded = true;
    validator = &root.AddComponent<game::TeleportValidatorModule>();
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

  // A client engine with its own network manager that sends its login with the token once the
  // server lets it in; with another version than the game's, a login message of that version
  // goes instead. What the login road tells a client is captured (Got<T>, Last<T>). The client
  // engine may be set up further before the next frame.
  Client& Connect(const std::string& playerJwt,
                  int32_t version = game::GameSettings::ConnectionVersion) {
    Client& c = AddClient(false);
    {
      engine::Engine::Scope scope(c.engine());
      auto& manager = c.engine().CreateObject("NetworkManager").AddComponent<game::NetworkModule>();
      manager.PlayerJwt = playerJwt;
      manager.deviceIdFile = backend.folder / "device-id";
      manager.StartClient();
    }
    if (version != game::GameSettings::ConnectionVersion) {
      c.net.onSceneChanged = [&c, playerJwt, version](const std::string&) {
        c.net.Ready();
        c.net.Send(game::PlayerSpawnMessage{playerJwt, version, "test"});
      };
    }
    c.told.Capture<game::IncorrectVersionMessage>();
    c.told.Capture<game::ConnectionFailureMessage>();
    c.told.Capture<game::PlayerBannedMessage>();
    c.told.Capture<game::PlayerAlreadyOnlineMessage>();
    c.told.Capture<game::SamePlayerAlreadyOnlineMessage>();
    c.net.Connect(c.transport, "memory");
    return c;
  }

  // A character in the world and the client it logged in from.
  struct Player {
    Client& client;
    engine::GameObject& object;  // the server's

    template <typename T>
    T& OnServer() {
      return *object.GetComponent<T>();
    }
    // The viewer's copy of this player's component; the test fails when it has none.
    template <typename T>
    T& SeenBy(Client& viewer) {
      auto* copy =
          viewer.net.FindSpawned(object.GetComponent<engine::net::NetworkIdentity>()->netId());
      T* component = copy ? copy->template GetComponent<T>() : nullptr;
      if (!component) throw std::runtime_error("the client has no copy of " + object.name());
      return *component;
    }
    // A command from the player's own client, sent with the next frame.
    template <auto Method, typename... Args>
    void Cmd(Args&&... args) {
      using Class = typename engine::net::detail::MethodTraits<decltype(Method)>::Class;
      engine::Engine::Scope scope(client.engine());
      SeenBy<Class>(client).template Cmd<Method>(std::forward<Args>(args)...);
    }
  };

  // A new character, logged in through the login road. New characters start at the default
  // respawn spot, so everyone logged in this way sees everyone else.
  Player& LogIn(const std::string& name) {
    Client& c = Connect(NewCharacter(name));
    if (!WaitFor([&] { return c.net.localPlayer() != nullptr; }))
      throw std::runtime_error(name + " was not admitted");
    players.push_back(std::make_unique<Player>(Player{c, ServerPlayer(name)->gameObject()}));
    Player& newcomer = *players.back();
    if (!WaitFor([&] {
          for (auto& other : players)
            if (!Sees(other->client, newcomer.object) || !Sees(c, other->object)) return false;
          return true;
        }))
      throw std::runtime_error(name + " and the players before it do not all see each other");
    return newcomer;
  }

  // Whether the client has a copy of the server's object.
  static bool Sees(Client& viewer, const engine::GameObject& object) {
    auto* identity = object.GetComponent<engine::net::NetworkIdentity>();
    return identity && viewer.net.FindSpawned(identity->netId()) != nullptr;
  }

  // The scene of the sample map, where new characters start.
  static constexpr const char* kSampleMap = "sample";

  // An object made from a registered template (see AddTemplate) at the position on the map,
  // spawned to the clients that see that spot, owned by the connection when one is given.
  engine::GameObject& Spawn(const std::string& templateName, engine::Vector2 at,
                            const std::string& map = kSampleMap,
                            engine::net::NetworkConnection* owner = nullptr) {
    engine::Engine::Scope scope(server.engine);
    std::string error;
    engine::GameObject* object = server.engine.templates().Instantiate(templateName, &error);
    if (!object) throw std::runtime_error("cannot make " + templateName + ": " + error);
    object->transform().SetPosition(engine::Vector3(at.x, at.y, 0));
    object->SetScene(map);
    net.Spawn(*object, owner);
    return *object;
  }

  game::NetworkModule* network = nullptr;
  game::TeleportValidatorModule* validator = nullptr;  // lists the jumps at the first frame
  std::vector<std::unique_ptr<Player>> players;
};

}  // namespace testing_support
