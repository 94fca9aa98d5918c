/*
 * Turns a class's translation keys into capitalised display text, and sorts class ids into
 * families by direct comparison, with no lookup in the class data.
 */
#include "game/core/definitions/PlayerClass.h"

#include "game/core/GameUtilities.h"

namespace game {

std::string PlayerClass::TranslatedName(const Translate& translate) const {
  return GameUtilities::CapitalizeAll(translate(Name));
}

std::string PlayerClass::TranslatedDescription(const Translate& translate) const {
  return GameUtilities::CapitalizeFirstWord(translate(Description));
}

bool PlayerClass::IsArcher(PlayerClassIdentifier id) {
  return id == PlayerClassIdentifier::Archer || id == PlayerClassIdentifier::Scout;
}

bool PlayerClass::IsFighter(PlayerClassIdentifier id) {
  return id == PlayerClassIdentifier::Fighter || id == PlayerClassIdentifier::Warrior;
}

// Lists four ids where the other two families list two. A newly added class id belongs to no
// family until it is named in one of these tests.
bool PlayerClass::IsMysticOrHealer(PlayerClassIdentifier id) {
  return id == PlayerClassIdentifier::Mystic || id == PlayerClassIdentifier::Wizard ||
         id == PlayerClassIdentifier::Healer || id == PlayerClassIdentifier::Cleric;
}

}  // namespace game
