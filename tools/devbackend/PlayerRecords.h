#pragma once
#include <cstdint>
#include <string>

#include "tools/devbackend/BackendFunction.h"

namespace devbackend {

// How a character record leaves the backend: game servers get the server secret key with it,
// clients never do.
enum class Audience { Client, Server };

// The character record (ApiPlayerResult) of one character, carrying the given player token.
Json PlayerResult(FunctionContext& context, int64_t playerId, const std::string& token,
                  Audience audience);

// The character's contacts (ApiGetVipListContactsResponse entries), in the order they were added.
Json ContactList(FunctionContext& context, int64_t ownerPlayerId);

// PremiumDays, Banned and Players of an account, each character with a freshly issued token.
struct AccountSummary {
  int32_t PremiumDays = 0;
  bool Banned = false;
  Json Players = Json::array();
};
AccountSummary SummariseAccount(FunctionContext& context, int64_t credentialId);

// Checks the name, the server and the gender and creates the character; throws ApiError.
int64_t CreateCharacter(FunctionContext& context, int64_t credentialId,
                        const std::string& characterName, int32_t serverId, int32_t gender);

enum class Deletion { OneCharacter, WholeAccount };

// Deletes one character (by its id) or every character of an account (by the account's id).
// Guilds they lead go with them, so that no guild is left without a leader.
void DeleteCharacters(FunctionContext& context, Deletion what, int64_t id);

}  // namespace devbackend
