/*
 * Picks an outfit's avatar and prefab by gender and builds its translated, capitalised name.
 */
#include "game/core/definitions/Outfit.h"

#include "game/core/GameUtilities.h"

namespace game {

// The reference points into this outfit and lives no longer than it does.
const std::string& Outfit::GetAvatar(Gender gender) const {
  return gender == Gender::Female ? FemaleAvatar : MaleAvatar;
}

const std::string& Outfit::GetPrefab(Gender gender) const {
  return gender == Gender::Female ? FemaleOutfitPrefab : MaleOutfitPrefab;
}

std::string Outfit::TranslatedName(const Translate& translate) const {
  return GameUtilities::CapitalizeAll(translate(Name));
}

}  // namespace game
