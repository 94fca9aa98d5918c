/*
 * Passes a click on this object to the local player's PlayerCombatModule; without a network
 * client, a local player or that component, the click does nothing.
 */
#include "game/combat/TargetClickModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "game/combat/PlayerCombatModule.h"

namespace game {

void TargetClickModule::OnPointerClick(engine::ui::PointerEventData&) {
  auto* client = engine().FindSubsystem<engine::net::NetworkClient>();
  engine::net::NetworkIdentity* local = client ? client->localPlayer() : nullptr;
  if (auto* combat = local ? local->GetComponent<PlayerCombatModule>() : nullptr)
    combat->OnCharacterClicked(gameObject());
}

}  // namespace game
