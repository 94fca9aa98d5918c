#include "game/core/ApiRecords.h"

#include <algorithm>
#include <charconv>
#include <concepts>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

namespace game {

using Json = nlohmann::ordered_json;

namespace {

// Each record's fields in declaration order: the one list both the writer and the reader follow.

template <typename F>
void Fields(ApiAuthenticateWithEmailResource& r, F&& f) {
  f("Email", r.Email);
  f("Password", r.Password);
}

template <typename F>
void Fields(ApiGoogleAuthenticateResource& r, F&& f) {
  f("AccessToken", r.AccessToken);
}

template <typename F>
void Fields(ApiAppleAuthenticateResource& r, F&& f) {
  f("AccessToken", r.AccessToken);
}

template <typename F>
void Fields(ApiRegisterWithEmailResource& r, F&& f) {
  f("RealName", r.RealName);
  f("CharacterName", r.CharacterName);
  f("Email", r.Email);
  f("Password", r.Password);
  f("ServerId", r.ServerId);
  f("CredentialType", r.CredentialType);
  f("Gender", r.Gender);
  f("BodyItemId", r.BodyItemId);
  f("BodyItemName", r.BodyItemName);
}

template <typename F>
void Fields(ApiRegisterWithGoogleResource& r, F&& f) {
  f("AccessToken", r.AccessToken);
  f("CharacterName", r.CharacterName);
  f("ServerId", r.ServerId);
  f("CredentialType", r.CredentialType);
  f("Gender", r.Gender);
  f("BodyItemId", r.BodyItemId);
  f("BodyItemName", r.BodyItemName);
}

template <typename F>
void Fields(ApiRegisterWithAppleResource& r, F&& f) {
  f("AccessToken", r.AccessToken);
  f("CharacterName", r.CharacterName);
  f("ServerId", r.ServerId);
  f("CredentialType", r.CredentialType);
  f("Gender", r.Gender);
  f("BodyItemId", r.BodyItemId);
  f("BodyItemName", r.BodyItemName);
}

template <typename F>
void Fields(ApiRequestRecoveryCodeResource& r, F&& f) {
  f("EmailOrCharacterName", r.EmailOrCharacterName);
}

template <typename F>
void Fields(ApiRecoveryConfirmationResource& r, F&& f) {
  f("RecoveryCode", r.RecoveryCode);
  f("NewPassword", r.NewPassword);
}

template <typename F>
void Fields(ApiCreatePlayerResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("CharacterName", r.CharacterName);
  f("ServerId", r.ServerId);
  f("Gender", r.Gender);
  f("BodyItemId", r.BodyItemId);
  f("BodyItemName", r.BodyItemName);
}

template <typename F>
void Fields(DeletePlayerResource& r, F&& f) {
  f("Jwt", r.Jwt);
}

template <typename F>
void Fields(ApiPlayerResult& r, F&& f) {
  f("Jwt", r.Jwt);
  f("PlayerId", r.PlayerId);
  f("CredentialId", r.CredentialId);
  f("PlayerType", r.PlayerType);
  f("PlayerClassId", r.PlayerClassId);
  f("InventoryCapacity", r.InventoryCapacity);
  f("StorageCapacity", r.StorageCapacity);
  f("TotalOfflineSeconds", r.TotalOfflineSeconds);
  f("OfflineTrainingMinutes", r.OfflineTrainingMinutes);
  f("ServerId", r.ServerId);
  f("ServerAddress", r.ServerAddress);
  f("ServerPort", r.ServerPort);
  f("ServerSecretKey", r.ServerSecretKey);
  f("ServerName", r.ServerName);
  f("ServerType", r.ServerType);
  f("Banned", r.Banned);
  f("BanReason", r.BanReason);
  f("BanUntil", r.BanUntil);
  f("PremiumEndDate", r.PremiumEndDate);
  f("MuteEndDate", r.MuteEndDate);
  f("Name", r.Name);
  f("Alive", r.Alive);
  f("Gender", r.Gender);
  f("Health", r.Health);
  f("Mana", r.Mana);
  f("Stamina", r.Stamina);
  f("FoodTime", r.FoodTime);
  f("Level", r.Level);
  f("Experience", r.Experience);
  f("PosX", r.PosX);
  f("PosY", r.PosY);
  f("RespawnSpot", r.RespawnSpot);
  f("OutfitId", r.OutfitId);
  f("OutfitBodyColor", r.OutfitBodyColor);
  f("OutfitHairColor", r.OutfitHairColor);
  f("OutfitHeadColor", r.OutfitHeadColor);
  f("OutfitTorsoColor", r.OutfitTorsoColor);
  f("OutfitLegsColor", r.OutfitLegsColor);
  f("OutfitFeetColor", r.OutfitFeetColor);
  f("SkullStatus", r.SkullStatus);
  f("WhiteSkullTimer", r.WhiteSkullTimer);
  f("RedSkullTimer", r.RedSkullTimer);
  f("BlackSkullTimer", r.BlackSkullTimer);
  f("GuildId", r.GuildId);
  f("GuildName", r.GuildName);
  f("GuildRole", r.GuildRole);
  f("GuildKills", r.GuildKills);
  f("GuildDeaths", r.GuildDeaths);
}

template <typename F>
void Fields(ApiAuthenticateResult& r, F&& f) {
  f("PremiumDays", r.PremiumDays);
  f("Banned", r.Banned);
  f("ReturningPlayer", r.ReturningPlayer);
  f("CredentialJwt", r.CredentialJwt);
  f("Players", r.Players);
}

template <typename F>
void Fields(ApiRegisterNewPlayerResult& r, F&& f) {
  f("CredentialJwt", r.CredentialJwt);
  f("PremiumDays", r.PremiumDays);
  f("Banned", r.Banned);
  f("Players", r.Players);
}

template <typename F>
void Fields(ApiCreatePlayerResult& r, F&& f) {
  f("CredentialJwt", r.CredentialJwt);
  f("PremiumDays", r.PremiumDays);
  f("Banned", r.Banned);
  f("Players", r.Players);
}

template <typename F>
void Fields(ApiDeletePlayerResult& r, F&& f) {
  f("CredentialJwt", r.CredentialJwt);
  f("PremiumDays", r.PremiumDays);
  f("Banned", r.Banned);
  f("Players", r.Players);
}

template <typename F>
void Fields(ApiPlayerJwtResource& r, F&& f) {
  f("Jwt", r.Jwt);
}

template <typename F>
void Fields(ApiDeleteCredentialResource& r, F&& f) {
  f("Jwt", r.Jwt);
}

template <typename F>
void Fields(ApiGetVipListContactsResource& r, F&& f) {
  f("Jwt", r.Jwt);
}

template <typename F>
void Fields(ApiPlayerInventoryResult& r, F&& f) {
  f("Id", r.Id);
  f("ItemId", r.ItemId);
  f("Equipped", r.Equipped);
  f("StarRankId", r.StarRankId);
  f("Level", r.Level);
  f("Experience", r.Experience);
  f("Timestamp", r.Timestamp);
  f("Quantity", r.Quantity);
}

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
void Fields(AddContactToVipListResponse& r, F&& f) {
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
}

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
}

template <typename F>
void Fields(ApiSavePlayerResult& r, F&& f) {
  f("Jwt", r.Jwt);
}

template <typename F>
void Fields(ApiCreateGuildResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("Name", r.Name);
}

template <typename F>
void Fields(ApiCreateGuildResult& r, F&& f) {
  f("GuildId", r.GuildId);
  f("AlreadyExists", r.AlreadyExists);
}

template <typename F>
void Fields(ApiChangeGuildNameResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("GuildId", r.GuildId);
  f("NewName", r.NewName);
}

template <typename F>
void Fields(ApiDeleteGuildResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("GuildId", r.GuildId);
}

template <typename F>
void Fields(ApiLeaveGuildResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("GuildId", r.GuildId);
}

template <typename F>
void Fields(ApiGetGuildMembersResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("GuildId", r.GuildId);
}

template <typename F>
void Fields(ApiAddMemberToGuildResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("GuildId", r.GuildId);
  f("MemberPlayerId", r.MemberPlayerId);
}

template <typename F>
void Fields(ApiRemoveMemberFromGuildResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("GuildId", r.GuildId);
  f("MemberPlayerId", r.MemberPlayerId);
}

template <typename F>
void Fields(ApiChangeGuildMemberRoleResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("GuildId", r.GuildId);
  f("MemberPlayerId", r.MemberPlayerId);
  f("NewRole", r.NewRole);
  f("NewRoleName", r.NewRoleName);
}

template <typename F>
void Fields(ApiGuildInfoResult& r, F&& f) {
  f("GuildName", r.GuildName);
  f("GuildLeaderPlayerId", r.GuildLeaderPlayerId);
  f("GuildLeaderPlayerName", r.GuildLeaderPlayerName);
  f("GuildAge", r.GuildAge);
}

template <typename F>
void Fields(ApiGuildMemberResult& r, F&& f) {
  f("PlayerId", r.PlayerId);
  f("PlayerName", r.PlayerName);
  f("PlayerLevel", r.PlayerLevel);
  f("PlayerClassId", r.PlayerClassId);
  f("PlayerGuildRole", r.PlayerGuildRole);
  f("PlayerGuildKills", r.PlayerGuildKills);
  f("PlayerGuildDeaths", r.PlayerGuildDeaths);
  f("PlayerGuildJoinedDays", r.PlayerGuildJoinedDays);
}

template <typename F>
void Fields(ApiGetGuildMembersResult& r, F&& f) {
  f("Guild", r.Guild);
  f("Members", r.Members);
}

template <typename F>
void Fields(ApiSetPlayerMuteEndDateResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("ServerSecretKey", r.ServerSecretKey);
  f("MuteEndDate", r.MuteEndDate);
}

template <typename F>
void Fields(ApiSetPlayerBanResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("ServerSecretKey", r.ServerSecretKey);
  f("PlayerName", r.PlayerName);
  f("BanReason", r.BanReason);
  f("BanUntil", r.BanUntil);
}

template <typename F>
void Fields(ApiPlayerDeliveryData& r, F&& f) {
  f("Id", r.Id);
  f("Gems", r.Gems);
  f("PremiumDays", r.PremiumDays);
}

template <typename F>
void Fields(ApiPlayerDeliveryResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("PlayerDeliveryId", r.PlayerDeliveryId);
}

template <typename F>
void Fields(ApiAddContactToVipListResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("ContactName", r.ContactName);
}

template <typename F>
void Fields(ApiRemoveContactFromVipListResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("ContactPlayerId", r.ContactPlayerId);
}

template <typename F>
void Fields(ApiSetVipListContactMutedResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("ContactPlayerId", r.ContactPlayerId);
  f("Muted", r.Muted);
}

template <typename F>
void Fields(DiscordMessage& r, F&& f) {
  f("content", r.content);
}

template <typename T, typename F>
void Fields(ApiResponse<T>& r, F&& f) {
  f("HasErrors", r.HasErrors);
  f("TotalRecords", r.TotalRecords);
  f("Message", r.Message);
  f("Object", r.Object);
}

// Something a field visitor can be applied to.
struct ProbeVisitor {
  template <typename V>
  void operator()(const char*, V&) const {}
};
template <typename T>
concept Record = requires(T& record) {
  Fields(record, ProbeVisitor{});
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

// Writing.

Json WriteValue(const std::string& value) { return value; }
Json WriteValue(bool value) { return value; }
Json WriteValue(int32_t value) { return value; }
Json WriteValue(int64_t value) { return value; }
// The float's shortest decimal text, so that 0.1f goes out as 0.1 and not 0.10000000149011612.
Json WriteValue(float value) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  *end = '\0';
  return std::strtod(text, nullptr);
}
Json WriteValue(const engine::DateTime& value) { return value.ToIsoString(); }

template <Record R>
Json WriteValue(const R& record);
template <typename T>
Json WriteValue(const std::vector<T>& list);

Json WriteValue(const DiscordMessage& message) {
  Json out = Json::object();
  out["content"] = message.content;
  out["allowed_mentions"] = Json{{"parse", Json::array()}};
  return out;
}

template <Record R>
Json WriteValue(const R& record) {
  Json out = Json::object();
  // Fields hands out mutable references for the reader's sake; the writer only reads them.
  Fields(const_cast<R&>(record),
         [&out](const char* key, const auto& value) { out[key] = WriteValue(value); });
  return out;
}

template <typename T>
Json WriteValue(const std::vector<T>& list) {
  Json out = Json::array();
  for (const T& item : list) out.push_back(WriteValue(item));
  return out;
}

// Reading.

std::string_view KindName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    default:
      return "an unexpected value";
  }
}

