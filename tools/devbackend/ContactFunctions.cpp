/*
 * Keeps each character's contact list: adding, removing, muting and listing. The calls find the
 * owner through the player token in the request, so a caller cannot name another owner by id. The
 * three that change the list check their conditions and write inside one transaction, and refusals
 * are thrown before anything is written.
 */
#include "tools/devbackend/ApiError.h"
#include "tools/devbackend/BackendFunction.h"
#include "tools/devbackend/Database.h"
#include "tools/devbackend/Names.h"
#include "tools/devbackend/PlayerRecords.h"
#include "tools/devbackend/Records.h"
#include "tools/devbackend/Tokens.h"

namespace devbackend {
namespace {

// The capacity the game's contact window shows; the backend is the one that enforces it.
constexpr int64_t kMaxContacts = 100;

int64_t Owner(FunctionContext& context, const Json& request) {
  return RequirePlayerToken(context.Db, request["Jwt"].get<std::string>());
}

// Called before a delete or an update because those statements succeed even when they match no
// row; without it, an unknown contact would be answered as a success.
void RequireContact(FunctionContext& context, int64_t owner, int64_t contact) {
  if (!context.Db
           .Query("SELECT 1 FROM contacts WHERE owner_player_id = ? AND contact_player_id = ?",
                  owner, contact)
           .Step()) {
    throw ApiError(status::kNotFound, "That character is not in the contact list.");
  }
}

Answer AddContactToVipList(FunctionContext& context, const Json& request) {
  Transaction transaction(context.Db);
  const int64_t owner = Owner(context, request);
  const std::string wanted = Trim(request["ContactName"].get<std::string>());
  auto row = context.Db.Query("SELECT id, name FROM players WHERE name = ?", wanted);
  // The row is stepped only when the trimmed name is not empty, so a blank name is refused
  // whatever the table holds.
  if (wanted.empty() || !row.Step()) {
    throw ApiError(status::kNotFound, "There is no character named " + wanted + ".");
  }
  const int64_t contact = row.Int(0);
  // Taken from the table so that the answer and the messages carry the name as stored.
  const std::string name = row.Text(1);
  // Compares ids, which is why it has to wait until the name has been looked up.
  if (contact == owner) throw ApiError(status::kBadRequest, "A character cannot add itself.");
  if (context.Db
          .Query("SELECT 1 FROM contacts WHERE owner_player_id = ? AND contact_player_id = ?",
                 owner, contact)
          .Step()) {
    throw ApiError(status::kConflict, name + " is already in the contact list.");
  }
  // COUNT(*) yields exactly one row even for an empty list, so the result of Step needs no check.
  auto count = context.Db.Query("SELECT COUNT(*) FROM contacts WHERE owner_player_id = ?", owner);
  count.Step();
  // With 99 contacts one more is let in, with 100 it is refused. The duplicate check runs earlier,
  // so adding a known contact to a full list reports the duplicate.
  if (count.Int(0) >= kMaxContacts) {
    throw ApiError(status::kConflict, "The contact list is full.");
  }
  // The muted column is left to its default, and the answer below reports it as false; the two
  // have to agree.
  context.Db
      .Query("INSERT INTO contacts (owner_player_id, contact_player_id, added_at) VALUES (?, ?, ?)",
             owner, contact, context.Now)
      .Run();
  transaction.Commit();
  return Answer::One({{"ContactName", name}, {"ContactPlayerId", contact}, {"Muted", false}});
}

Answer RemoveContactFromVipList(FunctionContext& context, const Json& request) {
  Transaction transaction(context.Db);
  const int64_t owner = Owner(context, request);
  const int64_t contact = request["ContactPlayerId"].get<int32_t>();
  RequireContact(context, owner, contact);
  context.Db
      .Query("DELETE FROM contacts WHERE owner_player_id = ? AND contact_player_id = ?", owner,
             contact)
      .Run();
  transaction.Commit();
  return Answer::None();
}

Answer SetMutedVipListContact(FunctionContext& context, const Json& request) {
  Transaction transaction(context.Db);
  const int64_t owner = Owner(context, request);
  const int64_t contact = request["ContactPlayerId"].get<int32_t>();
  RequireContact(context, owner, contact);
  // Sets the given state and does not toggle it, so repeating the same request changes nothing
  // further.
  context.Db
      .Query("UPDATE contacts SET muted = ? WHERE owner_player_id = ? AND contact_player_id = ?",
             request["Muted"].get<bool>(), owner, contact)
      .Run();
  transaction.Commit();
  return Answer::None();
}

// Only reads, so it opens no transaction. An empty list is a normal answer with TotalRecords 0.
Answer GetVipListContacts(FunctionContext& context, const Json& request) {
  const int64_t owner = Owner(context, request);
  return Answer::Many(ContactList(context, owner));
}

}  // namespace

// All of these are for game servers, so a game client reaches its contacts through the server it
// plays on.
std::vector<BackendFunction> ContactFunctions() {
  return {
      {"AddContactToVipListFunction", Caller::Server, &records::ApiAddContactToVipListResource,
       AddContactToVipList},
      {"RemoveContactFromVipListFunction", Caller::Server,
       &records::ApiRemoveContactFromVipListResource, RemoveContactFromVipList},
      {"SetMutedVipListContactFunction", Caller::Server,
       &records::ApiSetVipListContactMutedResource, SetMutedVipListContact},
      {"GetVipListContactsFunction", Caller::Server, &records::ApiGetVipListContactsResource,
       GetVipListContacts},
  };
}

}  // namespace devbackend
