#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/net/NetworkBehaviour.h"
#include "game/player/GameComponents.h"
#include "tests/engine/net/JoinedWorld.h"
#include "tests/support/PendingChanges.h"

namespace economy_test {

inline engine::ObjectTemplate PlayerTemplate() {
  game::RegisterGameComponents();
  engine::ObjectTemplate player;
  player.name = "Player";
  player.components = {
      {"NetworkIdentity", {}},     {"PlayerInventoryModule", {}}, {"PlayerStorageModule", {}},
      {"PlayerChestModule", {}},   {"PlayerSigilModule", {}},     {"PlayerTitleModule", {}},
      {"PlayerHuntingModule", {}}, {"PlayerQuestModule", {}},     {"PlayerWardrobeModule", {}}};
  return player;
}

// A listening server that makes player objects the way the login road does, before any
// connection has them.
struct LoadWorld : ::testing::Test {
  testing_support::JoinedWorld world{PlayerTemplate()};

  engine::GameObject& NewPlayer() { return *world.server.engine.templates().Instantiate("Player"); }
};

// What the next delta of a behaviour would name: a mask of collections, then one of fields.
using PendingChange = testing_support::ChangeMasks;

// A server and one client whose player object carries the components.
struct SyncWorld : ::testing::Test {
  testing_support::JoinedWorld world{PlayerTemplate()};
  testing_support::JoinedWorld::Client& client = world.AddClient();

  struct Change {
    std::string what;
    std::function<void()> make;
    PendingChange expected;
  };

  engine::GameObject& Join(const std::function<void(engine::GameObject&)>& fill = {}) {
    return world.Join(client, {0, 0}, testing_support::JoinedWorld::kMap, fill);
  }

  template <typename T>
  T& Seen(const engine::GameObject& player) {
    T* copy = testing_support::JoinedWorld::Seen<T>(client, player);
    if (!copy) throw std::runtime_error("the client has no copy of the player");
    return *copy;
  }

  // Makes each change alone and checks that its delta names exactly the expected bits before
  // letting it reach the client.
  void ExpectChanges(engine::net::NetworkBehaviour& server, const std::vector<Change>& changes) {
    for (const Change& change : changes) {
      change.make();
      const PendingChange pending = testing_support::PendingChanges(server);
      EXPECT_EQ(pending.collections, change.expected.collections) << change.what;
      EXPECT_EQ(pending.fields, change.expected.fields) << change.what;
      world.Frames(10);
      EXPECT_FALSE(server.IsDirty()) << change.what << " was not sent";
    }
  }
};

}  // namespace economy_test
