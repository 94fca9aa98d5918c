#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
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
  // Not part of the record: set when no envelope came from the backend (no connection, an error
  // page, a body that is not an envelope). Message is then this program's own diagnostic, which
  // names the backend's address: for the log, never for a player.
  bool LocalFailure = false;
};

// The answer type of a post whose reply is not read (webhooks).
struct ApiNoAnswer {};

// The parts of a record under keys that its fields do not name, each kept as its JSON text. A
// record that holds one reads every other key into it and writes them after its fields, so a
// component can keep its own part of a record under its own key.
struct ApiRecordParts {
  std::vector<std::pair<std::string, std::string>> entries;

  // Null when the key is not there.
  const std::string* Find(std::string_view key) const {
    for (const auto& [name, text] : entries)
      if (name == key) return &text;
    return nullptr;
  }
  // Replaces the part under the key, or adds it at the end.
  void Set(std::string key, std::string json) {
    for (auto& [name, text] : entries)
      if (name == key) {
        text = std::move(json);
        return;
      }
    entries.emplace_back(std::move(key), std::move(json));
  }
};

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

// A record inside another one, converted by the file that lists the inner record's fields; the
// error of a read names the field's path.
template <typename T>
void WriteNestedJson(nlohmann::ordered_json& json, const T& record);
template <typename T>
void ReadNestedJson(const nlohmann::ordered_json& json, T& record, const std::string& path);

#define EMBERVEIL_API_RECORD_DECLARE(R)                                    \
  template <>                                                              \
  void WriteNestedJson<R>(nlohmann::ordered_json & json, const R& record); \
  template <>                                                              \
  void ReadNestedJson<R>(const nlohmann::ordered_json& json, R& record, const std::string& path);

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

// A webhook post. Its JSON form also says that no mention in the content may notify anyone, so
// that text written by players can never ping a channel.
struct DiscordMessage {
  std::string content;
};

// Each record of this file, once.
#define EMBERVEIL_ACCOUNT_RECORDS(X)  \
  X(ApiAuthenticateWithEmailResource) \
  X(ApiGoogleAuthenticateResource)    \
  X(ApiAppleAuthenticateResource)     \
  X(ApiRegisterWithEmailResource)     \
  X(ApiRegisterWithGoogleResource)    \
  X(ApiRegisterWithAppleResource)     \
  X(ApiRequestRecoveryCodeResource)   \
  X(ApiRecoveryConfirmationResource)  \
  X(ApiCreatePlayerResource)          \
  X(DeletePlayerResource)             \
  X(ApiPlayerResult)                  \
  X(ApiAuthenticateResult)            \
  X(ApiRegisterNewPlayerResult)       \
  X(ApiCreatePlayerResult)            \
  X(ApiDeletePlayerResult)            \
  X(ApiPlayerJwtResource)             \
  X(ApiDeleteCredentialResource)      \
  X(DiscordMessage)
EMBERVEIL_ACCOUNT_RECORDS(EMBERVEIL_API_RECORD_DECLARE)

}  // namespace game
