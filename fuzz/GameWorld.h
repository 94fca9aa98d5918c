#pragma once
// A game server and one game client on the memory transport, the client's player spawned on
// both: the handler tables and remote calls of the real game, ready for hostile packets. Built
// fresh for every input, so that net ids (and so seeds) are the same each time.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/ClientModule.h"
#include "game/core/DatabaseModule.h"
#include "game/player/GameComponents.h"
#include "game/core/LanguageModule.h"
#include "game/core/NetworkModule.h"
#include "game/core/ServerSettings.h"
#include "game/core/definitions/ContentDatabases.h"
#include "game/core/definitions/ContentLoader.h"
#include "tests/support/ForwardingServerTransport.h"
#include "tests/support/NetTestWorld.h"

namespace fuzz {

using Packet = std::pair<std::vector<uint8_t>, int>;

// Passes everything through to the memory transport, keeping a copy of each packet either way
// when asked to: how the seed maker records a real session.
class TapServerTransport final : public testing_support::ForwardingServerTransport {
 public:
  explicit TapServerTransport(engine::net::ServerTransport& inner)
      : ForwardingServerTransport(inner) {
    inner_.SetEvents({
        [this](int id) {
          if (events_.connected) events_.connected(id);
        },
        [this](int id, std::span<const uint8_t> packet, int channel) {
          if (toServer)
            toServer->emplace_back(std::vector<uint8_t>(packet.begin(), packet.end()), channel);
          if (events_.data) events_.data(id, packet, channel);
        },
        [this](int id) {
          if (events_.disconnected) events_.disconnected(id);
        },
        [this](int id, std::string_view error) {
          if (events_.error) events_.error(id, error);
        },
    });
  }
  // The inner transport keeps the tap's events, set above.
  bool Start() override { return inner_.Start(); }
  void Send(int id, std::span<const uint8_t> packet, int channel) override {
    if (toClient)
      toClient->emplace_back(std::vector<uint8_t>(packet.begin(), packet.end()), channel);
    ForwardingServerTransport::Send(id, packet, channel);
  }

  std::vector<Packet>* toServer = nullptr;
  std::vector<Packet>* toClient = nullptr;
};

inline std::string SourcePath(const char* relative) {
  return std::string(EMBERVEIL_SOURCE_DIR) + "/" + relative;
}

struct GameWorld : testing_support::NetTestWorld {
  // Given lists, every packet of the session is copied there, each way.
  explicit GameWorld(std::vector<Packet>* toServer = nullptr,
                     std::vector<Packet>* toClient = nullptr)
      : tap(serverTransport) {
    tap.toServer = toServer;
    tap.toClient = toClient;
    static const bool registered = (game::RegisterGameComponents(), true);
    (void)registered;
    static const auto layers =
        engine::physics::LayerSettings::Load(SourcePath("content/settings/layers.json"));
    static const std::shared_ptr<const game::ContentDatabases> databases =
        std::make_shared<const game::ContentDatabases>(
            game::ContentLoader::Load(SourcePath("content/definitions")));

    AddTemplate(game::MakePlayerTemplate());
    {
      engine::Engine::Scope scope(server.engine);
      engine::physics::PhysicsWorld::Of(server.engine).SetLayers(layers);
      server.engine.CreateObject("Database").AddComponent<game::DatabaseModule>(databases);
      auto& network =
          server.engine.CreateObject("NetworkManager").AddComponent<game::NetworkModule>();
      net.Listen(tap);
      game::ServerSettings settings;  // no backend: every call to it fails at once
      settings.ServerId = 1;
      network.StartServer(settings);
    }
    client = &AddClient();
    {
      engine::Engine::Scope scope(client->engine());
      engine::physics::PhysicsWorld::Of(client->engine()).SetLayers(layers);
      client->engine().CreateObject("Database").AddComponent<game::DatabaseModule>(databases);
      auto& language =
          client->engine().CreateObject("Language").AddComponent<game::LanguageModule>();
      language.DataFolderRoot = SourcePath("content/streaming");
      client->engine().CreateObject("Client").AddComponent<game::ClientModule>();
    }
    RunUntil([&] { return client->net.isConnected() && !net.connections().empty(); });
    if (net.connections().empty()) return;
    connection = net.connections().begin()->second.get();
    engine::Engine::Scope scope(server.engine);
    player = server.engine.templates().Instantiate("Player");
    if (player) net.AddPlayerForConnection(*connection, *player);
    client->net.Ready();
    Frames(3);
  }

  // The server lets go of the tap before the tap goes.
  ~GameWorld() {
    engine::Engine::Scope scope(server.engine);
    net.Shutdown();
  }

  TapServerTransport tap;
  Client* client = nullptr;
  engine::net::NetworkConnection* connection = nullptr;
  engine::GameObject* player = nullptr;
};

}  // namespace fuzz
