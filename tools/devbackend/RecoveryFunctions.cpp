/*
 * Lets a player who lost the password set a new one with a code sent to the account's e-mail
 * address. The first function finds the credential, stores the selector with a hash of the
 * verifier, and hands the readable code to the context's SendRecoveryCode callback. The second
 * looks the selector up, checks expiry and verifier, and then replaces the password hash. The
 * recovery_codes table is all that links the two calls, and each does its database work in one
 * transaction.
 */
#include <cctype>

#include "tools/devbackend/ApiError.h"
#include "tools/devbackend/BackendFunction.h"
#include "tools/devbackend/BackendSettings.h"
#include "tools/devbackend/Crypto.h"
#include "tools/devbackend/Database.h"
#include "tools/devbackend/Names.h"
#include "tools/devbackend/Records.h"

namespace devbackend {
namespace {

constexpr int32_t kEmailCredential = 2;
// No 0/O, 1/I/L: the code is read from a mail and typed by hand.
constexpr std::string_view kCodeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
// The alphabet has 31 characters, so there are 31^6 = 887,503,681 selectors. With the dash, a
// whole code is 17 characters long.
constexpr std::size_t kSelectorLength = 6;
constexpr std::size_t kVerifierLength = 10;

// A code is "<selector>-<verifier>": the selector finds the stored code, so that wrong guesses
// of its verifier count against that code's tries.
std::string NormalizeCode(std::string_view code) {
  std::string normalized;
  for (char c : code) {
    // Blanks inside the code go too, so "abc def-ghjkm npqrs" becomes "ABCDEF-GHJKMNPQRS".
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    normalized.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  return normalized;
}

Answer RequestRecoveryCode(FunctionContext& context, const Json& request) {
  // The lookup through const Json does not create a missing key, so the field must already be
  // there; Server::Impl::Call passes in what ReadRecord returned.
  const std::string wanted = Trim(request["EmailOrCharacterName"].get<std::string>());
  if (wanted.empty()) {
    throw ApiError(status::kBadRequest, "Give the account's e-mail address or a character name.");
  }
  // The input is tried both as an address and as a character name. Only the address goes through
  // NormalizeEmail; the name is compared as typed, apart from the trimming.
  Transaction transaction(context.Db);
  auto row = context.Db.Query(
      "SELECT c.id, c.email FROM credentials c WHERE c.credential_type = ?1 AND (c.email = ?2"
      " OR c.id = (SELECT p.credential_id FROM players p WHERE p.name = ?3))",
      kEmailCredential, NormalizeEmail(wanted), wanted);
  // The answer is the same whether or not an account was found, so that it reveals none.
  if (!row.Step()) return Answer::None();
  const int64_t credentialId = row.Int(0);
  const std::string email = row.Text(1);

  const std::string selector = RandomChars(kSelectorLength, kCodeAlphabet);
  const std::string verifier = RandomChars(kVerifierLength, kCodeAlphabet);
  // A new request replaces the earlier code, so a credential has at most one that works, with a
  // fresh expiry and a full count of tries.
  context.Db.Query("DELETE FROM recovery_codes WHERE credential_id = ?", credentialId).Run();
  context.Db
      .Query(
          "INSERT INTO recovery_codes (selector, credential_id, verifier_hash, expires_at,"
          " tries_left) VALUES (?, ?, ?, ?, ?)",
          selector, credentialId, Sha256Hex(verifier),
          context.Now + context.Settings.RecoveryCodeLifetimeSeconds,
          context.Settings.RecoveryCodeMaxTries)
      .Run();
  transaction.Commit();
  // Sent only after the commit, so that a code whose storing failed never reaches the player.
  if (context.SendRecoveryCode) context.SendRecoveryCode(email, selector + "-" + verifier);
  return Answer::None();
}

Answer RecoveryConfirmation(FunctionContext& context, const Json& request) {
  const std::string code = NormalizeCode(request["RecoveryCode"].get<std::string>());
  const std::string password = request["NewPassword"].get<std::string>();
  if (password.empty()) throw ApiError(status::kBadRequest, "The new password is empty.");
  const auto dash = code.find('-');
  // Without a dash, find gives npos: the whole input is then the selector and the verifier stays
  // empty.
  const std::string selector = code.substr(0, dash);
  const std::string verifier = dash == std::string::npos ? "" : code.substr(dash + 1);

  Transaction transaction(context.Db);
  auto row = context.Db.Query(
      "SELECT credential_id, verifier_hash, expires_at, tries_left FROM recovery_codes"
      " WHERE selector = ?",
      selector);
  if (!row.Step()) throw ApiError(status::kUnauthorized, "The recovery code is not valid.");
  const int64_t credentialId = row.Int(0);
  // The expiry second itself is already too late: a code made at 1000 with a lifetime of 600 works
  // at 1599 and is refused at 1600.
  if (context.Now >= row.Int(2)) {
    context.Db.Query("DELETE FROM recovery_codes WHERE selector = ?", selector).Run();
    transaction.Commit();
    throw ApiError(status::kUnauthorized, "The recovery code has expired; ask for a new one.");
  }
  if (!ConstantTimeEquals(Sha256Hex(verifier), row.Text(1))) {
    // With 3 tries left, the first two wrong verifiers store 2 and then 1, and the third deletes
    // the row. After that even the right verifier finds nothing.
    const int64_t triesLeft = row.Int(3) - 1;
    if (triesLeft <= 0) {
      context.Db.Query("DELETE FROM recovery_codes WHERE selector = ?", selector).Run();
    } else {
      context.Db
          .Query("UPDATE recovery_codes SET tries_left = ? WHERE selector = ?", triesLeft, selector)
          .Run();
    }
    // The throw below skips the commit at the end of the function, so the lowered count or the
    // deletion has to be committed here.
    transaction.Commit();
    throw ApiError(
        status::kUnauthorized,
        triesLeft <= 0
            ? "Too many wrong tries: the recovery code no longer works; ask for a new one."
            : "The recovery code is not valid.");
  }
  context.Db
      .Query("UPDATE credentials SET password_hash = ? WHERE id = ?",
             HashPassword(password, context.Settings.PasswordHashIterations), credentialId)
      .Run();
  // Deleted in the same transaction that sets the password, so a code changes the password once.
  context.Db.Query("DELETE FROM recovery_codes WHERE selector = ?", selector).Run();
  transaction.Commit();
  return Answer::None();
}

}  // namespace

std::vector<BackendFunction> RecoveryFunctions() {
  return {
      {"RequestRecoveryCodeFunction", Caller::Client, &records::ApiRequestRecoveryCodeResource,
       RequestRecoveryCode},
      {"RecoveryConfirmationFunction", Caller::Client, &records::ApiRecoveryConfirmationResource,
       RecoveryConfirmation},
  };
}

}  // namespace devbackend
