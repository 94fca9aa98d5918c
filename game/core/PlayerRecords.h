#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/ApiRecords.h"

// The character as the backend loads it and as the server saves it. Every player component
// reads its part of the loaded record and writes its part of the saved one, so the records sit
// beneath all subsystems.

namespace game {

struct ApiPlayerInventoryResult {
  std::string Id;  // text form of a unique identifier
  int32_t ItemId = 0;
  bool Equipped = false;
  int32_t StarRankId = 0;
  int32_t Level = 0;
  int64_t Experience = 0;
  int64_t Timestamp = 0;
  int32_t Quantity = 0;
};

struct ApiPlayerStorageResult {
  std::string Id;
  int32_t ItemId = 0;
  int32_t StarRankId = 0;
  int32_t Level = 0;
  int64_t Experience = 0;
  int32_t Quantity = 0;
};

struct ApiPlayerAttributeResult {
  int32_t AttributeId = 0;
  int32_t Level = 0;
  int64_t Experience = 0;
};

struct ApiPlayerChestResource {
  int32_t ChestId = 0;
};

struct ApiPlayerQuestResource {
  int32_t QuestId = 0;
  int32_t Progress = 0;
  bool Completed = false;
};

struct ApiPlayerHuntingResource {
  int32_t HuntId = 0;
  int32_t Progress = 0;
  bool RewardCollected = false;
  int32_t RepeatCooldown = 0;
};

struct ApiPlayerSigilsResource {
  int32_t SigilId = 0;
  std::string SigilName;
  int32_t SigilRankId = 0;
};

struct ApiPlayerWardrobeResource {
  int32_t OutfitId = 0;
  std::string OutfitName;
};

struct ApiPlayerKillResource {
  std::string VictimName;
  int32_t VictimLevel = 0;
  bool Unjustified = false;
  std::string KillTime;
};

struct ApiPlayerTitleResource {
  int32_t TitleId = 0;
  std::string TitleName;
  bool Equipped = false;
};

struct ApiGetVipListContactsResponse {
  std::string ContactName;
  int32_t ContactPlayerId = 0;
  bool Muted = false;
};

struct ApiLoadPlayerResult {
  ApiPlayerResult Player;
  std::vector<ApiPlayerInventoryResult> Inventory;
  std::vector<ApiPlayerStorageResult> Storage;
  std::vector<ApiPlayerAttributeResult> Attributes;
  std::vector<ApiPlayerChestResource> Chests;
  std::vector<ApiPlayerQuestResource> Quests;
  std::vector<ApiPlayerHuntingResource> Hunts;
  std::vector<ApiPlayerSigilsResource> Sigils;
  std::vector<ApiPlayerWardrobeResource> Wardrobe;
  std::vector<ApiPlayerKillResource> Kills;
  std::vector<ApiPlayerTitleResource> Titles;
  std::vector<ApiGetVipListContactsResponse> VipList;
  // Components' parts under keys of their own (ReadPart).
  ApiRecordParts Parts;
};

struct ApiPlayerOutfitResource {
  int32_t OutfitId = 0;
  std::string OutfitName;
  std::string BodyColor;
  std::string HairColor;
  std::string HeadColor;
  std::string TorsoColor;
  std::string LegsColor;
  std::string FeetColor;
};

struct ApiPlayerStatsResource {
  std::string Name;
  bool Alive = false;
  int32_t Level = 0;
  int64_t Experience = 0;
  float PosX = 0;
  float PosY = 0;
  int32_t Health = 0;
  int32_t Mana = 0;
  int32_t Stamina = 0;
  int32_t Gender = 0;
  int32_t FoodTime = 0;
};

struct ApiPlayerPvPStatsResource {
  int32_t SkullStatus = 0;
  int32_t WhiteSkullTimer = 0;
  int32_t RedSkullTimer = 0;
  int32_t BlackSkullTimer = 0;
};

struct ApiPlayerAttributeResource {
  int32_t AttributeId = 0;
  int64_t Experience = 0;
  int32_t Level = 0;
};

struct ApiPlayerInventoryResource {
  int32_t ItemId = 0;
  std::string ItemName;
  int32_t Quantity = 0;
  bool Equipped = false;
  int32_t StarRankId = 0;
  int32_t Level = 0;
  int64_t Experience = 0;
  int64_t Timestamp = 0;
};

struct ApiPlayerStorageResource {
  int32_t ItemId = 0;
  std::string ItemName;
  int32_t Quantity = 0;
  int32_t StarRankId = 0;
  int32_t Level = 0;
  int64_t Experience = 0;
};

struct ApiSavePlayerResource {
  std::string Jwt;
  std::string ServerSecretKey;
  int32_t InventoryCapacity = 0;
  int32_t StorageCapacity = 0;
  int32_t PlayerClassId = 0;
  int32_t OfflineTrainingMinutes = 0;
  std::string RespawnSpot;
  std::string Address;
  std::string DeviceInfo;
  int32_t GuildKills = 0;
  int32_t GuildDeaths = 0;
  std::string PremiumEndDate;  // "yyyy-MM-dd HH:mm:ss", universal time
  ApiPlayerOutfitResource Outfit;
  ApiPlayerStatsResource Stats;
  ApiPlayerPvPStatsResource PvPStats;
  std::vector<ApiPlayerAttributeResource> Attributes;
  std::vector<ApiPlayerInventoryResource> Inventory;
  std::vector<ApiPlayerStorageResource> Storage;
  std::vector<ApiPlayerChestResource> Chests;
  std::vector<ApiPlayerQuestResource> Quests;
  std::vector<ApiPlayerHuntingResource> Hunts;
  std::vector<ApiPlayerSigilsResource> Sigils;
  std::vector<ApiPlayerWardrobeResource> Wardrobe;
  std::vector<ApiPlayerKillResource> Kills;
  std::vector<ApiPlayerTitleResource> Titles;
  // Components' parts under keys of their own (WritePart), written after the fields above.
  ApiRecordParts Parts;
};

struct ApiSavePlayerResult {
  std::string Jwt;  // the character's next player token
};

// A component's part of the character under a key of its own, for data that the fields above do
// not name; the part's record converts like any other (EMBERVEIL_API_RECORD_JSON in the
// component's own records file). A key the backend did not send leaves the part as it was.
template <typename T>
bool ReadPart(const ApiLoadPlayerResult& loaded, std::string_view key, T& part,
              std::string& error) {
  const std::string* text = loaded.Parts.Find(key);
  if (!text) return true;
  if (FromJsonText(*text, part, &error)) return true;
  error = std::string(key) + ": " + error;
  return false;
}

template <typename T>
void WritePart(ApiSavePlayerResource& record, std::string key, const T& part) {
  record.Parts.Set(std::move(key), ToJsonText(part));
}

// Each record of this file, once: the loaded ones, then the saved ones.
#define EMBERVEIL_LOADED_PLAYER_RECORDS(X) \
  X(ApiPlayerInventoryResult)              \
  X(ApiPlayerStorageResult)                \
  X(ApiPlayerAttributeResult)              \
  X(ApiPlayerChestResource)                \
  X(ApiPlayerQuestResource)                \
  X(ApiPlayerHuntingResource)              \
  X(ApiPlayerSigilsResource)               \
  X(ApiPlayerWardrobeResource)             \
  X(ApiPlayerKillResource)                 \
  X(ApiPlayerTitleResource)                \
  X(ApiGetVipListContactsResponse)         \
  X(ApiLoadPlayerResult)
#define EMBERVEIL_SAVED_PLAYER_RECORDS(X) \
  X(ApiPlayerOutfitResource)              \
  X(ApiPlayerStatsResource)               \
  X(ApiPlayerPvPStatsResource)            \
  X(ApiPlayerAttributeResource)           \
  X(ApiPlayerInventoryResource)           \
  X(ApiPlayerStorageResource)             \
  X(ApiSavePlayerResource)                \
  X(ApiSavePlayerResult)
EMBERVEIL_LOADED_PLAYER_RECORDS(EMBERVEIL_API_RECORD_DECLARE)
EMBERVEIL_SAVED_PLAYER_RECORDS(EMBERVEIL_API_RECORD_DECLARE)

}  // namespace game
