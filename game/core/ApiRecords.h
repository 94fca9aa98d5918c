#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"

// Records exchanged with the account backend and the webhooks. Their JSON form writes the fields
// in declaration order under these names; reading leaves a missing or null field at its default.
// Enumerated values (player type, class, gender, item and other identifiers) travel as numbers.

namespace game {

// The envelope of every backend answer.
template <typename T>
struct ApiResponse {
  bool HasErrors = false;
  int32_t TotalRecords = 0;
  std::string Message;  // an error text or a translation key
  T Object{};
};

// The answer type of a post whose reply is not read (webhooks).
struct ApiNoAnswer {};

// A JSON value of a record that has the wrong kind or range; names the field's JSON pointer.
class ApiRecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Defined for every record below, for a std::vector of one, and for ApiResponse of either.
template <typename T>
std::string ToJsonText(const T& record);
// False (and the reason in `error`) for text that is not JSON or does not fit the record.
template <typename T>
bool FromJsonText(std::string_view text, T& record, std::string* error = nullptr);
template <typename T>
void WriteJson(nlohmann::ordered_json& json, const T& record);
// Throws ApiRecordError.
template <typename T>
void ReadJson(const nlohmann::ordered_json& json, T& record);

// Sign-in, registration and recovery (client).

struct ApiAuthenticateWithEmailResource {
  std::string Email;
  std::string Password;
};

struct ApiGoogleAuthenticateResource {
  std::string AccessToken;
};

struct ApiAppleAuthenticateResource {
  std::string AccessToken;
};

struct ApiRegisterWithEmailResource {
  std::string RealName;
  std::string CharacterName;
  std::string Email;
  std::string Password;
  int32_t ServerId = 0;
  int32_t CredentialType = 0;
  int32_t Gender = 0;
  int32_t BodyItemId = 0;
  std::string BodyItemName;
};

struct ApiRegisterWithGoogleResource {
  std::string AccessToken;
  std::string CharacterName;
  int32_t ServerId = 0;
  int32_t CredentialType = 0;
  int32_t Gender = 0;
  int32_t BodyItemId = 0;
  std::string BodyItemName;
};

struct ApiRegisterWithAppleResource {
  std::string AccessToken;
  std::string CharacterName;
  int32_t ServerId = 0;
  int32_t CredentialType = 0;
  int32_t Gender = 0;
  int32_t BodyItemId = 0;
  std::string BodyItemName;
};

struct ApiRequestRecoveryCodeResource {
  std::string EmailOrCharacterName;
};

struct ApiRecoveryConfirmationResource {
  std::string RecoveryCode;
  std::string NewPassword;
};

struct ApiCreatePlayerResource {
  std::string Jwt;
  std::string CharacterName;
  int32_t ServerId = 0;
  int32_t Gender = 0;
  int32_t BodyItemId = 0;
  std::string BodyItemName;
};

struct DeletePlayerResource {
  std::string Jwt;
};

// A character as the backend lists and loads it.
struct ApiPlayerResult {
  std::string Jwt;
  int32_t PlayerId = 0;
  int32_t CredentialId = 0;
  int32_t PlayerType = 0;
  int32_t PlayerClassId = 0;
  int32_t InventoryCapacity = 0;
  int32_t StorageCapacity = 0;
  int32_t TotalOfflineSeconds = 0;
  int32_t OfflineTrainingMinutes = 0;
  int32_t ServerId = 0;
  std::string ServerAddress;
  int32_t ServerPort = 0;
  std::string ServerSecretKey;
  std::string ServerName;
  int32_t ServerType = 0;
  bool Banned = false;
  std::string BanReason;
  engine::DateTime BanUntil;
  engine::DateTime PremiumEndDate;
  engine::DateTime MuteEndDate;
  std::string Name;
  bool Alive = false;
  int32_t Gender = 0;
  int32_t Health = 0;
  int32_t Mana = 0;
  int32_t Stamina = 0;
  int32_t FoodTime = 0;
  int32_t Level = 0;
  int64_t Experience = 0;
  float PosX = 0;
  float PosY = 0;
  std::string RespawnSpot;
  int32_t OutfitId = 0;
  std::string OutfitBodyColor;
  std::string OutfitHairColor;
  std::string OutfitHeadColor;
  std::string OutfitTorsoColor;
  std::string OutfitLegsColor;
  std::string OutfitFeetColor;
  int32_t SkullStatus = 0;
  int32_t WhiteSkullTimer = 0;
  int32_t RedSkullTimer = 0;
  int32_t BlackSkullTimer = 0;
  int32_t GuildId = 0;
  std::string GuildName;
  int32_t GuildRole = 0;
  int32_t GuildKills = 0;
  int32_t GuildDeaths = 0;
};

struct ApiAuthenticateResult {
  int32_t PremiumDays = 0;
  bool Banned = false;
  bool ReturningPlayer = false;
  std::string CredentialJwt;
  std::vector<ApiPlayerResult> Players;
};

struct ApiRegisterNewPlayerResult {
  std::string CredentialJwt;
  int32_t PremiumDays = 0;
  bool Banned = false;
  std::vector<ApiPlayerResult> Players;
};

struct ApiCreatePlayerResult {
  std::string CredentialJwt;
  int32_t PremiumDays = 0;
  bool Banned = false;
  std::vector<ApiPlayerResult> Players;
};

struct ApiDeletePlayerResult {
  std::string CredentialJwt;
  int32_t PremiumDays = 0;
  bool Banned = false;
  std::vector<ApiPlayerResult> Players;
};

struct ApiPlayerJwtResource {
  std::string Jwt;
};

struct ApiDeleteCredentialResource {
  std::string Jwt;
};

struct ApiGetVipListContactsResource {
  std::string Jwt;
};

// Loaded character (server).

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

struct AddContactToVipListResponse {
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
};

// Character save (server).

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
};

