#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Finds the players near a monster through its detection area (a trigger on a child, reported
// on the monster's body) and, on the server, picks and drops the monster's target once a second.
// A client's copy switches its area off: what the monster does is the server's to decide, and the
// area would otherwise follow every player walking through it on every client.
class MonsterDetectorModule final : public engine::Component {
 public:
  static constexpr float validationInterval = 1.0f;

  std::vector<engine::Ref<engine::GameObject>> NearbyPlayers;

  // Server: drops a target that no longer qualifies, then picks the closest qualifying player
  // when there is none. Runs by itself once a second.
  void ValidateAndPick();
  // A player a monster may fight: a player or tutor, alive, visible, with no wall in between.
  bool Qualifies(const engine::GameObject& player) const;

  void PlayerEntered(engine::GameObject& player);
  void PlayerLeft(engine::GameObject& player);

 protected:
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  double lastTargetValidationTime_ = -1e9;
};

}  // namespace game
