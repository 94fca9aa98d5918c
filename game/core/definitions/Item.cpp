/*
 * Supplies the shared behaviour of items: the level and class check, a plain use and description
 * that derived kinds can override, and the translated texts.
 */
#include "game/core/definitions/Item.h"

#include <algorithm>

#include "game/core/GameUtilities.h"
#include "game/core/definitions/PlayerContext.h"

namespace game {

// A level equal to RequiredLevel is enough. The class search runs only when classes are named.
bool Item::CanUse(const PlayerContext& player) const {
  if (player.Stats.Level() < RequiredLevel) return false;
  return RequiredPlayerClasses.empty() ||
         std::find(RequiredPlayerClasses.begin(), RequiredPlayerClasses.end(),
                   player.Core.PlayerClassId()) != RequiredPlayerClasses.end();
}

bool Item::UseOnServer(PlayerContext& /*player*/) const { return true; }

std::string Item::TranslatedItemName(const Translate& translate) const {
  return GameUtilities::CapitalizeAll(translate(ItemName));
}

std::string Item::TranslatedItemDescription(const Translate& translate) const {
  return GameUtilities::CapitalizeFirstWord(translate(ItemDescription));
}

std::string Item::BuildDescription(const Translate& translate,
                                   const DatabaseModule& /*database*/) const {
  return TranslatedItemDescription(translate);
}

// The two line breaks end the caller's last line and add the empty one, so the text before it
// should not end in a break of its own.
std::string Item::DescriptionTail(const Translate& translate) const {
  if (ItemDescription.empty()) return {};
  return "\n\n" + TranslatedItemDescription(translate);
}

}  // namespace game
