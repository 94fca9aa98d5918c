#pragma once
#include "engine/core/Component.h"
#include "engine/ui/events/EventHandlers.h"

namespace game {

// Makes a character clickable in the world: a click (or tap) on its collider goes to the local
// player's combat component, which picks it as target.
class TargetClickModule final : public engine::Component, public engine::ui::IPointerClickHandler {
 public:
  void OnPointerClick(engine::ui::PointerEventData& data) override;
};

}  // namespace game
