/*
 * Spawns monsters on a server and checks how one joined client shows them: size, health bar,
 * facing, walking and death. The tests change the server's monster, run frames so that the change
 * reaches the client, and then look up the client's copy of the same object. The walking-stop test
 * instead sets the copy's movement flag directly and runs the client alone. Frames last 0.02 s
 * unless a test says otherwise, so frame counts stand for game time.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "game/creatures/MonsterAIModule.h"
#include "game/creatures/MonsterCombatModule.h"
#include "game/creatures/MonsterMovementModule.h"
#include "game/creatures/MonsterPresentationModule.h"
#include "game/creatures/MonsterSkinModule.h"
#include "tests/game/creatures/MonsterTestWorld.h"

using game::MonsterIdentifier;
using game::MonsterModule;
using game::MonsterSkinModule;
using testing_support::JoinedWorld;

namespace {

struct MonsterLook : ::testing::Test, testing_support::MonsterWorld {
  // Joined after the MonsterWorld base is built, which is what makes killerClient usable in this
  // initialiser.
  engine::GameObject& player = Join(killerClient, {0, 0});

  // Returns a reference into the loaded content, so a test can alter the definition before it
  // spawns from it.
  game::Monster& Goblin() {
    for (game::Monster& monster : content->monsterDatabase.Monsters)
      if (monster.MonsterId == MonsterIdentifier::Goblin) return monster;
    throw std::logic_error("no goblin");
  }
  // Goes from the server's monster to the client's copy and then to the skin among its children.
  // The result is null while the client has no copy, which the tests also use to tell whether the
  // monster is in sight.
  MonsterSkinModule* SkinSeen(MonsterModule& monster) {
    auto* copy = JoinedWorld::Seen<MonsterModule>(killerClient, monster.gameObject());
    return copy ? copy->gameObject().GetComponentInChildren<MonsterSkinModule>() : nullptr;
  }
};

TEST_F(MonsterLook, AChampionIsLargerByItsModifierAndItsBarFollowsItsHealth) {
  // A chance of 100 makes the champion certain, and a modifier of 50 scales the skin by 1 + 50 /
  // 100 = 1.5.
  Goblin().ChampionVariantChance = 100;
  Goblin().ChampionModifier = 50;
  MonsterModule& monster = Spawn({2, 0}, MonsterIdentifier::Goblin);
  MonsterSkinModule* skin = SkinSeen(monster);
  ASSERT_NE(skin, nullptr);
  EXPECT_FLOAT_EQ(skin->transform().localScale().x, 1.5f);
  EXPECT_FLOAT_EQ(skin->transform().localScale().y, 1.5f);

  {
    engine::Engine::Scope scope(world.server.engine);
    monster.SubtractFromHealth(monster.MaxHealth() / 2, nullptr);
  }
  world.Frames(30);
  auto* look = JoinedWorld::Seen<game::MonsterPresentationModule>(killerClient, monster.gameObject());
  ASSERT_NE(look, nullptr);
  // Compared with the server's own percentage rather than 0.5, since halving an odd maximum does
  // not leave exactly half.
  EXPECT_NEAR(look->healthBar, monster.HealthPercent(), 1e-3f);
  EXPECT_TRUE(look->hudShown);
  EXPECT_EQ(look->titleText.empty(), false);
}

TEST_F(MonsterLook, AMonsterFirstSeenDeadLiesAtItsLastDeathFrameFacingDown) {
  MonsterModule& monster = Spawn({200, 0});  // out of sight
  ASSERT_EQ(JoinedWorld::Seen<MonsterModule>(killerClient, monster.gameObject()), nullptr);
  {
    engine::Engine::Scope scope(world.server.engine);
    // The default monster is the rat with 20 health, so this kills it before the client has ever
    // had a copy.
    monster.SubtractFromHealth(1000, nullptr);
  }
  // Two units from the body, which brings it into sight.
  player.transform().SetPosition({198, 0});
  ASSERT_TRUE(world.RunUntil([&] { return SkinSeen(monster) != nullptr; }));
  world.Frames(5);
  MonsterSkinModule* skin = SkinSeen(monster);
  EXPECT_EQ(skin->direction, game::Direction::Bottom);
  EXPECT_EQ(skin->Frame, skin->death[static_cast<int>(game::Direction::Bottom)].back());
  auto* look = JoinedWorld::Seen<game::MonsterPresentationModule>(killerClient, monster.gameObject());
  EXPECT_FALSE(look->hudShown);
  EXPECT_FALSE(look->minimapPointShown);
}

// The server walks the monster; a client's copy follows it there and takes its walking direction
// and moving flag from the copy's own moves.
TEST_F(MonsterLook, AMonstersCopyWalksWhereTheServerWalksItAndFacesItsWay) {
  MonsterModule& monster = Spawn({2, 0});
  // Otherwise the AI could change the velocity that the test sets.
  monster.GetComponent<game::MonsterAIModule>()->SetEnabled(false);  // steered by hand below
  auto& body = *monster.GetComponent<engine::physics::Rigidbody2D>();
  auto* copy = JoinedWorld::Seen<game::MonsterMovementModule>(killerClient, monster.gameObject());
  ASSERT_NE(copy, nullptr);
  body.SetVelocity({0, 2});
  // 50 frames are one second, about two units at this speed; the check for more than 1.5 below
  // leaves a margin.
  world.Frames(50);
  EXPECT_TRUE(copy->IsMoving);
  EXPECT_EQ(copy->Direction, game::Direction::Top);
  body.SetVelocity({0, 0});
  // Time for the copy to catch up and notice the stop before the positions are compared.
  world.Frames(30);
  EXPECT_FALSE(copy->IsMoving);
  const engine::Vector2 there = monster.transform().position();
  EXPECT_GT(there.y, 1.5f);
  EXPECT_NEAR(copy->transform().position().x, there.x, 1e-3f);
  EXPECT_NEAR(copy->transform().position().y, there.y, 1e-3f);
}

TEST_F(MonsterLook, ABriefStopKeepsTheWalkAndADeathPlaysToItsEnd) {
  MonsterModule& monster = Spawn({2, 0});
  MonsterSkinModule* skin = SkinSeen(monster);
  ASSERT_NE(skin, nullptr);
  auto* movement = skin->gameObject().parent()->GetComponent<game::MonsterMovementModule>();
  // Reads the direction on every call, so the frame is looked up in the row the skin is using at
  // that moment.
  auto isWalkFrame = [&] {
    const auto& frames = skin->walk[static_cast<int>(skin->direction)];
    return std::find(frames.begin(), frames.end(), skin->Frame) != frames.end();
  };
  // The copy's movement flag is what the driver reads; the test sets it as the client would.
  movement->SetEnabled(false);
  movement->IsMoving = true;
  killerClient.host.Frame(0.02);
  killerClient.host.Frame(0.02);
  EXPECT_TRUE(isWalkFrame());
  movement->IsMoving = false;
  killerClient.host.Frame(0.02);
  killerClient.host.Frame(0.02);
  EXPECT_TRUE(isWalkFrame());  // 0.04 s still
  // Two more frames make 0.08 s of standing still, by which time the walk must have ended; at 0.04
  // s it still had to show.
  killerClient.host.Frame(0.02);
  killerClient.host.Frame(0.02);
  EXPECT_FALSE(isWalkFrame());

  {
    engine::Engine::Scope scope(world.server.engine);
    monster.SubtractFromHealth(1000, nullptr);
  }
  // Two seconds let the death animation run out; the skin must then stay on its last frame instead
  // of starting over.
  world.Frames(100);
  const auto& death = skin->death[static_cast<int>(skin->direction)];
  EXPECT_EQ(skin->Frame, death.back());
  EXPECT_EQ(skin->SortingOrder, 5);
}

}  // namespace
