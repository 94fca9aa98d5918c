#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "engine/core/GameObject.h"
#include "game/player/GameComponents.h"
#include "tests/support/ObservedPlayer.h"

namespace testing_support {

// The player object carries the statistics, map and combat components; `player` belongs to
// `owner`, and `other` stands next to it, so both observe it.
struct PlayerTestWorld : ObservedPlayer {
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

  PlayerTestWorld() : ObservedPlayer(PlayerTemplate()) {}
};

enum class Member { Field, Collection };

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
  world.world.Frames(10);  // what the set-up changed is sent first
  for (const SyncCase<T>& c : cases) {
    T& server = world.OnServer<T>();
    c.change(server);
    const ChangeMasks masks = PendingChanges(server);
    if (c.member == Member::Collection) {
      EXPECT_EQ(masks.collections, c.bit) << c.name;
    } else {
      EXPECT_EQ(masks.collections, 0u) << c.name;
      EXPECT_EQ(masks.fields, c.bit) << c.name;
    }
    world.world.Frames(10);
    for (auto* client : {&world.owner, &world.other}) {
      const T* copy = JoinedWorld::Seen<T>(*client, world.player);
      ASSERT_NE(copy, nullptr) << c.name;
      EXPECT_TRUE(c.arrived(*copy)) << c.name;
    }
  }
}

}  // namespace testing_support
