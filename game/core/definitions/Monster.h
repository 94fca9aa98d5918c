#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/Identifiers.h"
#include "game/core/definitions/Translate.h"

namespace game {

// One line of a monster's loot table.
struct Droppable {
  ItemIdentifier ItemId = ItemIdentifier::None;
  float DropRate = 0;  // percent
  int32_t DropMaxAmount = 0;
};

// One ability a monster uses, with its damage range and how often it tries.
struct MonsterAbilitySetup {
  AbilityIdentifier AbilityId = AbilityIdentifier::None;
  int32_t MinDamage = 0;
  int32_t MaxDamage = 0;
  float Interval = 0;  // seconds
  float Chance = 0;    // percent
};

struct Monster {
  MonsterIdentifier MonsterId = MonsterIdentifier::None;
  std::string Avatar;      // picture asset path
  std::string SkinPrefab;  // visual template asset path
  engine::Vector2 HudAnchor;
  engine::Color BloodColor{1, 0, 0, 1};
  std::string Name;  // translation key
  int32_t Experience = 0;
  int32_t MaxHealth = 0;
  int32_t Speed = 0;
  int32_t Defense = 0;
  int32_t Armor = 0;
  float ChampionVariantChance = 0;  // percent
  float ChampionModifier = 0;       // percent
  bool IsTrainingMonster = false;
  std::vector<MonsterAbilitySetup> Abilities;
  std::vector<Droppable> Loot;

  std::string TranslatedName(const Translate& translate) const;
};

}  // namespace game
