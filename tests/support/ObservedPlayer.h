#pragma once
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "tests/engine/net/JoinedWorld.h"

namespace testing_support {

struct ChangeMasks {
  uint64_t collections = 0;
  uint64_t fields = 0;
  bool operator==(const ChangeMasks&) const = default;
};

// What the behaviour's next delta would flag as changed; reading it clears nothing. The fields'
// mask follows the collections' operations, so it is read only when no collection changed.
inline ChangeMasks PendingChanges(engine::net::NetworkBehaviour& behaviour) {
  engine::net::NetworkWriter writer;
  behaviour.OnSerialize(writer, false);
  engine::net::NetworkReader reader(writer.Data());
  ChangeMasks masks;
  masks.collections = reader.ReadVarUInt();
  if (masks.collections == 0) masks.fields = reader.ReadVarUInt();
  return masks;
}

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
