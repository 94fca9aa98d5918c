/*
 * Gives each account and webhook record its list of JSON keys, each key paired with a reference to
 * the field that holds its value. A Fields overload hands these pairs one by one to a callable, so
 * the same list can serve a callable that writes JSON and one that fills the record from it. The
 * overload is chosen by the record's type, and the macro on the last lines is expanded once for
 * each type in EMBERVEIL_ACCOUNT_RECORDS.
 */
#include "game/core/ApiRecords.h"

#include "game/core/ApiRecordJson.h"

namespace game {

// The key is a string literal apart from the member, so renaming the C++ member leaves the JSON
// unchanged, while editing the literal changes what the backend sees. The record comes in by
// non-const reference so that f may assign to a field as well as read it.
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

// Differs from the email form only in its start: AccessToken stands in for RealName, Email and
// Password.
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

// Has no CredentialType, unlike the registration records; the Jwt takes the place of the sign-in
// data.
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

// Keep the order equal to the struct's declaration order, which the header promises for the JSON.
// A member added to the struct but not here is never handed to f, so it stays out of the
// conversion without a compile error.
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
  // An engine::DateTime, like the two fields after it, so f must accept that type besides text,
  // numbers and booleans.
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
  // The one 64-bit integer of the record: totals above 2147483647 would not fit the int32_t used
  // for the other counts.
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
  // A list of records: f has to convert each element through the ApiPlayerResult overload above.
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

// No mention in a webhook's content may notify anyone: text written by players can never ping
// a channel.
struct DiscordAllowedMentions {
  // Nothing here adds an entry. Discord takes an empty list as "resolve no mention", whereas a
  // post without this object would have its mentions resolved.
  std::vector<std::string> parse;
};

template <typename F>
void Fields(DiscordAllowedMentions& r, F&& f) {
  f("parse", r.parse);
}

template <typename F>
void Fields(DiscordMessage& r, F&& f) {
  f("content", r.content);
  // A local rather than a member of DiscordMessage, so no caller can loosen it. When a message is
  // read, whatever lands in it is dropped on return.
  DiscordAllowedMentions none;
  f("allowed_mentions", none);
}

// A new record needs its overload above and an entry in this list, which also drives the
// declarations in the header. DiscordAllowedMentions is not in the list because it is only used
// inside DiscordMessage.
EMBERVEIL_ACCOUNT_RECORDS(EMBERVEIL_API_RECORD_JSON)

}  // namespace game
