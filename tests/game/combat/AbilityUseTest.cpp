/*
 * Checks how the server decides on ability uses and how the owner's client follows: cooldowns,
 * refusals, class changes, targeting, request rate and auto attack. The fixture defines five
 * abilities, starts two clients and places two players, each with a monster beside it. Most tests
 * send the bare command through Ask or Use, so that the server alone decides; the last two call
 * the client's UseAbility to cover its own behaviour. Results show only after frames have run,
 * because requests and state travel between the engines. The frame counts fit a step of about 0.02
 * s.
 */
#include <gtest/gtest.h>

#include "engine/net/RemoteCallSites.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/core/PlayerMovementModule.h"
#include "tests/game/combat/AbilityTestWorld.h"
#include "tests/game/combat/TestCreature.h"

using game::AbilityIdentifier;
using game::AbilityState;
using game::PlayerAbilityModule;
using testing_support::TestCreature;

namespace {

// The caster at the origin (client 0) fighting a monster next to it; another player (client 1)
// with a monster of its own farther east.
struct Uses : ::testing::Test, testing_support::AbilityTestWorld {
  // These initializers run after the world base is built, which sets the class pointer Define
  // needs, and before the constructor body calls Start. The references let a test change a
  // definition while the world is running.
  game::PlayerDirectAttack& punch = Define<game::PlayerDirectAttack>(AbilityIdentifier::Punch);
  game::PlayerDirectAttack& cut = Define<game::PlayerDirectAttack>(AbilityIdentifier::MegaCut);
  game::PlayerDirectAttack& spark = Define<game::PlayerDirectAttack>(AbilityIdentifier::FireDrop);
  game::PlayerSelfHealing& heal = Define<game::PlayerSelfHealing>(AbilityIdentifier::SelfHeal);
  game::PlayerAreaAttack& burst = Define<game::PlayerAreaAttack>(AbilityIdentifier::ArcaneBurst);
  engine::GameObject* caster = nullptr;
  engine::GameObject* other = nullptr;
  TestCreature* monster = nullptr;
  TestCreature* otherMonster = nullptr;