[[noreturn]] void Fail(const std::string& path, std::string_view expected, const Json& value) {
  throw ApiRecordError((path.empty() ? std::string("(root)") : path) + ": expected " +
                       std::string(expected) + ", got " + std::string(KindName(value)));
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// The exact name first, then the name in any case, as the backend's own reader matches them.
const Json* Member(const Json& object, const char* key) {
  if (auto found = object.find(key); found != object.end()) return &*found;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (SameIgnoringCase(it.key(), key)) return &it.value();
  }
  return nullptr;
}

void ReadValue(const Json& in, std::string& out, const std::string& path) {
  if (!in.is_string()) Fail(path, "a string", in);
  out = in.get<std::string>();
}

void ReadValue(const Json& in, bool& out, const std::string& path) {
  if (!in.is_boolean()) Fail(path, "a boolean", in);
  out = in.get<bool>();
}

template <typename I>
requires(std::integral<I> && !std::same_as<I, bool>) void ReadValue(const Json& in, I& out,
                                                                    const std::string& path) {
  constexpr auto kMin = std::numeric_limits<I>::min();
  constexpr auto kMax = std::numeric_limits<I>::max();
  const std::string_view expected = sizeof(I) == 4 ? "a 32-bit integer" : "a 64-bit integer";
  if (in.is_number_unsigned()) {
    auto value = in.get<uint64_t>();
    if (value > static_cast<uint64_t>(kMax)) Fail(path, expected, in);
    out = static_cast<I>(value);
  } else if (in.is_number_integer()) {
    auto value = in.get<int64_t>();
    if (value < kMin || value > kMax) Fail(path, expected, in);
    out = static_cast<I>(value);
  } else if (in.is_number_float()) {
    // 3.0 is an integer to the backend's reader; 3.5 is not. The range is checked before the
    // conversion, which is undefined outside it; kMax + 1 is a power of two, exact as a double.
    double value = in.get<double>();
    constexpr double kBelow = static_cast<double>(kMin);
    constexpr double kAbove = static_cast<double>(kMax) + 1.0;
    if (!(value >= kBelow && value < kAbove) || value != std::trunc(value)) {
      Fail(path, expected, in);
    }
    out = static_cast<I>(value);
  } else {
    Fail(path, expected, in);
  }
}

