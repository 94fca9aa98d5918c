/*
 * Checks what each kind of ability does once used: area attacks, area healing, direct attacks,
 * boosts, light, item creation and resurrection. The fixture defines the abilities and a
 * condition, starts a server with four clients, joins four players and places a monster; tests
 * then move these to the edges of an ability's range. Most tests call ActivateOnServer directly,
 * while one sends the command from the owner's client. Delayed effects are checked by running a
 * counted number of frames, at 0.02 s each.
 */
#include <gtest/gtest.h>

#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "engine/net/RemoteCallSites.h"
#include "game/core/definitions/Condition.h"
#include "tests/game/combat/AbilityTestWorld.h"
#include "tests/game/combat/TestCreature.h"

using game::AbilityIdentifier;
using testing_support::TestCreature;

namespace {

// The caster at the origin (client 0) and three more players (clients 1 to 3) placed by each
// test; client 3 also watches from afar.
struct Kinds : ::testing::Test, testing_support::AbilityTestWorld {
  game::PlayerAreaAttack& burst = Define<game::PlayerAreaAttack>(AbilityIdentifier::ArcaneBurst);
  game::PlayerTargetAreaAttack& pillar =
      Define<game::PlayerTargetAreaAttack>(AbilityIdentifier::FirePillar);
  game::PlayerAreaHealing& groupHeal =
      Define<game::PlayerAreaHealing>(AbilityIdentifier::GroupHeal);
  game::PlayerDirectAttack& cut = Define<game::PlayerDirectAttack>(AbilityIdentifier::MegaCut);
  game::PlayerSelfBoost& boost = Define<game::PlayerSelfBoost>(AbilityIdentifier::BoostHealth);
  game::PlayerLight& light = Define<game::PlayerLight>(AbilityIdentifier::Light);
  game::PlayerItemCreation& arrows =
      Define<game::PlayerItemCreation>(AbilityIdentifier::CreateSimpleArrow);
  game::PlayerResurrection& raise =
      Define<game::PlayerResurrection>(AbilityIdentifier::Resurrection);
  engine::GameObject* caster = nullptr;
  std::vector<engine::GameObject*> players;
  TestCreature* monster = nullptr;

