/*
 * Checks the rules around using an ability: who may use it on whom, from what distance, at what
 * mana cost, and what a hit does on the server and shows on a client. The fixture joins two
 * players to a server with two clients, and Baseline puts both into a state in which an attack is
 * valid. Table cases then change a detail and compare the verdict. Calls made from the test body
 * run on the server's objects; client behaviour is tested on a client's own copy inside an engine
 * scope.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/PlayerPvPModule.h"
#include "game/core/definitions/Equipment.h"
#include "tests/game/combat/AbilityTestWorld.h"
#include "tests/game/combat/TestCreature.h"
#include "tests/support/TestEngine.h"

using game::AbilityIdentifier;
using game::PlayerAbility;
using testing_support::AbilityTestWorld;
using testing_support::TestCreature;

namespace {

// The caster at the origin, seen by client 0; a second player two units east (client 1).
struct Abilities : ::testing::Test, AbilityTestWorld {
  // These member initialisers run before the constructor body, so the abilities are defined before
  // Start. The references stay usable afterwards, and tests change settings through them while the
  // world runs.
  game::PlayerDirectAttack& cut = Define<game::PlayerDirectAttack>(AbilityIdentifier::MegaCut);
  game::PlayerAreaHealing& groupHeal =
      Define<game::PlayerAreaHealing>(AbilityIdentifier::GroupHeal);
  game::PlayerResurrection& raise =
      Define<game::PlayerResurrection>(AbilityIdentifier::Resurrection);
  game::PlayerSelfHealing& selfHeal = Define<game::PlayerSelfHealing>(AbilityIdentifier::SelfHeal);
  engine::GameObject* caster = nullptr;
  engine::GameObject* target = nullptr;
  // The worn maps hold pointers to these two, so they live in the fixture and not in a case.
  game::Equipment sword, shield;

  Abilities() {
    // The level and mana limits that the cases step across: 7 against 8, and 19 against 20.
    cut.RequiredLevel = 8;
    cut.RequiredMana = 20;
    sword.EquipmentType = game::EquipmentType::Sword;
    shield.EquipmentType = game::EquipmentType::Shield;
    Start(2);
    caster = &Join(0, {0, 0});
    target = &Join(1, {2, 0});
    world.Frames(5);
  }

  // Both players alive at level 20, ordinary, without skull, guild or party; PvP on for the
  // caster only; nothing worn.
  void Baseline() {
    // This sits on the shared ability and not on a player, so a sword or empty-hands case would
    // otherwise carry over into the next one.
    cut.RequiredEquipmentType = game::EquipmentType::Any;
    for (engine::GameObject* p : {caster, target}) {
      Of<game::PlayerStatsModule>(*p).Alive = true;
      Of<game::PlayerStatsModule>(*p).Level = 20;
      Of<game::PlayerModule>(*p).PlayerType = game::PlayerType::Player;
      Of<game::PlayerPvPModule>(*p).SkullStatus = game::SkullStatus::NoSkull;
      Of<game::PlayerPvPModule>(*p).PvPEnabled = p == caster;
      auto& n = Of<testing_support::AbilityNeighbours>(*p);
      n.guildId = 0;
      n.partyId = 0;
      n.worn.clear();
    }
  }
  // Guild, party and worn items come from this test component, so a case can set them without
  // building real guilds or inventories.
  testing_support::AbilityNeighbours& Near(engine::GameObject* p) {
    return Of<testing_support::AbilityNeighbours>(*p);
  }
};

// The set function runs after Baseline and holds just the difference from it. The name is printed
// when the verdict is wrong.
struct ValidationCase {
  const char* name;
  std::function<void(Abilities&)> set;
  bool valid;
};

// Caster and target are both refused at level 7 and accepted at 8. PvP must be on for the caster,
// while the target's switch has no say. Of the staff types, a tutor may attack but a game master
// may not.
TEST_F(Abilities, AnAttackOnAPlayerFollowsTheCasterAndPlayerRules) {
  const ValidationCase cases[] = {
      {"the baseline", [](Abilities&) {}, true},
      {"dead caster", [](Abilities& t) { Of<game::PlayerStatsModule>(*t.caster).Alive = false; },
       false},
      {"caster below the required level",
       [](Abilities& t) { Of<game::PlayerStatsModule>(*t.caster).Level = 7; }, false},
      {"caster at the required level",
       [](Abilities& t) { Of<game::PlayerStatsModule>(*t.caster).Level = 8; }, true},
      {"game master caster",
       [](Abilities& t) { Of<game::PlayerModule>(*t.caster).PlayerType = game::PlayerType::GameMaster; },
       false},
      {"tutor caster",
       [](Abilities& t) { Of<game::PlayerModule>(*t.caster).PlayerType = game::PlayerType::Tutor; },
       true},
      {"caster's PvP off",
       [](Abilities& t) { Of<game::PlayerPvPModule>(*t.caster).PvPEnabled = false; }, false},
      {"target's PvP on or off does not matter",
       [](Abilities& t) { Of<game::PlayerPvPModule>(*t.target).PvPEnabled = true; }, true},
      {"black skull on a player without skull",
       [](Abilities& t) { Of<game::PlayerPvPModule>(*t.caster).SkullStatus = game::SkullStatus::BlackSkull; },
       false},
      {"black skull on a white skull",
       [](Abilities& t) {
         // A black skull may not attack a player without a skull, but a white skull on the target
         // lifts that ban.
         Of<game::PlayerPvPModule>(*t.caster).SkullStatus = game::SkullStatus::BlackSkull;
         Of<game::PlayerPvPModule>(*t.target).SkullStatus = game::SkullStatus::WhiteSkull;
       },
       true},
      {"dead target", [](Abilities& t) { Of<game::PlayerStatsModule>(*t.target).Alive = false; },
       false},
      {"target at level 7", [](Abilities& t) { Of<game::PlayerStatsModule>(*t.target).Level = 7; },
       false},
      {"target at level 8", [](Abilities& t) { Of<game::PlayerStatsModule>(*t.target).Level = 8; },
       true},
      {"same guild", [](Abilities& t) { t.Near(t.caster).guildId = t.Near(t.target).guildId = 3; },
       false},
      {"other guild",
       [](Abilities& t) {
         // Two different guilds do not protect each other. Equal ids count only when set: the
         // baseline has 0 on both players and is still valid.
         t.Near(t.caster).guildId = 3;
         t.Near(t.target).guildId = 4;
       },
       true},
      {"same party", [](Abilities& t) { t.Near(t.caster).partyId = t.Near(t.target).partyId = 9; },
       false},
      {"game master target",
       [](Abilities& t) { Of<game::PlayerModule>(*t.target).PlayerType = game::PlayerType::Administrator; },
       false},
      {"needs a sword, none worn",
       [](Abilities& t) { t.cut.RequiredEquipmentType = game::EquipmentType::Sword; }, false},
      {"needs a sword, one worn",
       [](Abilities& t) {
         t.cut.RequiredEquipmentType = game::EquipmentType::Sword;
         t.Near(t.caster).worn[game::EquipmentSlot::MainHand] = &t.sword;
       },
       true},
      {"empty hands with a shield worn",
       [](Abilities& t) {
         // The off hand counts too, so a shield alone is enough to break the empty-hands rule.
         t.cut.RequiredEquipmentType = game::EquipmentType::EmptyHands;
         t.Near(t.caster).worn[game::EquipmentSlot::OffHand] = &t.shield;
       },
       false},
  };
  for (const ValidationCase& c : cases) {
    // The reset must come first, since it would wipe out whatever the case sets.
    Baseline();
    c.set(*this);
    EXPECT_EQ(cut.Validate(caster, target), c.valid) << c.name;
  }
  // The last case left a shield worn and empty hands required. Without this reset the refusals
  // below could come from that and prove nothing.
  Baseline();
  EXPECT_FALSE(cut.Validate(caster, nullptr)) << "no target";
  EXPECT_FALSE(cut.Validate(caster, caster)) << "itself";
  engine::GameObject& stone = world.server.engine.CreateObject("stone");
  EXPECT_FALSE(cut.Validate(caster, &stone)) << "neither player nor monster";
  game::PlayerDirectAttack unknown;
  // Caster and target are valid here, so the refusal can come only from the ability itself.
  unknown.AbilityId = AbilityIdentifier::StarFall;
  EXPECT_FALSE(unknown.Validate(caster, target)) << "not one of the class's abilities";
}

TEST_F(Abilities, AMonsterMustBeAliveAndOnlyTheClientShowsTheMissingTarget) {
  Baseline();
  TestCreature& monster = TestCreature::Place(world.server.engine, {1, 1}, "Meadow");
  // Off on purpose: an attack on a player needs the caster's PvP switch on, an attack on a monster
  // does not.
  Of<game::PlayerPvPModule>(*caster).PvPEnabled = false;
  EXPECT_TRUE(cut.Validate(caster, &monster.gameObject()));
  monster.alive = false;
  EXPECT_FALSE(cut.Validate(caster, &monster.gameObject()));

  world.Frames(5);
  engine::GameObject& mine = Seen<game::PlayerModule>(0, *caster).gameObject();
  {
    // Makes client 0's engine the current one, so that Validate behaves as on that client and
    // shows its message.
    engine::Engine::Scope scope(clients[0]->engine());
    EXPECT_FALSE(cut.Validate(&mine, nullptr));
  }
  // Comparing the whole list also shows that the Validate calls on the server added no message
  // here.
  EXPECT_EQ(played[0]->texts, std::vector<std::string>{"you_need_a_target"});
  EXPECT_TRUE(played[1]->texts.empty());
}

// Group healing is refused outside a party even on the caster itself. Resurrection turns the usual
// rule round: the target must be dead, and must also share the caster's party and be no game
// master.
TEST_F(Abilities, SupportNeedsAPartyAndRaisingADeadMemberOfIt) {
  const ValidationCase support[] = {
      {"no party, even on itself", [](Abilities&) {}, false},
      {"in a party, on itself", [](Abilities& t) { t.Near(t.caster).partyId = 5; }, true},
      {"caster at level 7",
       [](Abilities& t) {
         t.Near(t.caster).partyId = 5;
         Of<game::PlayerStatsModule>(*t.caster).Level = 7;
       },
       false},
  };
  for (const ValidationCase& c : support) {
    Baseline();
    c.set(*this);
    EXPECT_EQ(groupHeal.Validate(caster, caster), c.valid) << c.name;
  }
  Baseline();
  Near(caster).partyId = Near(target).partyId = 5;
  // The level of the member to be healed is checked as well as the caster's.
  Of<game::PlayerStatsModule>(*target).Level = 7;
  EXPECT_FALSE(groupHeal.Validate(caster, target)) << "member at level 7";

  const ValidationCase raising[] = {
      {"a living member", [](Abilities&) {}, false},
      {"a dead member", [](Abilities& t) { Of<game::PlayerStatsModule>(*t.target).Alive = false; },
       true},
      {"a dead player of another party",
       [](Abilities& t) {
         Of<game::PlayerStatsModule>(*t.target).Alive = false;
         t.Near(t.target).partyId = 6;
       },
       false},
      {"a dead game master of the party",
       [](Abilities& t) {
         Of<game::PlayerStatsModule>(*t.target).Alive = false;
         Of<game::PlayerModule>(*t.target).PlayerType = game::PlayerType::GameMaster;
       },
       false},
  };
  for (const ValidationCase& c : raising) {
    Baseline();
    // Goes between the reset, which clears the party ids, and the case, which may move the target
    // to another party.
    Near(caster).partyId = Near(target).partyId = 5;
    c.set(*this);
    EXPECT_EQ(raise.Validate(caster, target), c.valid) << c.name;
  }
  Baseline();
  Of<game::PlayerModule>(*caster).PlayerType = game::PlayerType::GameMaster;
  EXPECT_FALSE(selfHeal.Validate(caster, nullptr)) << "game masters use no ability";
}

TEST(AbilityPosition, ExactlyAtTheDistancePassesAndOnlyFullCollisionWallsBlock) {
  testing_support::TestEngine t;
  // ValidatePosition is static and is handed no engine, so the current one has to be set for it.
  engine::Engine::Scope scope(t.engine);
  auto& physics = engine::physics::PhysicsWorld::Of(t.engine);
  // The layers must be loaded before the walls are made, since each wall looks its layer up by
  // name.
  physics.SetLayers(engine::physics::LayerSettings::Load("content/settings/layers.json"));
  auto wallAt = [&](float x, const char* layer) {
    engine::GameObject& wall = t.engine.CreateObject("wall");
    wall.SetLayer(physics.layers().NameToLayer(layer));
    wall.transform().SetPosition({x, 10});
    wall.AddComponent<engine::physics::BoxCollider2D>().SetSize({1, 4});
  };
  // Two equal boxes stand on either side of x 0, so only their layer can explain a different
  // result. They are centred at y 10, clear of the distance checks near the origin.
  wallAt(5, "FullCollision");
  wallAt(-5, "Monster");
  t.Frame();
  // The offset 3, 4 is exactly 5 long and passes; with 4.01 the length is about 5.01 and fails.
  EXPECT_TRUE(PlayerAbility::ValidatePosition({0, 0}, {3, 4}, 5));
  EXPECT_FALSE(PlayerAbility::ValidatePosition({0, 0}, {3, 4.01f}, 5));
  EXPECT_TRUE(PlayerAbility::ValidatePosition({0, 10}, {-8, 10}, 9)) << "a monster is no wall";
  EXPECT_FALSE(PlayerAbility::ValidatePosition({0, 10}, {8, 10}, 9));
  // The same line as above with far more range, to show that the wall blocks it and not the
  // distance.
  EXPECT_FALSE(PlayerAbility::ValidatePosition({0, 10}, {8, 10}, 1000)) << "at any distance";
}

TEST_F(Abilities, ManaSufficesAtTheCostAndTrainingMonstersTakeNone) {
  Baseline();
  auto& stats = Of<game::PlayerStatsModule>(*caster);
  // One below the cost of 20: both the check and the spending must refuse.
  stats.Mana = 19;
  EXPECT_FALSE(cut.ValidateMana(caster));
  EXPECT_FALSE(cut.ConsumeMana(caster, target));
  stats.Mana = 20;
  EXPECT_TRUE(cut.ValidateMana(caster));
  EXPECT_TRUE(selfHeal.ValidateMana(caster)) << "free";

  TestCreature& dummy = TestCreature::Place(world.server.engine, {1, 0}, "Meadow");
  // Against a training monster the spending succeeds but leaves the 20 mana in place. The same
  // call on the player then takes it down to 0.
  dummy.training = true;
  EXPECT_TRUE(cut.ConsumeMana(caster, &dummy.gameObject()));
  EXPECT_EQ(stats.Mana.Value(), 20);
  EXPECT_TRUE(cut.ConsumeMana(caster, target));
  EXPECT_EQ(stats.Mana.Value(), 0);

  world.Frames(3);
  // More than the cost, and given frames to reach the client, so the refusal there cannot be for
  // lack of mana.
  stats.Mana = 50;
  world.Frames(3);
  engine::GameObject& mine = Seen<game::PlayerModule>(0, *caster).gameObject();
  engine::Engine::Scope scope(clients[0]->engine());
  EXPECT_FALSE(cut.ConsumeMana(&mine, target)) << "only the server spends";
  EXPECT_EQ(stats.Mana.Value(), 50);
}

TEST_F(Abilities, DrainHealsTheCasterByItsShareOfTheDamageTakenRoundedHalfToEven) {
  Baseline();
  cut.DamageDrainPercent = 50;
  TestCreature& monster = TestCreature::Place(world.server.engine, {1, 0}, "Meadow");
  auto& stats = Of<game::PlayerStatsModule>(*caster);
  // The largest case heals to 104, so the maximum must leave room or the cap would hide the
  // drained amount.
  ASSERT_GT(stats.MaxHealth(), 110);
  // At 50 percent, 5 gives 2.5 and heals 2, 7 gives 3.5 and heals 4, and 3 gives 1.5 and heals 2.
  // Rounding halves always up would fail on the 5, always down on the 7 and the 3.
  const std::pair<int32_t, int32_t> cases[] = {{5, 2}, {7, 4}, {3, 2}, {0, 0}};
  for (const auto& [taken, drained] : cases) {
    // Health starts from 100 again in each round, so the healing of one case does not add to the
    // next.
    stats.Health = 100;
    monster.taken = taken;
    cut.ActivateOnServer(caster, &monster.gameObject());
    EXPECT_EQ(stats.Health.Value(), 100 + drained) << taken;
    EXPECT_EQ(monster.impacts.back(), taken);
  }
}

TEST_F(Abilities, AZeroDelayHitsWithinTheUseAndAnyOtherFromTheNetworkManagerLater) {
  TestCreature& monster = TestCreature::Place(world.server.engine, {1, 0}, "Meadow");
  cut.ActivateOnServer(caster, &monster.gameObject());
  // No frame has run since the call, so the hit must have landed inside it.
  EXPECT_EQ(monster.hits, 1);
  cut.firstDamageImpactDelay = 0.3f;
  cut.ActivateOnServer(caster, &monster.gameObject());
  world.Frames(14);  // 0.28 s
  EXPECT_EQ(monster.hits, 1);
  // Three more frames make 0.34 s, just past the delay of 0.3 s.
  world.Frames(3);
  EXPECT_EQ(monster.hits, 2);

}

TEST_F(Abilities, ACriticalNumberGetsASecondLineWithTheTranslatedWord) {
  world.Frames(3);
  engine::GameObject& seenTarget = Seen<game::PlayerModule>(0, *target).gameObject();
  // One impact keeps each number whole and in a single text.
  cut.damageImpactAmount = 1;
  engine::Engine::Scope scope(clients[0]->engine());
  cut.PlayImpactEffectsOnClient(nullptr, &seenTarget, 12, true, false);
  cut.PlayImpactEffectsOnClient(nullptr, &seenTarget, 7, false, false);
  cut.PlayImpactEffectsOnClient(nullptr, &seenTarget, 0, false, true);
  // The critical word belongs to the same text as its number, after a line break. The third call
  // adds no text for its 0 and plays the block effect instead.
  EXPECT_EQ(played[0]->texts,
            (std::vector<std::string>{"12\r\n<size=3.5><color=red>critical_hit!</color></size>",
                                      "7"}));
  EXPECT_EQ(played[0]->effects.back(), "Block");
}

}  // namespace