struct ApiSavePlayerResult {
  std::string Jwt;  // the character's next player token
};

// Guilds.

struct ApiCreateGuildResource {
  std::string Jwt;
  std::string Name;
};

struct ApiCreateGuildResult {
  int32_t GuildId = 0;
  bool AlreadyExists = false;
};

struct ApiChangeGuildNameResource {
  std::string Jwt;
  int32_t GuildId = 0;
  std::string NewName;
};

struct ApiDeleteGuildResource {
  std::string Jwt;
  int32_t GuildId = 0;
};

struct ApiLeaveGuildResource {
  std::string Jwt;
  int32_t GuildId = 0;
};

struct ApiGetGuildMembersResource {
  std::string Jwt;
  int32_t GuildId = 0;
};

struct ApiAddMemberToGuildResource {
  std::string Jwt;
  int32_t GuildId = 0;
  int32_t MemberPlayerId = 0;
};

struct ApiRemoveMemberFromGuildResource {
  std::string Jwt;
  int32_t GuildId = 0;
  int32_t MemberPlayerId = 0;
};

struct ApiChangeGuildMemberRoleResource {
  std::string Jwt;
  int32_t GuildId = 0;
  int32_t MemberPlayerId = 0;
  int32_t NewRole = 0;
  std::string NewRoleName;
};

struct ApiGuildInfoResult {
  std::string GuildName;
  int32_t GuildLeaderPlayerId = 0;
  std::string GuildLeaderPlayerName;
  int32_t GuildAge = 0;  // days
};

struct ApiGuildMemberResult {
  int32_t PlayerId = 0;
  std::string PlayerName;
  int32_t PlayerLevel = 0;
  int32_t PlayerClassId = 0;
  int32_t PlayerGuildRole = 0;
  int32_t PlayerGuildKills = 0;
  int32_t PlayerGuildDeaths = 0;
  int32_t PlayerGuildJoinedDays = 0;
};

struct ApiGetGuildMembersResult {
  ApiGuildInfoResult Guild;
  std::vector<ApiGuildMemberResult> Members;
};

// Moderation (dates as "yyyy-MM-dd HH:mm:ss", universal time).

struct ApiSetPlayerMuteEndDateResource {
  std::string Jwt;
  std::string ServerSecretKey;
  std::string MuteEndDate;
};

struct ApiSetPlayerBanResource {
  std::string Jwt;  // the acting game master's
  std::string ServerSecretKey;
  std::string PlayerName;
  std::string BanReason;
  std::string BanUntil;
};

// Deliveries of purchases.

struct ApiPlayerDeliveryData {
  std::string Id;
  int32_t Gems = 0;
  int32_t PremiumDays = 0;
};

struct ApiPlayerDeliveryResource {
  std::string Jwt;
  std::string PlayerDeliveryId;
};

// Contact list.

struct ApiAddContactToVipListResource {
  std::string Jwt;
  std::string ContactName;
};

struct ApiRemoveContactFromVipListResource {
  std::string Jwt;
  int32_t ContactPlayerId = 0;
};

struct ApiSetVipListContactMutedResource {
  std::string Jwt;
  int32_t ContactPlayerId = 0;
  bool Muted = false;
};

// A webhook post. Its JSON form also says that no mention in the content may notify anyone, so
// that text written by players can never ping a channel.
struct DiscordMessage {
  std::string content;
};

}  // namespace game
