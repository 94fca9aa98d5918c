/*
 * Tests what follows a monster's death: experience and kill credit for the party, loot reserved
 * for the killer, and the body that disappears later. Players act on the server through Kill,
 * while collecting starts at a client's copy and travels to the server as a command. Values are
 * read on the server, and a few frames are run before a client's view or the outcome of a command
 * is checked. The rat used here has 20 health and is worth 100 experience.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/RemoteCallSites.h"
#include "game/core/GameSettings.h"
#include "game/creatures/GroundItemModule.h"
#include "game/creatures/MonsterCombatModule.h"
#include "game/economy/PlayerInventoryModule.h"
#include "tests/game/creatures/MonsterTestWorld.h"

using game::GroundItemModule;
using game::MonsterModule;
using testing_support::JoinedWorld;

namespace {

// No engine scope is held for the whole test. Each helper that needs one opens it, because a kill
// belongs to the server's engine and a collect request to a client's.
struct MonsterDeath : ::testing::Test, testing_support::MonsterWorld {
  engine::GameObject& killer = Join(killerClient, {0, 0});
  engine::GameObject& helper = Join(helperClient, {1, 0});
  engine::GameObject& watcher = Join(watcherClient, {0, 1});

  int64_t Experience(engine::GameObject& player) {
    return player.GetComponent<game::PlayerStatsModule>()->Experience.Value();
  }
  // Searches the server's engine anew on each call. The pointers are good until an item is
  // collected or removed, so ask again after running frames.
  std::vector<GroundItemModule*> GroundItems() {
    return world.server.engine.FindObjectsOfType<GroundItemModule>();
  }
  void Kill(MonsterModule& monster, engine::GameObject& by) {
    engine::Engine::Scope scope(world.server.engine);
    // 1000 damage with defence and armour ignored kills the 20 health rat in one hit, whatever its
    // protection.
    monster.GetComponent<game::MonsterCombatModule>()->TakeDamage(&by, 1000, true, true);
  }
  void Party(std::initializer_list<engine::GameObject*> members) {
    for (engine::GameObject* member : members) {
      // Every member gets the full list, including themselves. Entries are appended, so calling
      // this twice for the same players would list them twice.
      auto* party = member->GetComponent<testing_support::TestParty>();
      for (engine::GameObject* other : members) party->members.emplace_back(other);
    }
  }
  bool Holds(engine::GameObject& player, game::ItemIdentifier item) {
    for (const auto& entry : player.GetComponent<game::PlayerInventoryModule>()->Items)
      if (entry.ItemId == item) return true;
    return false;
  }
  void AskToCollect(JoinedWorld::Client& client, engine::GameObject& player,
                    GroundItemModule& item) {
    // The copy is looked up before the client's scope opens. A failed ASSERT leaves just this
    // helper, not the calling test.
    auto* copy = JoinedWorld::Seen<game::PlayerInventoryModule>(client, player);
    ASSERT_NE(copy, nullptr);
    engine::Engine::Scope scope(client.engine());
    // The item is named by its net id, which means the same on both sides; a pointer into the
    // server's engine would be meaningless to the client. Nothing is decided until frames have
    // run.
    copy->Cmd<&game::PlayerInventoryModule::CmdCollectLoot>(item.netId());
  }
};

TEST_F(MonsterDeath, APartyKillSharesExperienceLootWaitsForTheKillerAndEveryoneSeesTheDeath) {
  // The watcher is left out on purpose and serves as the bystander, although standing close to the
  // monster.
  Party({&killer, &helper});
  MonsterModule& monster = Spawn({2, 0});
  auto* watched = JoinedWorld::Seen<MonsterModule>(watcherClient, monster.gameObject());
  ASSERT_NE(watched, nullptr);
  EXPECT_TRUE(watched->Alive.Value());

  // Gains are measured as differences, so the experience the players start with doesn't matter.
  const int64_t killerBefore = Experience(killer), helperBefore = Experience(helper),
                watcherBefore = Experience(watcher);
  Kill(monster, killer);
  world.Frames(5);

  // Two sharing members: round(1.2 x 100 / 2) each; the bystander gets nothing.
  EXPECT_EQ(Experience(killer) - killerBefore, 60);
  EXPECT_EQ(Experience(helper) - helperBefore, 60);
  EXPECT_EQ(Experience(watcher), watcherBefore);
  EXPECT_EQ(killer.GetComponent<testing_support::TestKills>()->kills,
            std::vector{game::MonsterIdentifier::Rat});
  // Party members who share the experience get credit for the kill as well, not just the one who
  // struck.
  EXPECT_EQ(helper.GetComponent<testing_support::TestKills>()->kills.size(), 1u);
  EXPECT_FALSE(watched->Alive.Value());

  ASSERT_EQ(GroundItems().size(), 1u);
  GroundItemModule& loot = *GroundItems()[0];
  // Saved now, because the item is destroyed once collected and the last check still needs its id.
  const engine::net::NetId lootId = loot.netId();
  EXPECT_EQ(loot.KillOwner(), &killer);
  EXPECT_LT(engine::Vector2::Distance(loot.transform().position(), monster.transform().position()),
            0.33f);
  auto* seenLoot = JoinedWorld::Seen<GroundItemModule>(watcherClient, loot.gameObject());
  ASSERT_NE(seenLoot, nullptr);
  EXPECT_EQ(seenLoot->ItemId.Value(), game::ItemIdentifier::Rapier);
  EXPECT_FALSE(seenLoot->icon.empty());

  // A stranger is refused while the item is reserved; the killer takes it.
  AskToCollect(watcherClient, watcher, loot);
  world.Frames(5);
  EXPECT_FALSE(Holds(watcher, game::ItemIdentifier::Rapier));
  // The refusal must also leave the item on the ground for the killer.
  ASSERT_EQ(GroundItems().size(), 1u);
  AskToCollect(killerClient, killer, loot);
  world.Frames(5);
  EXPECT_TRUE(Holds(killer, game::ItemIdentifier::Rapier));
  EXPECT_TRUE(GroundItems().empty());
  EXPECT_EQ(watcherClient.net.FindSpawned(lootId), nullptr);
}

TEST_F(MonsterDeath, TheBodyGoesAfterTwentySecondsAndAKillWithoutPlayerPaysNothing) {
  MonsterModule& monster = Spawn({2, 0});
  const engine::net::NetId id = monster.netId();
  {
    engine::Engine::Scope scope(world.server.engine);
    // The null attacker stands for damage without a player behind it: the monster still dies, but
    // no loot drops and nobody is credited.
    monster.SubtractFromHealth(5, nullptr);
    EXPECT_EQ(monster.Health.Value(), 15);
    monster.AddToHealth(50);
    EXPECT_EQ(monster.Health.Value(), 20);  // never above the maximum
    // Health stops at 0 instead of going to -480, and reaching 0 is what ends Alive.
    monster.SubtractFromHealth(500, nullptr);
    EXPECT_EQ(monster.Health.Value(), 0);
    EXPECT_FALSE(monster.Alive.Value());
  }
  world.Frames(5);
  EXPECT_TRUE(GroundItems().empty());
  EXPECT_EQ(killer.GetComponent<testing_support::TestKills>()->kills.size(), 0u);
  // 190 steps of 0.1 seconds make 19 seconds, so the body must still be there. The 20 steps after
  // that pass the 20 second mark, and it must be gone on the client and on the server.
  world.Frames(19 * 10, 0.1);
  EXPECT_NE(watcherClient.net.FindSpawned(id), nullptr);
  world.Frames(2 * 10, 0.1);
  EXPECT_EQ(watcherClient.net.FindSpawned(id), nullptr);
  EXPECT_EQ(world.net.FindSpawned(id), nullptr);
}

TEST_F(MonsterDeath, PartyMembersShareOnlyWithinReachAndHitsOnTheDeadChangeNothing) {
  Party({&killer, &helper, &watcher});
  watcher.transform().SetPosition({27, 0});  // 25 units from the monster
  MonsterModule& monster = Spawn({2, 0});
  const int64_t helperBefore = Experience(helper), watcherBefore = Experience(watcher);
  Kill(monster, killer);
  Kill(monster, killer);  // the dead pay once
  // 60 again means the experience was split between two, so the distant watcher neither gets a
  // share nor makes the others' smaller. It also shows that the second kill paid nothing.
  EXPECT_EQ(Experience(helper) - helperBefore, 60);
  EXPECT_EQ(Experience(watcher), watcherBefore);
  EXPECT_EQ(GroundItems().size(), 1u);

  // The killer far away shares nothing, and nobody else does when nobody qualifies.
  killer.transform().SetPosition({40, 0});
  // Takes the helper out of the sharing in every member's view. With the watcher 25 units away and
  // the killer now 38, nobody qualifies.
  for (auto* p : {&killer, &helper, &watcher})
    p->GetComponent<testing_support::TestParty>()->invalid = {&helper};
  MonsterModule& second = Spawn({2, 0});
  // Measured anew, since the first kill has already paid both of them.
  const int64_t killerBefore = Experience(killer), helperBefore2 = Experience(helper);
  Kill(second, killer);
  EXPECT_EQ(Experience(killer), killerBefore);
  EXPECT_EQ(Experience(helper), helperBefore2);
  // Still the one kill from before: a killer too far away to share gets no credit for the second
  // monster either.
  EXPECT_EQ(killer.GetComponent<testing_support::TestKills>()->kills.size(), 1u);
}

}  // namespace