  Uses() {
    // The body settles the definitions and classes first, then starts the engines, joins the
    // players and places the monsters.
    punch.DefaultAttack = true;
    punch.Cooldown = 1;
    cut.Cooldown = 6;
    cut.RequiredMana = 20;
    spark.RequiredMana = 1;  // no cooldown: one use per frame at most
    heal.Cooldown = 5;
    heal.Power = 10;
    burst.Cooldown = 4;
    burst.area = {.areaEffectId = game::EffectIdentifier::ArcaneBurst,
                  .areaEffectAmount = 1,
                  .areaEffectTarget = game::AreaEffectTarget::Target};
    game::PlayerClass healer;
    healer.PlayerClassId = game::PlayerClassIdentifier::Healer;
    healer.Abilities = {AbilityIdentifier::SelfHeal};
    // The second class of the four reserved, so the pointer to Fighter still holds after this
    // push.
    content->playerClassDatabase.Classes.push_back(healer);
    Start(2);
    caster = &Join(0, {0, 0});
    other = &Join(1, {20, 0});
    monster = &TestCreature::Place(world.server.engine, {1, 0}, "Meadow");
    otherMonster = &TestCreature::Place(world.server.engine, {21, 0}, "Meadow");
    // About 1.2 s of play, after which the creatures nearby are known to the detectors.
    world.Frames(60);  // the detectors' first look
  }
  PlayerAbilityModule& abilities() { return Of<PlayerAbilityModule>(*caster); }
  // Sets the target on the server only; tests that go through the client's UseAbility set the
  // client's copy as well.
  void Aim(engine::GameObject* at) {
    Of<game::PlayerCombatModule>(*caster).MainTarget = at;
  }
  // The owner's client asks for a use, as a client without any checks of its own would.
  void Ask(int client, engine::GameObject& by, AbilityIdentifier id) {
    Seen<PlayerAbilityModule>(client, by).Cmd<&PlayerAbilityModule::CmdUseAbility>(id);
  }
  // The three frames carry the request to the server and the outcome back. They also count towards
  // running cooldowns, about 0.06 s for each call.
  void Use(AbilityIdentifier id) {
    Ask(0, *caster, id);
    world.Frames(3);
  }
};

TEST_F(Uses, AUseStartsTheCooldownOnBothSidesAndTheAbilityIsReadyWhenItEnds) {
  Aim(&monster->gameObject());
  auto& stats = Of<game::PlayerStatsModule>(*caster);
  Use(AbilityIdentifier::MegaCut);
  EXPECT_EQ(monster->hits, 1);
  // 100 mana from Join less the 20 the ability requires.
  EXPECT_EQ(stats.Mana.Value(), 80);
  EXPECT_EQ(abilities().StateOf(AbilityIdentifier::MegaCut), AbilityState::Cooldown);
  auto& mine = Seen<PlayerAbilityModule>(0, *caster);
  EXPECT_EQ(mine.StateOf(AbilityIdentifier::MegaCut), AbilityState::Cooldown);
  // The client's figure starts near the full 6 s; three frames take off at most about 0.06 s,
  // which leaves roughly 5.94.
  EXPECT_GT(mine.PlayerAbilities.at(AbilityIdentifier::MegaCut).CooldownTime, 5.9f);

  // A refused use must cost nothing, so both the hits and the mana have to stay as they were.
  Use(AbilityIdentifier::MegaCut);
  EXPECT_EQ(monster->hits, 1) << "cooling down";
  EXPECT_EQ(stats.Mana.Value(), 80);
  // The two uses and this wait make 3 + 3 + 290 = 296 frames, about 5.92 s and just short of the
  // end. The next ten bring it to about 6.12 s.
  world.Frames(290);  // 6 s from the use, less the frames of the requests
  EXPECT_EQ(abilities().StateOf(AbilityIdentifier::MegaCut), AbilityState::Cooldown);
  world.Frames(10);
  EXPECT_EQ(abilities().StateOf(AbilityIdentifier::MegaCut), AbilityState::Ready);
  EXPECT_FLOAT_EQ(mine.PlayerAbilities.at(AbilityIdentifier::MegaCut).CooldownTime, 0);
  Use(AbilityIdentifier::MegaCut);
  EXPECT_EQ(monster->hits, 2);
}

// Known on the server without a state yet, between the ids that have one and after them: each
// counts as cooling down, alongside a real cooldown, and comes to Ready when its time is out.
TEST_F(Uses, AnAbilityKnownWithoutAStateCoolsDownLikeOneInCooldown) {
  Aim(&monster->gameObject());
  Use(AbilityIdentifier::MegaCut);
  // Only the ability map is written, not the state list. Both entries borrow the definition of
  // cut, so it is the map key that tells them apart.
  for (AbilityIdentifier id : {AbilityIdentifier::Slash, AbilityIdentifier::StarFall})
    abilities().PlayerAbilities[id] = {&cut, 0.5f};
  // 20 frames take about 0.4 s off the 0.5 s, leaving 0.1. Counting down must not create a state
  // on the way; it appears when the time is out, within the ten frames after this check.
  world.Frames(20);
  for (AbilityIdentifier id : {AbilityIdentifier::Slash, AbilityIdentifier::StarFall}) {
    EXPECT_FALSE(abilities().AbilityStates.Contains(id));
    EXPECT_LT(abilities().PlayerAbilities.at(id).CooldownTime, 0.15f);
  }
  world.Frames(10);
  for (AbilityIdentifier id : {AbilityIdentifier::Slash, AbilityIdentifier::StarFall})
    EXPECT_EQ(abilities().StateOf(id), AbilityState::Ready);
  // Some 33 frames after its use, about 0.7 s of its 6 s have passed, so the shorter cooldowns
  // ending beside it must not have released it.
  EXPECT_EQ(abilities().StateOf(AbilityIdentifier::MegaCut), AbilityState::Cooldown);
  EXPECT_EQ(abilities().StateOf(AbilityIdentifier::Punch), AbilityState::Ready);
}

TEST_F(Uses, NothingHappensWhileMovementIsStoppedOrParalysedOrForAnUnknownAbility) {
  Aim(&monster->gameObject());
  // Each obstacle is lifted before the next is set, so that each use is refused for one reason
  // only.
  Of<game::PlayerMovementModule>(*caster).IsMovementStopped = true;
  Use(AbilityIdentifier::MegaCut);
  Of<game::PlayerMovementModule>(*caster).IsMovementStopped = false;
  Of<game::ConditionModule>(*caster).Paralyzed = true;
  Use(AbilityIdentifier::MegaCut);
  Of<game::ConditionModule>(*caster).Paralyzed = false;
  // StarFall is a named identifier that was not given to the class; the next line sends a bare
  // number cast to the type, as a client could.
  Use(AbilityIdentifier::StarFall);
  Use(static_cast<AbilityIdentifier>(777));
  EXPECT_EQ(monster->hits, 0);
  // Full mana and a Ready state show that the refusal came before anything was charged or started.
  EXPECT_EQ(Of<game::PlayerStatsModule>(*caster).Mana.Value(), 100);
  EXPECT_EQ(abilities().StateOf(AbilityIdentifier::MegaCut), AbilityState::Ready);
}

TEST_F(Uses, AClassChangeReplacesTheAbilitiesAllReady) {
  Aim(&monster->gameObject());
  Use(AbilityIdentifier::MegaCut);
  ASSERT_EQ(abilities().StateOf(AbilityIdentifier::MegaCut), AbilityState::Cooldown);
  auto& player = Of<game::PlayerModule>(*caster);
  player.SetPlayerClass(game::PlayerClassIdentifier::Healer);
  // Gives the client time to receive the new class, since the loop below holds its copy to the
  // same result as the server's.
  world.Frames(10);
  for (const PlayerAbilityModule* side : {&abilities(), &Seen<PlayerAbilityModule>(0, *caster)}) {
    ASSERT_EQ(side->PlayerAbilities.size(), 1u);
    EXPECT_TRUE(side->PlayerAbilities.contains(AbilityIdentifier::SelfHeal));
    EXPECT_EQ(side->StateOf(AbilityIdentifier::SelfHeal), AbilityState::Ready);
  }
  Use(AbilityIdentifier::MegaCut);
  EXPECT_EQ(monster->hits, 1) << "no longer known";

  player.SetPlayerClass(game::PlayerClassIdentifier::Fighter);
  world.Frames(10);
  // Only about 26 frames, or 0.5 s, have passed since the use, far less than the 6 s cooldown.
  // Ready can therefore only come from the rebuilt ability list.
  EXPECT_EQ(abilities().StateOf(AbilityIdentifier::MegaCut), AbilityState::Ready)
      << "the cooldown went with the old class";
  // The five abilities defined by the fixture, back on the client too.
  EXPECT_EQ(Seen<PlayerAbilityModule>(0, *caster).PlayerAbilities.size(), 5u);
}

TEST_F(Uses, ASelfHealingIgnoresTheMainTarget) {
  Aim(&monster->gameObject());
  auto& stats = Of<game::PlayerStatsModule>(*caster);
  // Lowered from the 150 set by Join, so that the healing has room to show.
  stats.Health = 100;
  Use(AbilityIdentifier::SelfHeal);
  EXPECT_GT(stats.Health.Value(), 100);
  EXPECT_EQ(monster->hits, 0);
}

TEST_F(Uses, AnAreaAttackWithoutTargetNeedsACreatureCloseButActivatesWithNone) {
  // No target is set before this use, so the main target is empty and the monster at distance 1 is
  // what lets the use through.
  Use(AbilityIdentifier::ArcaneBurst);
  EXPECT_EQ(monster->hits, 1) << "validated against the closest monster";
  EXPECT_TRUE(played[0]->effects.empty()) << "the area effect at the target: there is none";

  monster->gameObject().transform().SetPosition(engine::Vector3(30, 30, 0));
  // 220 frames are about 4.4 s, longer than the 4 s cooldown, so the second use cannot be refused
  // for cooling down.
  world.Frames(220);  // the cooldown ends and the detector loses the monster
  Use(AbilityIdentifier::ArcaneBurst);
  EXPECT_EQ(monster->hits, 1);
  // Ready together with an unchanged hit count shows that the use was refused, not that it went
  // off and missed.
  EXPECT_EQ(abilities().StateOf(AbilityIdentifier::ArcaneBurst), AbilityState::Ready);
}

TEST_F(Uses, AClientFloodingUsesIsHeldToItsRateWithoutTouchingOthers) {
  Aim(&monster->gameObject());
  Of<game::PlayerCombatModule>(*other).MainTarget = &otherMonster->gameObject();
  // Each use of this ability costs 1 mana and has no cooldown, so the mana spent counts the uses
  // the server accepted.
  auto& floodingMana = Of<game::PlayerStatsModule>(*caster).Mana;
  auto& otherMana = Of<game::PlayerStatsModule>(*other).Mana;
  // The caster sends 250 requests in 25 frames. The other player asks in frames 0, 5, 10, 15 and
  // 20, and all five must be served.
  for (int frame = 0; frame < 25; ++frame) {
    for (int i = 0; i < 10; ++i) Ask(0, *caster, AbilityIdentifier::FireDrop);
    if (frame % 5 == 0) Ask(1, *other, AbilityIdentifier::FireDrop);
    world.Frame();
  }
  world.Frames(5);
  const int32_t flooded = 100 - floodingMana.Value();
  EXPECT_GE(flooded, 1);
  EXPECT_LE(flooded, 8) << "a use per frame without the limit: 25";
  EXPECT_EQ(100 - otherMana.Value(), 5);
  // Excess requests are dropped without closing the connection.
  EXPECT_TRUE(clients[0]->net.isConnected());
}

TEST_F(Uses, AutoAttackRepeatsTheDefaultAttackAndStopsWhenTheManaRunsShort) {
  // The target in this test is another player, so PvP is switched on and given a few frames to
  // reach the client.
  Of<game::PlayerPvPModule>(*caster).PvPEnabled = true;
  world.Frames(3);
  auto& mine = Seen<PlayerAbilityModule>(0, *caster);
  // Target and position are set on both sides by hand, because the client acts on its own copies
  // and the server on the originals. At x = 2 the victim is inside the reach of 3 that Define
  // gives.
  Seen<game::PlayerCombatModule>(0, *caster).MainTarget =
      &Seen<game::PlayerModule>(0, *other).gameObject();
  other->transform().SetPosition(engine::Vector3(2, 0, 0));
  Seen<game::PlayerModule>(0, *other).transform().SetPosition(engine::Vector3(2, 0, 0));
  Aim(other);
  world.Frames(5);
  {
    // UseAbility is called directly and not from a frame, so the client's engine has to be made
    // current for the call.
    engine::Engine::Scope scope(clients[0]->engine());
    mine.UseAbility(AbilityIdentifier::Punch);
  }
  world.Frames(3);
  EXPECT_TRUE(abilities().AutoAttackEnabled.Value());
  EXPECT_EQ(abilities().StateOf(AbilityIdentifier::Punch), AbilityState::Cooldown);
  auto& victim = Of<game::PlayerStatsModule>(*other);
  const int32_t afterFirst = victim.Health.Value();
  EXPECT_LT(afterFirst, 150);
  // About 1.2 s, longer than the 1 s cooldown of the punch, and no request is sent by the test in
  // that time.
  world.Frames(60);  // ready again: the client asks by itself
  EXPECT_LT(victim.Health.Value(), afterFirst);

  // Raises the cost in the running world: with 5 mana against 10 required, the next repeat cannot
  // be paid for and auto attack switches itself off.
  punch.RequiredMana = 10;
  Of<game::PlayerStatsModule>(*caster).Mana = 5;
  world.Frames(60);
  EXPECT_FALSE(abilities().AutoAttackEnabled.Value());
}

TEST_F(Uses, TheClientAsksOncePerPressUntilTheServerAnswersOrALittleWhilePasses) {
  Of<game::PlayerPvPModule>(*caster).PvPEnabled = true;
  other->transform().SetPosition(engine::Vector3(2, 0, 0));
  Seen<game::PlayerModule>(0, *other).transform().SetPosition(engine::Vector3(2, 0, 0));
  world.Frames(5);
  Seen<game::PlayerCombatModule>(0, *caster).MainTarget =
      &Seen<game::PlayerModule>(0, *other).gameObject();
  Aim(other);
  auto& mine = Seen<PlayerAbilityModule>(0, *caster);
  // Goes through the client's own checks, unlike Ask, since what the client chooses to send is the
  // subject here.
  const auto press = [&] {
    engine::Engine::Scope scope(clients[0]->engine());
    mine.UseAbility(AbilityIdentifier::FireDrop);
  };
  auto& mana = Of<game::PlayerStatsModule>(*caster).Mana;
  press();
  world.Frame();
  press();  // the answer has not come: the use is ready again on the server, not asked twice
  world.Frames(5);
  // One use was paid for, 100 to 99. The ability has no cooldown, so a second request would have
  // been charged too.
  EXPECT_EQ(mana.Value(), 99);
  // Some 30 frames, about 0.6 s, now separate the third press from the first, enough for the
  // client to ask again.
  world.Frames(25);
  press();
  world.Frames(5);
  EXPECT_EQ(mana.Value(), 98);
}

}  // namespace
