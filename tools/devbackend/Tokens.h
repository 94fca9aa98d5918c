#pragma once
#include <cstdint>
#include <string>

namespace devbackend {

class Database;

// Player tokens name one character. A save supersedes the token it was made with; a superseded
// token is stale and refused wherever the current one is required.
enum class TokenAge { CurrentOnly, StaleAllowed };
// The refusal of a stale token, word for word: a client can tell it from any other failure.
inline constexpr const char* kStalePlayerTokenMessage =
    "The player token is stale: a save has replaced it with a newer one.";

std::string IssuePlayerToken(Database& db, int64_t playerId, int64_t now);
// The character the token names; throws ApiError (401) for an unknown or refused token.
int64_t RequirePlayerToken(Database& db, const std::string& token,
                           TokenAge age = TokenAge::CurrentOnly);
// Supersedes the token and returns its successor.
std::string RotatePlayerToken(Database& db, const std::string& token, int64_t playerId,
                              int64_t now);

// Credential tokens name an account; issued by every sign-in and registration.
std::string IssueCredentialToken(Database& db, int64_t credentialId, int64_t now);
int64_t RequireCredentialToken(Database& db, const std::string& token);

}  // namespace devbackend
