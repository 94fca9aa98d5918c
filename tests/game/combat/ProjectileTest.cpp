/*
 * Shoots arrows in a world of one server and three clients and checks whom they hit, what
 * ammunition they cost and what a watcher is shown. The fixture defines the ability, starts the
 * world and joins the players; a test then adjusts the shot, calls Shoot to send the command from
 * the archer's client, and calls Fly to run the frames in which the command arrives and the arrow
 * travels. Hits are read from the server's objects. A second shot in the same test needs about 60
 * frames first, or the cooldown is still running.
 */
#include <gtest/gtest.h>

#include "engine/net/RemoteCallSites.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/combat/ProjectileModule.h"
#include "game/core/definitions/Projectile.h"
#include "tests/game/combat/AbilityTestWorld.h"
#include "tests/game/combat/TestCreature.h"

using game::AbilityIdentifier;
using game::PlayerAbilityModule;
using testing_support::TestCreature;

namespace {

// The archer at the origin (client 0), a player to the east (client 1) and a watcher (client 2).
struct Shots : ::testing::Test, testing_support::AbilityTestWorld {
  // The tests change this definition in place after the world has started, and the shots that
  // follow use the changed values.
  game::PlayerShootProjectile& shot =
      Define<game::PlayerShootProjectile>(AbilityIdentifier::ShootArrow);
  engine::GameObject* archer = nullptr;
  engine::GameObject* victim = nullptr;
  engine::GameObject* watcher = nullptr;

  // Content and the projectile template go in before Start, which makes the clients 0 to 2 that
  // Join uses. The spawner is created on the server before the first player joins.
  Shots() {
    content->projectileDatabase.Projectiles.push_back(
        {.ProjectileId = game::ProjectileIdentifier::WoodenArrow, .Speed = 10});
    shot.projectileId = game::ProjectileIdentifier::WoodenArrow;
    // The targets stand 4 to 5 units from the archer, well inside this reach.
    shot.Reach = 8;
    shot.ammoQuantity = 1;
    shot.damageImpactAmount = 1;
    shot.damageEffectId = game::EffectIdentifier::PunchHit;
    world.AddTemplate(game::MakeProjectileTemplate());
    Start(3);
    {
      engine::Engine::Scope scope(world.server.engine);
      world.server.engine.CreateObject("Spawner").AddComponent<game::ProjectileSpawnerModule>();
    }
    archer = &Join(0, {0, 0});
    victim = &Join(1, {5, 0});
    watcher = &Join(2, {2, 4});
    Of<testing_support::AbilityNeighbours>(*archer).arrows = 10;
    // Shoot works through client 0's copy of the archer, so the joined players get a few frames to
    // appear on the clients.
    world.Frames(5);
  }
  // The command carries just the ability; whom to shoot at comes from MainTarget, set here on the
  // server's copy. Nothing is fired until frames run, so a call is followed by Fly.
  void Shoot(engine::GameObject* at) {
    Of<game::PlayerCombatModule>(*archer).MainTarget = at;
    Seen<PlayerAbilityModule>(0, *archer).Cmd<&PlayerAbilityModule::CmdUseAbility>(
        AbilityIdentifier::ShootArrow);
  }
  // Frames of the flight, the target walking north meanwhile.
  void Fly(engine::GameObject* walking, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (walking) {
        engine::Vector3 at = walking->transform().position();
        // Over 40 frames this adds up to 0.8 units north of where the target stood when the shot
        // was ordered.
        at.y += 0.02f;
        walking->transform().SetPosition(at);
      }
      world.Frame();
    }
  }
};

// PvP is switched on for the archer alone, and that is enough for the arrow to hurt the other
// player. Health starts at 150, so a lower value means a hit.
TEST_F(Shots, AnArrowHitsAWalkingPlayerOnTheServerAndAWatcherSeesTheImpact) {
  Of<game::PlayerPvPModule>(*archer).PvPEnabled = true;
  auto& health = Of<game::PlayerStatsModule>(*victim).Health;
  Shoot(victim);
  Fly(victim, 40);
  EXPECT_LT(health.Value(), 150);
  // The damage is done on the server first; these frames carry the new health to the watcher's
  // client.
  world.Frames(5);
  EXPECT_EQ(Seen<game::PlayerStatsModule>(2, *victim).Health.Value(), health.Value());
  ASSERT_FALSE(played[2]->effects.empty());
  EXPECT_EQ(played[2]->effects.back(), "PunchHit");
  EXPECT_FALSE(played[2]->texts.empty());
  EXPECT_EQ(Of<testing_support::AbilityNeighbours>(*archer).arrows, 10) << "not a default attack";
}

