/*
 * Fills the character's contact list at load. LoadFrom passes the backend's contacts to
 * LoadContacts, which copies each one and has IsOnline search the server's connections for that
 * name. The online mark is taken at that moment, and nothing here renews it when a contact comes
 * or goes.
 */
#include "game/social/PlayerVipListModule.h"

#include <algorithm>

#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/SideGuards.h"
#include "game/core/PlayerRecords.h"
#include "game/core/PlayerStatsModule.h"

namespace game {
namespace {

// Folds only a to z, so "Bob" equals "BOB", while bytes outside that range must match exactly.
char FoldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

}  // namespace

PlayerVipListModule::PlayerVipListModule() { syncMode = engine::net::SyncMode::Owner; }

void PlayerVipListModule::LoadContacts(const std::vector<ApiGetVipListContactsResponse>& vipList) {
  SERVER_ONLY();
  // Emptied first, so that loading again replaces the contacts instead of adding them twice.
  VipContacts.Clear();
  for (const auto& contact : vipList) {
    VipContacts.Add(VipContact{.ContactName = contact.ContactName,
                               .ContactPlayerId = contact.ContactPlayerId,
                               .Muted = contact.Muted,
                               .Online = IsOnline(contact.ContactName)});
  }
}

bool PlayerVipListModule::IsOnline(std::string_view contactName) const {
  SERVER_ONLY_OR(false);
  for (const auto& [id, connection] : engine::net::NetworkServer::Of(engine()).connections()) {
    // A connection without an identity has no character whose name could be compared.
    if (!connection || !connection->identity()) continue;
    const auto* stats = connection->identity()->GetComponent<PlayerStatsModule>();
    if (stats && EqualsIgnoringCase(stats->PlayerName.Value(), contactName)) return true;
  }
  return false;
}

bool PlayerVipListModule::LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext&,
                                   std::string&) {
  LoadContacts(loaded.VipList);
  return true;
}

// The contact list is the contact functions' to write, never the save's.
void PlayerVipListModule::SaveTo(ApiSavePlayerResource&) const {}

}  // namespace game
