/*
 * Takes out of the simulation, or switches off, the parts of other players' characters that a bot
 * can do without. PlayerTemplate adds the component to each character built, and OnEnable trims
 * the remote ones as they become active. Follow, handed its own last result, then touches the
 * bodies only when the bot's PvP flips.
 */
#include "tools/bots/RemoteCharacterTrim.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/PlayerPvPModule.h"
#include "game/player/PlayerParts.h"
#include "game/core/PlayerMovementModule.h"
#include "game/presentation/PlayerPresentationModule.h"
#include "game/world/BeaconModule.h"

namespace bots {
namespace {

// A character without an identity counts as not remote, so it keeps all its parts.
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

engine::ObjectTemplate RemoteCharacterTrim::PlayerTemplate() {
  engine::ObjectTemplate player = game::MakePlayerTemplate();
  // The template's own build moves into the capture before the new one replaces it, so it still
  // runs first.
  player.build = [build = std::move(player.build)](engine::GameObject& character) {
    if (build) build(character);
    character.AddComponent<RemoteCharacterTrim>();
  };
  return player;
}

bool RemoteCharacterTrim::Follow(engine::Engine& engine, bool bodies) {
  const bool pvp = OwnPvP(engine);
  // No flip, no search through the objects: a character arriving between flips had its body set in
  // OnEnable.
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
  // Its frames only work out the facing and the walking its drawing shows; the drawing itself
  // waits, every frame, for a window a bot never has.
  if (auto* movement = GetComponent<game::PlayerMovementModule>()) movement->SetEnabled(false);
  if (auto* drawing = GetComponent<game::PlayerPresentationModule>()) drawing->SetEnabled(false);
}

}  // namespace bots