void ReadValue(const Json& in, float& out, const std::string& path) {
  if (!in.is_number()) Fail(path, "a number", in);
  out = in.get<float>();
}

void ReadValue(const Json& in, engine::DateTime& out, const std::string& path) {
  if (!in.is_string()) Fail(path, "a date text", in);
  auto date = engine::DateTime::TryParseIso(in.get<std::string>());
  if (!date) {
    throw ApiRecordError(path + ": expected a date \"yyyy-MM-ddTHH:mm:ss\", got \"" +
                         in.get<std::string>() + "\"");
  }
  out = *date;
}

template <Record R>
void ReadValue(const Json& in, R& record, const std::string& path);
template <typename T>
void ReadValue(const Json& in, std::vector<T>& list, const std::string& path);

template <Record R>
void ReadValue(const Json& in, R& record, const std::string& path) {
  if (!in.is_object()) Fail(path, "an object", in);
  Fields(record, [&](const char* key, auto& value) {
    const Json* member = Member(in, key);
    if (member != nullptr && !member->is_null()) ReadValue(*member, value, path + "/" + key);
  });
}

template <typename T>
void ReadValue(const Json& in, std::vector<T>& list, const std::string& path) {
  if (!in.is_array()) Fail(path, "an array", in);
  list.clear();
  list.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    ReadValue(in[i], list.emplace_back(), path + "/" + std::to_string(i));
  }
}

}  // namespace

