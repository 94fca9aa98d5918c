/*
 * Shows a quest's arrow to the local player and completes the quest on the server. On a client,
 * Update finds the arrow and refreshes it through UpdateArrow at a fixed pace; on the server,
 * OnTriggerEnter2D acts on the player who enters. Both sides depend on updateQuestId, and None
 * disables both.
 */
#include "game/world/WalkQuestTriggerModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/SideGuards.h"
#include "game/core/IPlayerQuests.h"
#include "game/world/MapSpots.h"
#include "game/world/PlayerTrigger.h"

namespace game {

void WalkQuestTriggerModule::Update() {
  if (!engine::net::ClientActive(*this)) return;
  const double now = engine().time().unscaledTime;
  // The pace applies only once a local player has been seen; until then each frame tries again.
  // After a refresh at 10.0 the next comes at 10.5 or later.
  if (playerLoaded_ && now - lastUpdateTime_ < kArrowInterval) return;
  auto* client = engine().FindSubsystem<engine::net::NetworkClient>();
  if (!playerLoaded_ && !(client && client->localPlayer())) return;  // until there is one
  // Looked for until found: the arrow may come with a later part of the map.
  if (!arrow_ && !arrowIndicatorObject.empty())
    arrow_ = engine::Ref<engine::GameObject>(
        FindSpot(engine(), gameObject().scene(), arrowIndicatorObject));
  playerLoaded_ = true;
  lastUpdateTime_ = now;
  UpdateArrow();
}

void WalkQuestTriggerModule::UpdateArrow() {
  if (!arrow_) return;
  auto* client = engine().FindSubsystem<engine::net::NetworkClient>();
  engine::net::NetworkIdentity* player = client ? client->localPlayer() : nullptr;
  const auto* quests = player ? player->GetComponent<IPlayerQuests>() : nullptr;
  // A missing client, player or quest component also gives false, which hides the arrow.
  const bool show = quests && updateQuestId != QuestIdentifier::None &&
                    quests->HasOngoingQuest(updateQuestId);
  if (arrow_->activeSelf() != show) arrow_->SetActive(show);
}

void WalkQuestTriggerModule::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!engine::net::ServerActive(*this) || updateQuestId == QuestIdentifier::None) return;
  engine::GameObject* player = PlayerOf(other);
  if (!player) return;
  if (auto* quests = player->GetComponent<IPlayerQuests>()) quests->CompleteQuest(updateQuestId);
}

}  // namespace game
