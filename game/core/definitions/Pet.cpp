/*
 * Builds a pet's display name by translating its name key and capitalising it.
 */
#include "game/core/definitions/Pet.h"

#include "game/core/GameUtilities.h"

namespace game {

std::string Pet::TranslatedName(const Translate& translate) const {
  return GameUtilities::CapitalizeAll(translate(Name));
}

}  // namespace game
