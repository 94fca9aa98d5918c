/*
 * Builds a monster's display name by translating its name key and capitalising it.
 */
#include "game/core/definitions/Monster.h"

#include "game/core/GameUtilities.h"

namespace game {

std::string Monster::TranslatedName(const Translate& translate) const {
  return GameUtilities::CapitalizeAll(translate(Name));
}

}  // namespace game
