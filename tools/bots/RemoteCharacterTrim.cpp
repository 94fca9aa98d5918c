#include "tools/bots/RemoteCharacterTrim.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/PlayerPvPModule.h"
#include "game/core/PlayerMovementModule.h"
#include "game/world/BeaconModule.h"

namespace bots {
namespace {

bool Remote(const engine::Component& c) {
  const auto* identity = c.GetComponent<engine::net::NetworkIdentity>();
  return identity && identity->isClient() && !identity->isOwned() && !identity->isLocalPlayer();
}

// The bot's own PvP; off while its character is not there yet.
bool OwnPvP(engine::Engine& engine) {
  const engine::net::NetworkIdentity* local = engine::net::NetworkClient::Of(engine).localPlayer();
  const auto* pvp = local ? local->GetComponent<game::PlayerPvPModule>() : nullptr;
  return pvp && pvp->PvPEnabled.Value();
}

}  // namespace

void RemoteCharacterTrim::AddTo(engine::GameObject& character) {
  character.AddComponent<RemoteCharacterTrim>();
}

bool RemoteCharacterTrim::Follow(engine::Engine& engine, bool bodies) {
  const bool pvp = OwnPvP(engine);
  if (pvp == bodies) return bodies;
  for (RemoteCharacterTrim* trim : engine.FindObjectsOfType<RemoteCharacterTrim>())
    if (Remote(*trim))
      if (auto* body = trim->GetComponent<engine::physics::Rigidbody2D>()) body->SetSimulated(pvp);
  return pvp;
}

void RemoteCharacterTrim::OnEnable() {
  if (!Remote(*this)) return;
  if (auto* body = GetComponent<engine::physics::Rigidbody2D>()) body->SetSimulated(OwnPvP(engine()));
  if (auto* beacon = GetComponent<game::BeaconModule>()) beacon->SetEnabled(false);
  // Its frames only work out the facing and the walking its drawing shows.
  if (auto* movement = GetComponent<game::PlayerMovementModule>()) movement->SetEnabled(false);
}

}  // namespace bots
