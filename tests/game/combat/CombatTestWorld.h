/*
 * Supplies a gear component whose figures are plain fields, and a player world that has it on both
 * players. The template slips the gear in near the front of the component list, and the world then
 * binds a reference to each player's gear, so that a test can change a figure between frames.
 */
#pragma once
#include <map>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "game/core/ICombatGear.h"
#include "tests/game/core/PlayerTestWorld.h"

namespace testing_support {

// Gear whose figures a test sets directly.
struct TestCombatGear final : engine::Component, game::ICombatGear {
  float attack = 0, defense = 0, armor = 0, speed = 0;
  std::map<game::AttributeType, int32_t> bonus;
  std::map<game::SigilIdentifier, int32_t> sigils;
  bool offHandBlocks = false;
  int32_t overCapacity = 0;
  bool premium = false;

  float AdjustedAttack() const override { return attack; }
  float AdjustedDefense() const override { return defense; }
  float AdjustedArmor() const override { return armor; }
  float AdjustedSpeed() const override { return speed; }
  int32_t AttributeBonus(game::AttributeType type) const override {
    // A type without an entry counts as 0, and the lookup adds nothing to the map.
    auto it = bonus.find(type);
    return it == bonus.end() ? 0 : it->second;
  }
  bool OffHandBlocks() const override { return offHandBlocks; }
  int32_t SigilPower(game::SigilIdentifier sigil) const override {
    auto it = sigils.find(sigil);
    return it == sigils.end() ? 0 : it->second;
  }
  int32_t OverCapacitySlots() const override { return overCapacity; }
  bool HasPremium() const override { return premium; }
};

// The player of PlayerTestWorld with gear set by the test; the gear comes first, so that the
// components find it when they wake.
struct CombatTestWorld : ObservedPlayer {
  static engine::ObjectTemplate Template() {
    engine::ObjectTemplate player = PlayerTestWorld::PlayerTemplate();
    auto& registry = engine::ComponentRegistry::Global();
    // Other test worlds register the same name in the global registry, so only the first to come
    // does it.
    if (!registry.Find("TestCombatGear")) registry.Register<TestCombatGear>("TestCombatGear");
    // Goes in right behind the first component, so the template's list must not be empty.
    player.components.insert(player.components.begin() + 1, {"TestCombatGear", {}});
    return player;
  }
  CombatTestWorld() : ObservedPlayer(Template()) {}

  // Bound once the base has built both players; the references are valid as long as those players
  // exist.
  TestCombatGear& gear = OnServer<TestCombatGear>();
  TestCombatGear& otherGear = *otherPlayer.GetComponent<TestCombatGear>();
};

}  // namespace testing_support
