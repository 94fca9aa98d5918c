/*
 * Each frame, sets a minimap dot's colour from the local player's party and its own character's
 * party, and its visibility from that character's invisibility.
 */
#include "game/player/PlayerMinimapPointModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/SideGuards.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/ConditionModule.h"
#include "game/core/IPlayerParty.h"

namespace game {

namespace {

int32_t PartyOf(const engine::GameObject* player) {
  // Searches upwards because the dot sits on a child object. No player or no party component gives
  // 0, which ColorFor never treats as a match.
  const auto* party = player ? player->GetComponentInParent<IPlayerParty>() : nullptr;
  return party ? party->CurrentPartyId() : 0;
}

}  // namespace

void PlayerMinimapPointModule::Awake() {
  // A host is server and client at once and keeps the dot.
  if (engine::net::ServerActive(*this) && !engine::net::ClientActive(*this))
    engine().Destroy(gameObject());
}

void PlayerMinimapPointModule::Update() {
  auto* dot = GetComponent<engine::render::SpriteRenderer>();
  if (!dot) return;
  auto* client = engine().FindSubsystem<engine::net::NetworkClient>();
  engine::net::NetworkIdentity* local = client ? client->localPlayer() : nullptr;
  dot->Color = ColorFor(PartyOf(local ? &local->gameObject() : nullptr), PartyOf(&gameObject()));
  const auto* conditions = gameObject().GetComponentInParent<ConditionModule>();
  dot->SetEnabled(Shown(conditions && conditions->Invisible.Value()));
}

}  // namespace game
