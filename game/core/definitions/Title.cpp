/*
 * Translates a title's two keys, then capitalizes them differently: the name throughout, the
 * description at its first word.
 */
#include "game/core/definitions/Title.h"

#include "game/core/GameUtilities.h"

namespace game {

std::string Title::TranslatedName(const Translate& translate) const {
  return GameUtilities::CapitalizeAll(translate(Name));
}

std::string Title::TranslatedDescription(const Translate& translate) const {
  return GameUtilities::CapitalizeFirstWord(translate(Description));
}

}  // namespace game
