/*
 * Plain records for fetching and changing a contact list, four of them carrying a Jwt and one
 * describing a contact.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/ApiRecords.h"

// Backend records of the contact-list functions.

namespace game {

struct ApiGetVipListContactsResource {
  std::string Jwt;
};

struct AddContactToVipListResponse {
  std::string ContactName;
  int32_t ContactPlayerId = 0;
  bool Muted = false;
};

// Adding goes by the contact's name; removing and muting go by the player id that
// AddContactToVipListResponse carries.
struct ApiAddContactToVipListResource {
  std::string Jwt;
  std::string ContactName;
};

struct ApiRemoveContactFromVipListResource {
  std::string Jwt;
  int32_t ContactPlayerId = 0;
};

struct ApiSetVipListContactMutedResource {
  std::string Jwt;
  int32_t ContactPlayerId = 0;
  bool Muted = false;
};

// Each record of this file, once.
#define EMBERVEIL_CONTACT_RECORDS(X)     \
  X(ApiGetVipListContactsResource)       \
  X(AddContactToVipListResponse)         \
  X(ApiAddContactToVipListResource)      \
  X(ApiRemoveContactFromVipListResource) \
  X(ApiSetVipListContactMutedResource)
// The .cpp expands the same list with the JSON macro, so each declared record is covered there
// too.
EMBERVEIL_CONTACT_RECORDS(EMBERVEIL_API_RECORD_DECLARE)

}  // namespace game
