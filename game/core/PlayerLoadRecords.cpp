/*
 * Describes the records of a loaded character to the JSON code, one Fields overload per record
 * type. Each overload hands the visitor f pairs of a JSON key and a reference to the matching
 * member, and holds no parsing of its own. The macro line at the end then applies the JSON macro
 * to the list of loaded-player records.
 */
#include "game/core/PlayerRecords.h"

#include "game/core/ApiRecordJson.h"

namespace game {

// The loaded character. The entries that the save shares come from here too.

template <typename F>
void Fields(ApiPlayerInventoryResult& r, F&& f) {
  // The key in quotes is the name in the JSON, separate from the C++ member name, so renaming a
  // member keeps the format as long as its key stays the same.
  f("Id", r.Id);
  f("ItemId", r.ItemId);
  f("Equipped", r.Equipped);
  f("StarRankId", r.StarRankId);
  f("Level", r.Level);
  f("Experience", r.Experience);
  f("Timestamp", r.Timestamp);
  f("Quantity", r.Quantity);
}

// Unlike an inventory entry, a stored one carries neither Equipped nor Timestamp.
template <typename F>
void Fields(ApiPlayerStorageResult& r, F&& f) {
  f("Id", r.Id);
  f("ItemId", r.ItemId);
  f("StarRankId", r.StarRankId);
  f("Level", r.Level);
  f("Experience", r.Experience);
  f("Quantity", r.Quantity);
}

template <typename F>
void Fields(ApiPlayerAttributeResult& r, F&& f) {
  f("AttributeId", r.AttributeId);
  f("Level", r.Level);
  f("Experience", r.Experience);
}

template <typename F>
void Fields(ApiPlayerChestResource& r, F&& f) {
  f("ChestId", r.ChestId);
}

template <typename F>
void Fields(ApiPlayerQuestResource& r, F&& f) {
  f("QuestId", r.QuestId);
  f("Progress", r.Progress);
  f("Completed", r.Completed);
}

template <typename F>
void Fields(ApiPlayerHuntingResource& r, F&& f) {
  f("HuntId", r.HuntId);
  f("Progress", r.Progress);
  f("RewardCollected", r.RewardCollected);
  f("RepeatCooldown", r.RepeatCooldown);
}

template <typename F>
void Fields(ApiPlayerSigilsResource& r, F&& f) {
  f("SigilId", r.SigilId);
  f("SigilName", r.SigilName);
  f("SigilRankId", r.SigilRankId);
}

template <typename F>
void Fields(ApiPlayerWardrobeResource& r, F&& f) {
  f("OutfitId", r.OutfitId);
  f("OutfitName", r.OutfitName);
}

template <typename F>
void Fields(ApiPlayerKillResource& r, F&& f) {
  f("VictimName", r.VictimName);
  f("VictimLevel", r.VictimLevel);
  f("Unjustified", r.Unjustified);
  f("KillTime", r.KillTime);
}

template <typename F>
void Fields(ApiPlayerTitleResource& r, F&& f) {
  f("TitleId", r.TitleId);
  f("TitleName", r.TitleName);
  f("Equipped", r.Equipped);
}

template <typename F>
void Fields(ApiGetVipListContactsResponse& r, F&& f) {
  f("ContactName", r.ContactName);
  f("ContactPlayerId", r.ContactPlayerId);
  f("Muted", r.Muted);
}

template <typename F>
void Fields(ApiLoadPlayerResult& r, F&& f) {
  f("Player", r.Player);
  f("Inventory", r.Inventory);
  f("Storage", r.Storage);
  f("Attributes", r.Attributes);
  f("Chests", r.Chests);
  f("Quests", r.Quests);
  f("Hunts", r.Hunts);
  f("Sigils", r.Sigils);
  f("Wardrobe", r.Wardrobe);
  f("Kills", r.Kills);
  f("Titles", r.Titles);
  f("VipList", r.VipList);
  f("", r.Parts);
}

// One macro takes the other as its argument, so a single line covers the whole list. It stands
// below the Fields overloads.
EMBERVEIL_LOADED_PLAYER_RECORDS(EMBERVEIL_API_RECORD_JSON)

}  // namespace game
