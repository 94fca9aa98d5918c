#pragma once
#include <stdexcept>
#include <utility>

#include "tests/engine/net/JoinedWorld.h"
#include "tests/support/PendingChanges.h"

namespace testing_support {

// A player object watched by its owner's client and by another player's client standing next to
// it.
struct ObservedPlayer {
  explicit ObservedPlayer(engine::ObjectTemplate playerTemplate)
      : world(std::move(playerTemplate)) {}

  template <typename T>
  T& OnServer() {
    return *player.GetComponent<T>();
  }
  // The client's copy; the test fails when the client does not have it.
  template <typename T>
  T& SeenBy(JoinedWorld::Client& client) {
    T* copy = JoinedWorld::Seen<T>(client, player);
    if (!copy) throw std::runtime_error("the client has no copy of the player's component");
    return *copy;
  }

  JoinedWorld world;
  JoinedWorld::Client& owner = world.AddClient();
  JoinedWorld::Client& other = world.AddClient();
  engine::GameObject& player = world.Join(owner, {0, 0});
  engine::GameObject& otherPlayer = world.Join(other, {1, 0});
};

}  // namespace testing_support
