#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// Switches a whole subtree: not interactable, every button, slider and field below stops taking
// input and shows as disabled; not blocking raycasts, pointers pass through it to what lies
// beneath. A group that ignores its parent groups starts the count afresh.
class CanvasGroup final : public Component {
 public:
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Whether the groups at and above the object let it take input / be hit by pointers.
  static bool AllowsInteraction(const GameObject& object);
  static bool AllowsRaycasts(const GameObject& object);
};

}  // namespace engine::ui
