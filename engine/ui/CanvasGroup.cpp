/*
 * Answers whether an object may take input or be hit by pointers by climbing from it through its
 * parents and asking the enabled groups on the way. The first refusal settles it; meeting no group
 * means yes.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

namespace {

template <typename Allows>
bool Walk(const GameObject& object, Allows allows) {
  for (const GameObject* at = &object; at; at = at->parent()) {
    bool stop = false;
    for (const auto& component : at->components()) {
      auto* group = dynamic_cast<const CanvasGroup*>(component.get());
      if (!group || !group->isActiveAndEnabled()) continue;
      if (!allows(*group)) return false;
      // The climb ends only after the other groups on this node are asked, so one beside it can
      // still refuse.
      stop |= group->ignoreParentGroups;
    }
    if (stop) break;
  }
  return true;
}

}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  return Walk(object, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
  return Walk(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

}  // namespace engine::ui
