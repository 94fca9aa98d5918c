#pragma once

#include "engine/core/Component.h"
#include "game/core/Identifiers.h"

namespace game {

// A place that completes a walk quest when a player under way with it reaches it. Showing the
// arrow over it to the local player comes with the quest window's presentation.
class WalkQuestTriggerModule final : public engine::Component {
 public:
  QuestIdentifier updateQuestId = QuestIdentifier::None;  // None: inactive

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
