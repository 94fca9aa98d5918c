/*
 * Signs accounts in, registers them and deletes them, for e-mail accounts and for two provider
 * kinds that share one code path. Each handler does its database work inside one transaction and
 * commits last, so a refusal thrown as ApiError leaves before Commit is reached. Sign-in and
 * registration both answer with a fresh credential token and a summary of the account; sign-in
 * also says whether the account was found. Deletion starts from a player token instead and works
 * its way up to the account. The table at the end ties each handler to its public name, its kind
 * of caller and its request schema.
 */
#include <optional>

#include "tools/devbackend/ApiError.h"
#include "tools/devbackend/BackendFunction.h"
#include "tools/devbackend/BackendSettings.h"
#include "tools/devbackend/Crypto.h"
#include "tools/devbackend/Database.h"
#include "tools/devbackend/Names.h"
#include "tools/devbackend/PlayerRecords.h"
#include "tools/devbackend/Records.h"
#include "tools/devbackend/Tokens.h"

namespace devbackend {
namespace {

// The account kinds, numbered as the registration records carry them.
enum class CredentialType : int32_t { Google = 0, Apple = 1, Email = 2 };

// Subject identifies the account in lookups. Email is merely stored at registration and may be
// empty.
struct ProviderIdentity {
  std::string Subject;
  std::string Email;
};

// Only the test issuer is trusted: "test:<subject>:<email>", and only while the settings allow
// it. A real provider's token cannot be checked offline, so it is refused rather than believed.
ProviderIdentity ReadAccessToken(const FunctionContext& context, const std::string& token) {
  constexpr std::string_view kPrefix = "test:";
  if (!context.Settings.TestIssuerEnabled) {
    throw ApiError(status::kUnauthorized,
                   "The access token was refused: this backend accepts no token issuer.");
  }
  // Searching backwards from position 0 can match at the very start only, which makes this a
  // starts-with test.
  if (token.rfind(kPrefix, 0) != 0) {
    throw ApiError(status::kUnauthorized,
                   "The access token was refused: it does not come from the test issuer.");
  }
  const std::string rest = token.substr(kPrefix.size());
  // The first colon after the prefix splits the token: "test:42:a:b" gives subject "42" and e-mail
  // "a:b". Without a second colon, find returns npos and substr takes the whole rest, so "test:42"
  // gives subject "42" and an empty e-mail.
  const auto colon = rest.find(':');
  ProviderIdentity identity{rest.substr(0, colon),
                            colon == std::string::npos ? "" : rest.substr(colon + 1)};
  // Both "test:" and "test::x" end here. Without this check, tokens lacking a subject would all
  // lead to one shared account.
  if (identity.Subject.empty()) {
    throw ApiError(status::kUnauthorized, "The access token was refused: it names no subject.");
  }
  return identity;
}

// Matches on the pair of kind and subject, so the same subject under Google and under Apple names
// two separate accounts. An empty result is a normal outcome: sign-in reports a new player, and
// registration may go ahead.
std::optional<int64_t> FindProviderAccount(Database& db, CredentialType type,
                                           const std::string& subject) {
  auto row = db.Query("SELECT id FROM credentials WHERE credential_type = ? AND subject = ?",
                      static_cast<int32_t>(type), subject);
  if (!row.Step()) return std::nullopt;
  return row.Int(0);
}

// An empty credentialId is valid input: the answer then keeps the same keys, with a default
// summary, an empty token and ReturningPlayer false. No token is issued in that case.
Json SignedInResult(FunctionContext& context, std::optional<int64_t> credentialId) {
  AccountSummary summary;
  std::string credentialToken;
  if (credentialId) {
    summary = SummariseAccount(context, *credentialId);
    credentialToken = IssueCredentialToken(context.Db, *credentialId, context.Now);
  }
  return {{"PremiumDays", summary.PremiumDays},
          {"Banned", summary.Banned},
          {"ReturningPlayer", credentialId.has_value()},
          {"CredentialJwt", credentialToken},
          {"Players", summary.Players}};
}

// Unlike the sign-in answer this has no ReturningPlayer key. Callers run it after CreateCharacter,
// so the summary is taken with the first character in place.
Json RegisteredResult(FunctionContext& context, int64_t credentialId) {
  AccountSummary summary = SummariseAccount(context, credentialId);
  return {{"CredentialJwt", IssueCredentialToken(context.Db, credentialId, context.Now)},
          {"PremiumDays", summary.PremiumDays},
          {"Banned", summary.Banned},
          {"Players", summary.Players}};
}

// The number in the request must agree with the function that was called: a request carrying 1
// sent to the Google registration is refused with a message asking for 0.
void RequireCredentialType(const Json& request, CredentialType expected) {
  if (request["CredentialType"].get<int32_t>() != static_cast<int32_t>(expected)) {
    throw ApiError(status::kBadRequest, "CredentialType must be " +
                                            std::to_string(static_cast<int32_t>(expected)) +
                                            " for this registration.");
  }
}

// An unknown address is no error: the answer says the player is new, which opens registration.
Answer AuthenticateWithEmail(FunctionContext& context, const Json& request) {
  // Registration normalizes the address with the same function before storing it; the lookup below
  // finds the row only while both sides do so. The password is compared exactly as sent.
  const std::string email = NormalizeEmail(request["Email"].get<std::string>());
  const std::string password = request["Password"].get<std::string>();
  // Tested after normalizing, so an address that normalizes to nothing is refused as well.
  if (email.empty() || password.empty()) {
    throw ApiError(status::kBadRequest, "The e-mail address and the password are both required.");
  }
  Transaction transaction(context.Db);
  auto row = context.Db.Query(
      "SELECT id, password_hash FROM credentials WHERE credential_type = ? AND email = ?",
      static_cast<int32_t>(CredentialType::Email), email);
  std::optional<int64_t> credentialId;
  if (row.Step()) {
    // Result columns count from zero in the order of the SELECT, so 1 is password_hash and 0 is
    // id.
    if (!VerifyPassword(password, row.Text(1))) {
      throw ApiError(status::kUnauthorized, "The e-mail address or the password is wrong.");
    }
    credentialId = row.Int(0);
  }
  Json result = SignedInResult(context, credentialId);
  transaction.Commit();
  return Answer::One(std::move(result));
}

// The token is read before the transaction opens, so a refused token costs no database work. The
// type decides which group of accounts the subject is looked up in.
Answer AuthenticateWithProvider(FunctionContext& context, const Json& request,
                                CredentialType type) {
  const ProviderIdentity identity =
      ReadAccessToken(context, request["AccessToken"].get<std::string>());
  Transaction transaction(context.Db);
  Json result = SignedInResult(context, FindProviderAccount(context.Db, type, identity.Subject));
  transaction.Commit();
  return Answer::One(std::move(result));
}

// BackendFunction::Run is a plain function pointer taking a context and a request, so it cannot
// carry the account kind; a small wrapper per kind supplies it.
Answer AuthenticateWithGoogle(FunctionContext& context, const Json& request) {
  return AuthenticateWithProvider(context, request, CredentialType::Google);
}

Answer AuthenticateWithApple(FunctionContext& context, const Json& request) {
  return AuthenticateWithProvider(context, request, CredentialType::Apple);
}

// Creates the credential and its first character together. The cheap checks on the request come
// first, then the duplicate check and the inserts share one transaction.
Answer RegisterWithEmail(FunctionContext& context, const Json& request) {
  RequireCredentialType(request, CredentialType::Email);
  const std::string email = NormalizeEmail(request["Email"].get<std::string>());
  const std::string password = request["Password"].get<std::string>();
  if (!IsValidEmail(email)) throw ApiError(status::kBadRequest, "The e-mail address is not valid.");
  if (password.empty()) throw ApiError(status::kBadRequest, "The password is empty.");

  Transaction transaction(context.Db);
  if (context.Db
          .Query("SELECT 1 FROM credentials WHERE credential_type = ? AND email = ?",
                 static_cast<int32_t>(CredentialType::Email), email)
          .Step()) {
    throw ApiError(status::kConflict, "An account with this e-mail address already exists.");
  }
  // The iteration count comes from the settings at the time of registering. VerifyPassword is
  // given the stored text alone, so sign-in does not consult that setting.
  context.Db
      .Query(
          "INSERT INTO credentials (credential_type, email, password_hash, real_name,"
          " created_at) VALUES (?, ?, ?, ?, ?)",
          static_cast<int32_t>(CredentialType::Email), email,
          HashPassword(password, context.Settings.PasswordHashIterations),
          request["RealName"].get<std::string>(), context.Now)
      .Run();
  // Read straight after the insert, before CreateCharacter can add rows of its own and change what
  // the last insert was.
  const int64_t credentialId = context.Db.LastInsertId();
  // If this throws, Commit below is not reached, so the new credential is not committed without a
  // character.
  CreateCharacter(context, credentialId, request["CharacterName"].get<std::string>(),
                  request["ServerId"].get<int32_t>(), request["Gender"].get<int32_t>());
  Json result = RegisteredResult(context, credentialId);
  transaction.Commit();
  return Answer::One(std::move(result));
}

// Follows the e-mail registration, but an account counts as a duplicate by kind and subject. The
// e-mail address is stored without a duplicate check here.
Answer RegisterWithProvider(FunctionContext& context, const Json& request, CredentialType type) {
  RequireCredentialType(request, type);
  const ProviderIdentity identity =
      ReadAccessToken(context, request["AccessToken"].get<std::string>());
  Transaction transaction(context.Db);
  // Tests whether the optional holds a value, not the id itself, so even an id of 0 would count as
  // an existing account.
  if (FindProviderAccount(context.Db, type, identity.Subject)) {
    throw ApiError(status::kConflict, "An account for this sign-in already exists.");
  }
  // No password hash is written. The e-mail sign-in filters on its own credential type, so it does
  // not pick up these rows even when the address is the same.
  context.Db
      .Query(
          "INSERT INTO credentials (credential_type, email, subject, created_at)"
          " VALUES (?, ?, ?, ?)",
          static_cast<int32_t>(type), NormalizeEmail(identity.Email), identity.Subject, context.Now)
      .Run();
  const int64_t credentialId = context.Db.LastInsertId();
  CreateCharacter(context, credentialId, request["CharacterName"].get<std::string>(),
                  request["ServerId"].get<int32_t>(), request["Gender"].get<int32_t>());
  Json result = RegisteredResult(context, credentialId);
  transaction.Commit();
  return Answer::One(std::move(result));
}

Answer RegisterWithGoogle(FunctionContext& context, const Json& request) {
  return RegisterWithProvider(context, request, CredentialType::Google);
}

Answer RegisterWithApple(FunctionContext& context, const Json& request) {
  return RegisterWithProvider(context, request, CredentialType::Apple);
}

// The whole account goes: every character, its tokens, contacts, deliveries and led guilds.
Answer DeleteCredential(FunctionContext& context, const Json& request) {
  Transaction transaction(context.Db);
  // The token stands for one character, and the account is found through that character's row. A
  // token of any one character is therefore enough to remove its whole account.
  const int64_t playerId = RequirePlayerToken(context.Db, request["Jwt"].get<std::string>());
  auto row = context.Db.Query("SELECT credential_id FROM players WHERE id = ?", playerId);
  if (!row.Step()) throw ApiError(status::kNotFound, "The character does not exist.");
  const int64_t credentialId = row.Int(0);
  // Characters go before the credential, because the players rows refer to it through
  // credential_id.
  DeleteCharacters(context, Deletion::WholeAccount, credentialId);
  context.Db.Query("DELETE FROM credentials WHERE id = ?", credentialId).Run();
  transaction.Commit();
  return Answer::None();
}

}  // namespace

std::vector<BackendFunction> AccountFunctions() {
  using records::ApiAppleAuthenticateResource, records::ApiGoogleAuthenticateResource;
  // DeleteCredential is the one entry here for game servers; the sign-in and registration
  // functions are open to game clients. A handler can index its request keys directly only as long
  // as the schema named beside it covers them.
  return {
      {"AuthenticateWithEmailFunction", Caller::Client, &records::ApiAuthenticateWithEmailResource,
       AuthenticateWithEmail},
      {"AuthenticateWithGoogleFunction", Caller::Client, &ApiGoogleAuthenticateResource,
       AuthenticateWithGoogle},
      {"AuthenticateWithAppleFunction", Caller::Client, &ApiAppleAuthenticateResource,
       AuthenticateWithApple},
      {"RegisterWithEmailFunction", Caller::Client, &records::ApiRegisterWithEmailResource,
       RegisterWithEmail},
      {"RegisterWithGoogleFunction", Caller::Client, &records::ApiRegisterWithGoogleResource,
       RegisterWithGoogle},
      {"RegisterWithAppleFunction", Caller::Client, &records::ApiRegisterWithAppleResource,
       RegisterWithApple},
      {"DeleteCredentialFunction", Caller::Server, &records::ApiDeleteCredentialResource,
       DeleteCredential},
  };
}

}  // namespace devbackend
