/*
 * Plain data that describes a pet, from its look and summoning effects to its abilities, with one
 * helper that turns the name key into display text.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/Identifiers.h"
#include "game/core/definitions/Translate.h"

namespace game {

struct Pet {
  PetIdentifier PetId = PetIdentifier::None;
  std::string SkinPrefab;  // visual template asset path
  engine::Vector2 HudAnchor;
  std::string Name;  // translation key
  EffectIdentifier SummonEffectId = EffectIdentifier::None;
  EffectIdentifier UnSummonEffectId = EffectIdentifier::None;
  std::vector<AbilityIdentifier> Abilities;  // pet abilities

  // Runs the translator on every call; the result is not stored.
  std::string TranslatedName(const Translate& translate) const;
};

}  // namespace game
