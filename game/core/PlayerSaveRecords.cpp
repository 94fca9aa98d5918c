/*
 * Lists, for each record of a character save, the key and the member that belong together, so one
 * visitor can walk a record without knowing its type. A Fields overload calls the visitor once per
 * member in the order written, passing the member as a modifiable reference, so the same list can
 * serve reading and writing. The top-level save record nests the smaller ones, and the macro line
 * at the end ties the lists to the JSON conversion.
 */
#include "game/core/PlayerRecords.h"

#include "game/core/ApiRecordJson.h"

namespace game {

// The saved character.

template <typename F>
void Fields(ApiPlayerOutfitResource& r, F&& f) {
  f("OutfitId", r.OutfitId);
  f("OutfitName", r.OutfitName);
  f("BodyColor", r.BodyColor);
  f("HairColor", r.HairColor);
  f("HeadColor", r.HeadColor);
  f("TorsoColor", r.TorsoColor);
  f("LegsColor", r.LegsColor);
  f("FeetColor", r.FeetColor);
}

template <typename F>
void Fields(ApiPlayerStatsResource& r, F&& f) {
  f("Name", r.Name);
  f("Alive", r.Alive);
  f("Level", r.Level);
  f("Experience", r.Experience);
  f("PosX", r.PosX);
  f("PosY", r.PosY);
  f("Health", r.Health);
  f("Mana", r.Mana);
  f("Stamina", r.Stamina);
  f("Gender", r.Gender);
  f("FoodTime", r.FoodTime);
}

template <typename F>
void Fields(ApiPlayerPvPStatsResource& r, F&& f) {
  f("SkullStatus", r.SkullStatus);
  f("WhiteSkullTimer", r.WhiteSkullTimer);
  f("RedSkullTimer", r.RedSkullTimer);
  f("BlackSkullTimer", r.BlackSkullTimer);
}

// Experience and Level are also keys of the stats record; they don't collide because an attribute
// is a record of its own.
template <typename F>
void Fields(ApiPlayerAttributeResource& r, F&& f) {
  f("AttributeId", r.AttributeId);
  f("Experience", r.Experience);
  f("Level", r.Level);
}

template <typename F>
void Fields(ApiPlayerInventoryResource& r, F&& f) {
  f("ItemId", r.ItemId);
  f("ItemName", r.ItemName);
  f("Quantity", r.Quantity);
  f("Equipped", r.Equipped);
  f("StarRankId", r.StarRankId);
  f("Level", r.Level);
  f("Experience", r.Experience);
  f("Timestamp", r.Timestamp);
}

// Same keys as an inventory entry except Equipped and Timestamp, which have no place in this
// record.
template <typename F>
void Fields(ApiPlayerStorageResource& r, F&& f) {
  f("ItemId", r.ItemId);
  f("ItemName", r.ItemName);
  f("Quantity", r.Quantity);
  f("StarRankId", r.StarRankId);
  f("Level", r.Level);
  f("Experience", r.Experience);
}

template <typename F>
void Fields(ApiSavePlayerResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("ServerSecretKey", r.ServerSecretKey);
  f("InventoryCapacity", r.InventoryCapacity);
  f("StorageCapacity", r.StorageCapacity);
  f("PlayerClassId", r.PlayerClassId);
  f("OfflineTrainingMinutes", r.OfflineTrainingMinutes);
  f("RespawnSpot", r.RespawnSpot);
  f("Address", r.Address);
  f("DeviceInfo", r.DeviceInfo);
  f("GuildKills", r.GuildKills);
  f("GuildDeaths", r.GuildDeaths);
  f("PremiumEndDate", r.PremiumEndDate);
  f("Outfit", r.Outfit);
  f("Stats", r.Stats);
  f("PvPStats", r.PvPStats);
  f("Attributes", r.Attributes);
  f("Inventory", r.Inventory);
  f("Storage", r.Storage);
  f("Chests", r.Chests);
  f("Quests", r.Quests);
  f("Hunts", r.Hunts);
  f("Sigils", r.Sigils);
  f("Wardrobe", r.Wardrobe);
  f("Kills", r.Kills);
  f("Titles", r.Titles);
  f("", r.Parts);
}

template <typename F>
void Fields(ApiSavePlayerResult& r, F&& f) {
  f("Jwt", r.Jwt);
}

// Applies the JSON macro to the list of saved records. A member added to a record above also needs
// its line in Fields, or the visitor never meets it.
EMBERVEIL_SAVED_PLAYER_RECORDS(EMBERVEIL_API_RECORD_JSON)

}  // namespace game
