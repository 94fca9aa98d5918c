/*
 * Lists the fields of each contact record once, pairing a name with a member, and then expands the
 * JSON macro over all of them.
 */
#include "game/social/ContactRecords.h"

#include "game/core/ApiRecordJson.h"

namespace game {

template <typename F>
void Fields(ApiGetVipListContactsResource& r, F&& f) {
  f("Jwt", r.Jwt);
}

template <typename F>
void Fields(AddContactToVipListResponse& r, F&& f) {
  // The visitor receives the member itself through a non-const record, so one list can serve both
  // reading and writing. A member left out here would not be visited.
  f("ContactName", r.ContactName);
  f("ContactPlayerId", r.ContactPlayerId);
  f("Muted", r.Muted);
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

EMBERVEIL_CONTACT_RECORDS(EMBERVEIL_API_RECORD_JSON)

}  // namespace game