  Kinds() {
    // The condition has to be in the database before Start, and the database takes over its
    // ownership.
    auto regen = std::make_unique<game::Condition>();
    regen->ConditionId = game::ConditionIdentifier::Regen;
    regen->IntervalDuration = 1;
    regen->ConditionDuration = 10;
    content->conditionDatabase.Conditions.push_back(std::move(regen));
    boost.Conditions = {game::ConditionIdentifier::Regen};
    pillar.AreaRange = 2;
    pillar.Reach = 8;
    Start(4);
    caster = &Join(0, {0, 0});
    // The list leaves out the caster, so players[0] belongs to client 1 and players[2] to client
    // 3. They start at x 2, 4 and 6.
    for (int i = 1; i <= 3; ++i) players.push_back(&Join(i, {2.0f * static_cast<float>(i), 0}));
    monster = &TestCreature::Place(world.server.engine, {0, 1}, "Meadow");
    Of<game::PlayerPvPModule>(*caster).PvPEnabled = true;
    world.Frames(60);  // the detectors' first look
  }
  // Moves the server's object; a client's copy does not follow until frames have run.
  void Place(engine::GameObject& object, engine::Vector2 at) {
    object.transform().SetPosition(engine::Vector3(at.x, at.y, 0));
  }
  int32_t Health(engine::GameObject& p) { return Of<game::PlayerStatsModule>(p).Health.Value(); }
};

TEST_F(Kinds, AnAreaAttackHitsThePlayersInReachAndNeitherTheFarOneNorMonsters) {
  Place(*players[0], {2, 0});
  Place(*players[1], {0, -3});  // exactly at Reach
  Place(*players[2], {3.1f, 0});
  world.Frames(10);
  // Through the use road, as the owner's client asks; no main target is needed.
  Seen<game::PlayerAbilityModule>(0, *caster).Cmd<&game::PlayerAbilityModule::CmdUseAbility>(
      AbilityIdentifier::ArcaneBurst);
  world.Frames(5);
  EXPECT_LT(Health(*players[0]), 150);
  EXPECT_LT(Health(*players[1]), 150);
  EXPECT_EQ(Health(*players[2]), 150);
  EXPECT_EQ(monster->hits, 0) << "PvP on: players only";
  // Read from client 3's own copy, so the new health must have travelled from the server to a
  // player who took no part.
  const int32_t seen = Seen<game::PlayerStatsModule>(3, *players[0]).Health.Value();
  EXPECT_EQ(seen, Health(*players[0])) << "a watcher sees the fall";

  // The same attack with the switch off now hits the monster and spares the players, so PvP swaps
  // the targets and does not add to them.
  Of<game::PlayerPvPModule>(*caster).PvPEnabled = false;
  const int32_t before = Health(*players[0]);
  burst.ActivateOnServer(caster, nullptr);
  EXPECT_EQ(monster->hits, 1) << "PvP off: monsters only";
  EXPECT_EQ(Health(*players[0]), before);
}

// The area is measured from the monster, though the monster itself is spared. At 6, 2 a player is
// exactly 2 away and is hit; at 4, 0.5 the distance is about 2.06 and misses.
TEST_F(Kinds, ATargetAreaAttackOnAMonsterWithPvPOnHitsOnlyThePlayersAroundIt) {
  Place(monster->gameObject(), {6, 0});
  Place(*players[0], {6, 2});     // AreaRange from the monster
  Place(*players[1], {4, 0.5f});  // farther than 2
  Place(*players[2], {7, 0});
  world.Frames(10);
  pillar.ActivateOnServer(caster, &monster->gameObject());
  EXPECT_EQ(monster->hits, 0);
  EXPECT_LT(Health(*players[0]), 150);
  EXPECT_EQ(Health(*players[1]), 150);
  EXPECT_LT(Health(*players[2]), 150);
}

TEST_F(Kinds, AreaHealingHealsEachPartyMemberInReachWithItsOwnRoll) {
  groupHeal.Power = 50;
  groupHeal.RequiredLevel = 8;
  std::vector<engine::GameObject*> party = {caster, players[0], players[2]};
  for (engine::GameObject* member : party) {
    auto& n = Of<testing_support::AbilityNeighbours>(*member);
    n.partyId = 4;
    n.members = party;
    // Lowered from the starting 150 so that healing has room to show.
    Of<game::PlayerStatsModule>(*member).Health = 100;
  }
  Place(*players[0], {0, 2});
  Place(*players[2], {4, 0});  // beyond Reach
  Of<game::PlayerStatsModule>(*players[1]).Health = 100;  // near but no member
  // The caster is passed as the target and is healed along with the member in reach.
  groupHeal.ActivateOnServer(caster, caster);
  EXPECT_GT(Health(*caster), 100);
  EXPECT_GT(Health(*players[0]), 100);
  EXPECT_EQ(Health(*players[2]), 100);
  EXPECT_EQ(Health(*players[1]), 100);
}

TEST_F(Kinds, ImpactTextsSplitTheDamageAsEachKindCounts) {
  world.Frames(3);
  engine::GameObject& seen = Seen<game::PlayerModule>(0, *players[0]).gameObject();
  auto texts = [&](const game::PlayerAbility& ability, int32_t damage) {
    // Cleared first, so each result holds the texts of one call alone.
    played[0]->texts.clear();
    {
      engine::Engine::Scope scope(clients[0]->engine());
      ability.PlayImpactEffectsOnClient(nullptr, &seen, damage, false, false);
    }
    // The split texts come 0.1 s apart, and 0.6 s is enough for all three.
    world.Frames(30);
    return played[0]->texts;
  };
  using Texts = std::vector<std::string>;
  burst.damageImpactAmount = 1;
  EXPECT_EQ(texts(burst, 10), (Texts{"10"}));
  burst.damageImpactAmount = 3;
  // A third of 10 shows as 3 in the area attack but as 4 in the direct attack, whose texts then
  // add up to 12. With a damage of 2 the direct attack shows 1 twice and then 0.
  EXPECT_EQ(texts(burst, 10), (Texts{"3", "3", "3"}));
  cut.damageImpactAmount = 3;
  EXPECT_EQ(texts(cut, 10), (Texts{"4", "4", "4"}));
  EXPECT_EQ(texts(cut, 2), (Texts{"1", "1", "0"}));

  played[0]->texts.clear();
  {
    engine::Engine::Scope scope(clients[0]->engine());
    cut.PlayImpactEffectsOnClient(nullptr, &seen, 10, false, false);
  }
  world.Frames(4);  // 0.08 s: the second text waits for 0.1 s
  EXPECT_EQ(played[0]->texts.size(), 1u);
}

TEST_F(Kinds, TheSelfKindsActOnTheCasterAfterTheirGameTimeDelay) {
  auto& conditions = Of<game::ConditionModule>(*caster);
  boost.delay = 0.5f;
  // Another player is passed as the target to show that the boost ignores it and lands on the
  // caster.
  boost.ActivateOnServer(caster, players[0]);
  world.Frames(20);  // 0.4 s
  EXPECT_FALSE(conditions.conditionStates.Contains(game::ConditionIdentifier::Regen));
  // Brings the total to 0.52 s, past the delay of 0.5 s.
  world.Frames(6);
  EXPECT_TRUE(conditions.conditionStates.Contains(game::ConditionIdentifier::Regen));
  EXPECT_FALSE(Of<game::ConditionModule>(*players[0]).conditionStates.Contains(
      game::ConditionIdentifier::Regen));

  auto& near = Of<testing_support::AbilityNeighbours>(*caster);
  // The fraction is cut off: 2.9 becomes 2, where rounding would give 3.
  light.lightDuration = 2.9f;
  light.ActivateOnServer(caster, nullptr);
  EXPECT_EQ(near.lightMinutes, 2);
  arrows.itemId = game::ItemIdentifier::SimpleArrow;
  arrows.itemQuantity = 20;
  arrows.ActivateOnServer(caster, nullptr);
  // An assert and not an expectation, because the next line reads the first element.
  ASSERT_EQ(near.added.size(), 1u);
  EXPECT_EQ(near.added[0], std::make_pair(game::ItemIdentifier::SimpleArrow, 20));
}

TEST_F(Kinds, AResurrectionRaisesTheDeadButNotOneThatCameBackMeanwhile) {
  raise.resurrectionDelay = 1;
  raise.resurrectionEffectId = game::EffectIdentifier::Resurrection;
  auto& dead = Of<game::PlayerStatsModule>(*players[0]);
  dead.Alive = false;
  dead.Health = 0;
  raise.ActivateOnServer(caster, players[0]);
  world.Frames(5);
  EXPECT_FALSE(dead.Alive.Value());
  EXPECT_EQ(played[3]->effects.back(), "Resurrection") << "the impact shows before the wait";
  // With the 5 frames before, 1.1 s have passed, just over the delay of 1 s.
  world.Frames(50);
  EXPECT_TRUE(dead.Alive.Value());
  EXPECT_EQ(dead.Health.Value(), dead.MaxHealth());

  dead.Alive = false;
  raise.ActivateOnServer(caster, players[0]);
  dead.RevivePlayer(nullptr);  // e.g. a respawn during the wait
  // A value that a late resurrection would overwrite with full health. If 40 is still there after
  // the delay, the pending raise has left the living player alone.
  dead.Health = 40;
  world.Frames(60);
  EXPECT_EQ(dead.Health.Value(), 40) << "raised again to full health";
}

}  // namespace