// The victim stands about 0.2 units beside the line to the monster, in the arrow's way. The arrow
// has to ignore the victim and still reach the monster, first because PvP is off, then with PvP on
// because both are in party 3.
TEST_F(Shots, ArrowsFlyOnPastPlayersWithPvPOffAndPartyMembers) {
  TestCreature& monster = TestCreature::Place(world.server.engine, {5, 0.2f}, "Meadow");
  victim->transform().SetPosition(engine::Vector3(2.5f, 0.3f, 0));
  Shoot(&monster.gameObject());
  Fly(nullptr, 40);
  EXPECT_EQ(monster.hits, 1);
  EXPECT_EQ(Of<game::PlayerStatsModule>(*victim).Health.Value(), 150) << "PvP off";

  Of<game::PlayerPvPModule>(*archer).PvPEnabled = true;
  Of<testing_support::AbilityNeighbours>(*archer).partyId = 3;
  Of<testing_support::AbilityNeighbours>(*victim).partyId = 3;
  world.Frames(60);  // the cooldown
  Shoot(&monster.gameObject());
  Fly(nullptr, 40);
  EXPECT_EQ(monster.hits, 2);
  EXPECT_EQ(Of<game::PlayerStatsModule>(*victim).Health.Value(), 150) << "a party member";
}

// One use shoots three arrows but costs ammoQuantity once, so three hits take the stock from 10 to
// 9. The dummy's hits add up over the test: 3 while it counts as a training monster, 6 after the
// paid shot, and still 6 when the stock is 0 and the use is refused.
TEST_F(Shots, DefaultShotsSpendAmmunitionExceptOnTrainingMonstersAndShootTheirCount) {
  shot.DefaultAttack = true;
  shot.shootAmount = 3;
  shot.shootInterval = 0.1f;
  auto& near = Of<testing_support::AbilityNeighbours>(*archer);
  TestCreature& dummy = TestCreature::Place(world.server.engine, {4, 0.4f}, "Meadow");
  dummy.training = true;
  Shoot(&dummy.gameObject());
  Fly(nullptr, 60);
  EXPECT_EQ(dummy.hits, 3);
  EXPECT_EQ(near.arrows, 10);

  dummy.training = false;
  world.Frames(60);
  Shoot(&dummy.gameObject());
  Fly(nullptr, 60);
  EXPECT_EQ(dummy.hits, 6);
  EXPECT_EQ(near.arrows, 9);

  near.arrows = 0;
  world.Frames(60);
  Shoot(&dummy.gameObject());
  Fly(nullptr, 60);
  EXPECT_EQ(dummy.hits, 6) << "no ammunition";
}

// PvP decides which kind of creature the area harms. Around the monster at (5, 0.4) with range 2,
// the victim is about 1.2 units away and the bystander 1.4, so both are inside, while the watcher
// at (9, 9) is far out. With PvP on even the monster that was aimed at takes no hit; with PvP off
// both monsters do and the victim does not.
TEST_F(Shots, AnAreaShotWithPvPOnDamagesOnlyThePlayersAroundTheHitCreature) {
  auto& physics = engine::physics::PhysicsWorld::Of(world.server.engine);
  physics.SetLayers(engine::physics::LayerSettings::Load("content/settings/layers.json"));
  for (engine::GameObject* p : {archer, victim, watcher})
    p->SetLayer(physics.layers().NameToLayer("Player"));
  TestCreature& monster = TestCreature::Place(world.server.engine, {5, 0.4f}, "Meadow");
  monster.gameObject().SetLayer(physics.layers().NameToLayer("Monster"));
  TestCreature& bystander = TestCreature::Place(world.server.engine, {5, -1}, "Meadow");
  bystander.gameObject().SetLayer(physics.layers().NameToLayer("Monster"));
  victim->transform().SetPosition(engine::Vector3(5.6f, 1.4f, 0));
  watcher->transform().SetPosition(engine::Vector3(9, 9, 0));
  shot.isAreaEffect = true;
  shot.areaRange = 2;
  Of<game::PlayerPvPModule>(*archer).PvPEnabled = true;
  world.Frames(3);
  Shoot(&monster.gameObject());
  Fly(nullptr, 40);
  EXPECT_EQ(monster.hits + bystander.hits, 0) << "PvP on: players only";
  EXPECT_LT(Of<game::PlayerStatsModule>(*victim).Health.Value(), 150);
  EXPECT_EQ(Of<game::PlayerStatsModule>(*watcher).Health.Value(), 150);

  Of<game::PlayerPvPModule>(*archer).PvPEnabled = false;
  // The first shot has already lowered the victim's health, so the second is compared with this
  // value and not with 150.
  const int32_t before = Of<game::PlayerStatsModule>(*victim).Health.Value();
  world.Frames(60);
  Shoot(&monster.gameObject());
  Fly(nullptr, 40);
  EXPECT_EQ(monster.hits, 1);
  EXPECT_EQ(bystander.hits, 1) << "within the area of the hit";
  EXPECT_EQ(Of<game::PlayerStatsModule>(*victim).Health.Value(), before);
}

}  // namespace