template <typename T>
void WriteJson(Json& json, const T& record) {
  json = WriteValue(record);
}

template <typename T>
void ReadJson(const Json& json, T& record) {
  T read{};
  ReadValue(json, read, "");
  record = std::move(read);
}

template <typename T>
std::string ToJsonText(const T& record) {
  // Player text may hold broken UTF-8: it goes out replaced, never as an exception.
  return WriteValue(record).dump(-1, ' ', false, Json::error_handler_t::replace);
}

template <typename T>
bool FromJsonText(std::string_view text, T& record, std::string* error) {
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    if (error) *error = "not valid JSON";
    return false;
  }
  try {
    ReadJson(json, record);
    return true;
  } catch (const ApiRecordError& e) {
    if (error) *error = e.what();
    return false;
  }
}

#define EMBERVEIL_API_RECORDS(X)         \
  X(ApiAuthenticateWithEmailResource)    \
  X(ApiGoogleAuthenticateResource)       \
  X(ApiAppleAuthenticateResource)        \
  X(ApiRegisterWithEmailResource)        \
  X(ApiRegisterWithGoogleResource)       \
  X(ApiRegisterWithAppleResource)        \
  X(ApiRequestRecoveryCodeResource)      \
  X(ApiRecoveryConfirmationResource)     \
  X(ApiCreatePlayerResource)             \
  X(DeletePlayerResource)                \
  X(ApiPlayerResult)                     \
  X(ApiAuthenticateResult)               \
  X(ApiRegisterNewPlayerResult)          \
  X(ApiCreatePlayerResult)               \
  X(ApiDeletePlayerResult)               \
  X(ApiPlayerJwtResource)                \
  X(ApiDeleteCredentialResource)         \
  X(ApiGetVipListContactsResource)       \
  X(ApiPlayerInventoryResult)            \
  X(ApiPlayerStorageResult)              \
  X(ApiPlayerAttributeResult)            \
  X(ApiPlayerChestResource)              \
  X(ApiPlayerQuestResource)              \
  X(ApiPlayerHuntingResource)            \
  X(ApiPlayerSigilsResource)             \
  X(ApiPlayerWardrobeResource)           \
  X(ApiPlayerKillResource)               \
  X(ApiPlayerTitleResource)              \
  X(ApiGetVipListContactsResponse)       \
  X(AddContactToVipListResponse)         \
  X(ApiLoadPlayerResult)                 \
  X(ApiPlayerOutfitResource)             \
  X(ApiPlayerStatsResource)              \
  X(ApiPlayerPvPStatsResource)           \
  X(ApiPlayerAttributeResource)          \
  X(ApiPlayerInventoryResource)          \
  X(ApiPlayerStorageResource)            \
  X(ApiSavePlayerResource)               \
  X(ApiSavePlayerResult)                 \
  X(ApiCreateGuildResource)              \
  X(ApiCreateGuildResult)                \
  X(ApiChangeGuildNameResource)          \
  X(ApiDeleteGuildResource)              \
  X(ApiLeaveGuildResource)               \
  X(ApiGetGuildMembersResource)          \
  X(ApiAddMemberToGuildResource)         \
  X(ApiRemoveMemberFromGuildResource)    \
  X(ApiChangeGuildMemberRoleResource)    \
  X(ApiGuildInfoResult)                  \
  X(ApiGuildMemberResult)                \
  X(ApiGetGuildMembersResult)            \
  X(ApiSetPlayerMuteEndDateResource)     \
  X(ApiSetPlayerBanResource)             \
  X(ApiPlayerDeliveryData)               \
  X(ApiPlayerDeliveryResource)           \
  X(ApiAddContactToVipListResource)      \
  X(ApiRemoveContactFromVipListResource) \
  X(ApiSetVipListContactMutedResource)   \
  X(DiscordMessage)

#define EMBERVEIL_INSTANTIATE_ONE(T)                                 \
  template std::string ToJsonText<T>(const T&);                      \
  template bool FromJsonText<T>(std::string_view, T&, std::string*); \
  template void WriteJson<T>(Json&, const T&);                       \
  template void ReadJson<T>(const Json&, T&);
#define EMBERVEIL_INSTANTIATE(R)            \
  EMBERVEIL_INSTANTIATE_ONE(R)              \
  EMBERVEIL_INSTANTIATE_ONE(std::vector<R>) \
  EMBERVEIL_INSTANTIATE_ONE(ApiResponse<R>) \
  EMBERVEIL_INSTANTIATE_ONE(ApiResponse<std::vector<R>>)

EMBERVEIL_API_RECORDS(EMBERVEIL_INSTANTIATE)

}  // namespace game
