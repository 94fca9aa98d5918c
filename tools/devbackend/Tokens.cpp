/*
 * Issues random tokens for players and accounts and resolves them back to ids. The tables hold
 * only the SHA-256 hash of a token, so the plain text exists just in the returned string, and each
 * lookup hashes what the caller presents. Player tokens can also be rotated, which marks the old
 * row and issues a new token, while account tokens here are only issued and looked up.
 */
#include "tools/devbackend/Tokens.h"

#include "tools/devbackend/ApiError.h"
#include "tools/devbackend/Crypto.h"
#include "tools/devbackend/Database.h"

namespace devbackend {

std::string IssuePlayerToken(Database& db, int64_t playerId, int64_t now) {
  std::string token = RandomToken();
  db.Query("INSERT INTO player_tokens (token_hash, player_id, issued_at) VALUES (?, ?, ?)",
           Sha256Hex(token), playerId, now)
      .Run();
  return token;
}

int64_t RequirePlayerToken(Database& db, const std::string& token, TokenAge age) {
  if (token.empty()) throw ApiError(status::kUnauthorized, "The player token is missing.");
  auto row = db.Query("SELECT player_id, superseded FROM player_tokens WHERE token_hash = ?",
                      Sha256Hex(token));
  if (!row.Step()) throw ApiError(status::kUnauthorized, "The player token is not valid.");
  // The row of a superseded token still names its player, so StaleAllowed gets the id while
  // CurrentOnly gets the stale message.
  if (row.Int(1) != 0 && age == TokenAge::CurrentOnly) {
    throw ApiError(status::kUnauthorized, kStalePlayerTokenMessage);
  }
  return row.Int(0);
}

std::string RotatePlayerToken(Database& db, const std::string& token, int64_t playerId,
                              int64_t now) {
  // The old row is marked, not deleted: with it gone, RequirePlayerToken would call the token
  // invalid instead of stale.
  db.Query("UPDATE player_tokens SET superseded = 1 WHERE token_hash = ?", Sha256Hex(token)).Run();
  return IssuePlayerToken(db, playerId, now);
}

std::string IssueCredentialToken(Database& db, int64_t credentialId, int64_t now) {
  std::string token = RandomToken();
  db.Query("INSERT INTO credential_tokens (token_hash, credential_id, issued_at) VALUES (?, ?, ?)",
           Sha256Hex(token), credentialId, now)
      .Run();
  return token;
}

int64_t RequireCredentialToken(Database& db, const std::string& token) {
  if (token.empty()) throw ApiError(status::kUnauthorized, "The account token is missing.");
  auto row = db.Query("SELECT credential_id FROM credential_tokens WHERE token_hash = ?",
                      Sha256Hex(token));
  if (!row.Step()) throw ApiError(status::kUnauthorized, "The account token is not valid.");
  return row.Int(0);
}

}  // namespace devbackend
