#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// A safe area: its trigger collider is the zone. Zones may overlap, so a character stays
// protected until it has left the last zone it stands in.
class ProtectionZoneModule final : public engine::Component {
 public:
  // How many zones of the engine hold the player now.
  static int ZonesHolding(const engine::GameObject& player);

  bool Holds(const engine::GameObject& player) const;

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
  // A zone that goes (its map unloaded) lets its guests go.
  void OnDisable() override;

 private:
  void Leave(engine::GameObject& player);
  // Tells the character whether it still stands in some zone.
  static void Tell(engine::GameObject& player);

  std::vector<engine::Ref<engine::GameObject>> guests_;  // server only
};

}  // namespace game
