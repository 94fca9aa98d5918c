#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "engine/core/GameObject.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "game/player/GameComponents.h"
#include "tests/engine/net/JoinedWorld.h"

namespace testing_support {

// A listening server and two joined clients; `player` belongs to `owner`, and `other` stands
// next to it, so both observe it.
struct PlayerTestWorld {
  static engine::ObjectTemplate PlayerTemplate() {
    game::RegisterGameComponents();
    engine::ObjectTemplate player;
    player.name = "Player";
    player.tag = "Player";
    player.components = {{"NetworkIdentity", {}},    {"PlayerStatsModule", {}},
                         {"PlayerMapModule", {}},    {"PlayerAttributeModule", {}},
                         {"PlayerCombatModule", {}}, {"PlayerPvPModule", {}},
                         {"ConditionModule", {}}};
    return player;
  }

  JoinedWorld w{PlayerTemplate()};
  JoinedWorld::Client& owner = w.AddClient();
  JoinedWorld::Client& other = w.AddClient();
  engine::GameObject& player = w.Join(owner, {0, 0});
  engine::GameObject& otherPlayer = w.Join(other, {1, 0});

  template <typename T>
  T& Server() {
    return *player.GetComponent<T>();
  }
  template <typename T>
  T* Seen(JoinedWorld::Client& c) {
    return JoinedWorld::Seen<T>(c, player);
  }
};

enum class Member { Field, Collection };

// The change masks a behaviour would send now. The fields' mask follows the collections'
// changes, so it is read only when no collection changed.
struct ChangeMasks {
  uint64_t collections = 0;
  uint64_t fields = 0;
};
inline ChangeMasks PendingChanges(engine::net::NetworkBehaviour& behaviour) {
  engine::net::NetworkWriter writer;
  behaviour.OnSerialize(writer, false);
  engine::net::NetworkReader reader(writer.Data());
  ChangeMasks masks;
  masks.collections = reader.ReadVarUInt();
  if (masks.collections == 0) masks.fields = reader.ReadVarUInt();
  return masks;
}

// One synchronised member: how the server changes it, its change bit, and whether a client's
// copy shows the change.
template <typename T>
struct SyncCase {
  const char* name;
  Member member;
  uint64_t bit;
  std::function<void(T&)> change;
  std::function<bool(const T&)> arrived;
};

// Each change alone marks its own bit and reaches both observers.
template <typename T>
void ExpectEachChangeArrivesUnderItsBit(PlayerTestWorld& world,
                                        std::initializer_list<SyncCase<T>> cases) {
  world.w.Frames(10);  // what the set-up changed is sent first
  for (const SyncCase<T>& c : cases) {
    T& server = world.Server<T>();
    c.change(server);
    const ChangeMasks masks = PendingChanges(server);
    if (c.member == Member::Collection) {
      EXPECT_EQ(masks.collections, c.bit) << c.name;
    } else {
      EXPECT_EQ(masks.collections, 0u) << c.name;
      EXPECT_EQ(masks.fields, c.bit) << c.name;
    }
    world.w.Frames(10);
    for (auto* client : {&world.owner, &world.other}) {
      const T* copy = world.Seen<T>(*client);
      ASSERT_NE(copy, nullptr) << c.name;
      EXPECT_TRUE(c.arrived(*copy)) << c.name;
    }
  }
}

}  // namespace testing_support
