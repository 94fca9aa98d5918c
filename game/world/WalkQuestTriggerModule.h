#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Identifiers.h"

namespace engine {
class GameObject;
}

namespace game {

// A place that completes a walk quest when a player under way with it reaches it. On a client
// its arrow shows exactly while the local player is under way with the quest.
class WalkQuestTriggerModule final : public engine::Component {
 public:
  QuestIdentifier updateQuestId = QuestIdentifier::None;  // None: inactive
  // The arrow: an object of the same map, by name; empty for none.
  std::string arrowIndicatorObject;

  static constexpr double kArrowInterval = 0.5;

 protected:
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  void UpdateArrow();

  engine::Ref<engine::GameObject> arrow_;
  bool playerLoaded_ = false;
  double lastUpdateTime_ = 0;
};

}  // namespace game
