#include "game/world/WalkQuestTriggerModule.h"

#include "engine/core/GameObject.h"
#include "engine/net/SideGuards.h"
#include "game/core/IPlayerQuests.h"
#include "game/world/PlayerTrigger.h"

namespace game {

void WalkQuestTriggerModule::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!engine::net::ServerActive(*this) || updateQuestId == QuestIdentifier::None) return;
  engine::GameObject* player = PlayerOf(other);
  if (!player) return;
  if (auto* quests = player->GetComponent<IPlayerQuests>()) quests->CompleteQuest(updateQuestId);
}

}  // namespace game
