/*
 * Keeps a guest list per zone on the server and works out a character's protection afresh after
 * each change. Entering adds to the list; leaving or disabling the zone removes from it. Tell then
 * counts over the zones, so guests_ must be changed before it is called.
 */
#include "game/world/ProtectionZoneModule.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/SideGuards.h"
#include "game/core/IProtectionZoneGuest.h"
#include "game/world/PlayerTrigger.h"

namespace game {

int ProtectionZoneModule::ZonesHolding(const engine::GameObject& player) {
  int zones = 0;
  for (const ProtectionZoneModule* zone :
       player.engine().FindObjectsOfType<ProtectionZoneModule>(true))
    if (zone->Holds(player)) ++zones;
  return zones;
}

bool ProtectionZoneModule::Holds(const engine::GameObject& player) const {
  return std::any_of(guests_.begin(), guests_.end(),
                     [&](const engine::Ref<engine::GameObject>& g) { return g.Get() == &player; });
}

void ProtectionZoneModule::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!engine::net::ServerActive(*this)) return;
  engine::GameObject* player = PlayerOf(other);
  // A player with several colliders enters more than once but is listed once.
  if (!player || Holds(*player)) return;
  guests_.emplace_back(player);
  Tell(*player);
}

void ProtectionZoneModule::OnTriggerExit2D(engine::Collider2D& other) {
  if (!engine::net::ServerActive(*this)) return;
  if (engine::GameObject* player = PlayerOf(other)) Leave(*player);
}

void ProtectionZoneModule::OnDisable() {
  std::vector<engine::Ref<engine::GameObject>> leaving;
  // Emptied before telling anyone: otherwise this zone would still count and its guests would stay
  // protected. On a client the list is empty.
  leaving.swap(guests_);
  for (auto& guest : leaving)
    if (guest) Tell(*guest);
}

void ProtectionZoneModule::Leave(engine::GameObject& player) {
  // References whose object is gone are swept out along with the player.
  const auto gone = std::remove_if(guests_.begin(), guests_.end(),
                                   [&](const auto& g) { return !g || g.Get() == &player; });
  if (gone == guests_.end()) return;
  guests_.erase(gone, guests_.end());
  Tell(player);
}

void ProtectionZoneModule::Tell(engine::GameObject& player) {
  if (player.IsBeingDestroyed()) return;
  // With two overlapping zones, leaving one takes the count from 2 to 1, so protection stays on.
  if (auto* guest = player.GetComponent<IProtectionZoneGuest>())
    guest->SetOnProtectionZone(ZonesHolding(player) > 0);
}

}  // namespace game
