#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetComponents.h"
#include "engine/net/NetworkIdentity.h"
#include "tests/support/NetTestWorld.h"

namespace testing_support {

// A player that is nothing but a networked object that moves.
inline engine::ObjectTemplate WalkerTemplate() {
  engine::ObjectTemplate walker;
  walker.name = "Walker";
  walker.components = {{"NetworkIdentity", {}}, {"NetworkTransform", {}}};
  return walker;
}

// A listening server whose clients each get a player object made from one template.
struct JoinedWorld : NetTestWorld {
  explicit JoinedWorld(engine::ObjectTemplate player) : playerTemplate(player.name) {
    engine::net::RegisterNetComponents();
    AddTemplate(player);
    Listen();
  }

  // The oldest connection without a player: clients join in the order they were added.
  engine::net::NetworkConnection* Unjoined() {
    for (auto& [id, connection] : net.connections())
      if (!connection->identity()) return connection.get();
    return nullptr;
  }

  // The map players join on: only objects on a map are seen by place.
  static constexpr const char* kMap = "Meadow";

  // A connected, ready client with a player object at the position, on the map, filled (on the
  // server) before its client first sees it.
  engine::GameObject& Join(Client& c, engine::Vector2 at, const char* map = kMap,
                           const std::function<void(engine::GameObject&)>& fill = {}) {
    EXPECT_TRUE(RunUntil([&] { return c.net.isConnected() && Unjoined(); }));
    engine::net::NetworkConnection& connection = *Unjoined();
    engine::GameObject* player = server.engine.templates().Instantiate(playerTemplate);
    player->transform().SetPosition(at);
    player->SetScene(map);
    if (fill) {
      engine::Engine::Scope scope(server.engine);
      fill(*player);
    }
    net.AddPlayerForConnection(connection, *player);
    c.net.Ready();
    Frames(3);
    return *player;
  }

  // The server's connection to the client (the client must have joined).
  static engine::net::NetworkConnection& ConnectionOf(const engine::GameObject& player) {
    return *player.GetComponent<engine::net::NetworkIdentity>()->connectionToClient();
  }

  // The client's copy of a server object's component, or null.
  template <typename T>
  static T* Seen(Client& c, const engine::GameObject& serverObject) {
    auto* id = serverObject.GetComponent<engine::net::NetworkIdentity>();
    auto* copy = c.net.FindSpawned(id->netId());
    return copy ? copy->template GetComponent<T>() : nullptr;
  }

  std::string playerTemplate;
};

}  // namespace testing_support
