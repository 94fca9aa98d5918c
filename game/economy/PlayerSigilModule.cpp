/*
 * Keeps a character's sigils, each with its star rank, and copies them to and from the character's
 * record. Loaded sigils go through AddNewSigil, the same path as newly gained ones, so a rule
 * added there applies to both.
 */
#include "game/economy/PlayerSigilModule.h"

#include "engine/net/SideGuards.h"
#include "game/core/PlayerRecords.h"

namespace game {

void PlayerSigilModule::AddNewSigil(SigilIdentifier sigil, StarRankIdentifier rank) {
  SERVER_ONLY();
  Sigils.Add(sigil, rank);
}

void PlayerSigilModule::LoadFromRecord(const ApiLoadPlayerResult& record) {
  SERVER_ONLY();
  for (const ApiPlayerSigilsResource& saved : record.Sigils)
    AddNewSigil(static_cast<SigilIdentifier>(saved.SigilId),
                static_cast<StarRankIdentifier>(saved.SigilRankId));
}

void PlayerSigilModule::WriteToSaveRecord(ApiSavePlayerResource& record) const {
  // Emptied first, so the record ends up with exactly the sigils held now.
  record.Sigils.clear();
  for (const auto& [sigil, rank] : Sigils)
    record.Sigils.push_back(ApiPlayerSigilsResource{.SigilId = static_cast<int32_t>(sigil),
                                                    .SigilName = ToString(sigil),
                                                    .SigilRankId = static_cast<int32_t>(rank)});
}

bool PlayerSigilModule::LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext&,
                                 std::string&) {
  LoadFromRecord(loaded);
  return true;
}

void PlayerSigilModule::SaveTo(ApiSavePlayerResource& record) const { WriteToSaveRecord(record); }

}  // namespace game
