/*
 * Builds an NPC's translated, capitalised name and title, and defines its special members.
 */
#include "game/core/definitions/Npc.h"

#include "game/core/GameUtilities.h"
#include "game/core/definitions/Dialog.h"

namespace game {

// These stand here because destroying the unique_ptr needs the complete Dialog, which the header
// only declares.
Npc::Npc() = default;
Npc::~Npc() = default;
Npc::Npc(Npc&&) noexcept = default;
Npc& Npc::operator=(Npc&&) noexcept = default;

std::string Npc::TranslatedName(const Translate& translate) const {
  return GameUtilities::CapitalizeAll(translate(Name));
}

std::string Npc::TranslatedTitle(const Translate& translate) const {
  return GameUtilities::CapitalizeAll(translate(Title));
}

}  // namespace game
