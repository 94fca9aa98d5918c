/*
 * Keeps the character's titles as a synchronised map from title to shown flag, filled from the
 * backend record at login and written back on saving. ActiveTitle derives the shown title from the
 * flags on each call, so there is no separate field to keep in step.
 */
#include "game/economy/PlayerTitleModule.h"

#include "engine/core/Engine.h"
#include "engine/net/SideGuards.h"
#include "game/core/DatabaseModule.h"
#include "game/core/PlayerRecords.h"

namespace game {

// Nothing here limits the flags to one title: AddTitle leaves the others as they are, so the scan
// stops at the first flag set.
const Title* PlayerTitleModule::ActiveTitle() const {
  const auto* database = engine().FindSingleton<DatabaseModule>();
  if (!database) return nullptr;
  for (const auto& [title, equipped] : Titles)
    if (equipped) return database->GetTitle(title);
  return nullptr;
}

void PlayerTitleModule::AddTitle(TitleIdentifier title, bool equipped) {
  SERVER_ONLY();
  Titles.Add(title, equipped);
}

void PlayerTitleModule::LoadFromRecord(const ApiLoadPlayerResult& record) {
  SERVER_ONLY();
  for (const ApiPlayerTitleResource& saved : record.Titles)
    AddTitle(static_cast<TitleIdentifier>(saved.TitleId), saved.Equipped);
}

void PlayerTitleModule::WriteToSaveRecord(ApiSavePlayerResource& record) const {
  // Drops entries the caller's record may already hold, which would otherwise be saved too.
  record.Titles.clear();
  for (const auto& [title, equipped] : Titles)
    record.Titles.push_back(ApiPlayerTitleResource{.TitleId = static_cast<int32_t>(title),
                                                   .TitleName = ToString(title),
                                                   .Equipped = equipped});
}

bool PlayerTitleModule::LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext&,
                                 std::string&) {
  LoadFromRecord(loaded);
  return true;
}

void PlayerTitleModule::SaveTo(ApiSavePlayerResource& record) const { WriteToSaveRecord(record); }

}  // namespace game
