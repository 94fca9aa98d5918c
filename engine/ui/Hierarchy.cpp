/*
 * Builds template objects under a parent and clears a parent's children, with both removal
 * functions sharing one loop.
 */
#include "engine/ui/Hierarchy.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateRegistry.h"

namespace engine::ui {

GameObject* InstantiateUnder(std::string_view templateName, GameObject& parent,
                             std::string* error) {
  Engine& engine = parent.engine();
  GameObject* object = engine.templates().Instantiate(templateName, error, false);
  if (!object) return nullptr;
  object->SetParent(&parent, false);
  object->transform().SetLocalPosition({0, 0, 0});
  // Switched on last, once the parent and position are set.
  object->SetActive(true);
  return object;
}

void DestroyAllChildren(GameObject& parent) { DestroyChildrenFrom(parent, 0); }

void DestroyChildrenFrom(GameObject& parent, int keep) {
  // A copy, since unparenting a child inside the loop changes the parent's own list.
  const std::vector<GameObject*> children = parent.children();
  // A negative keep counts as zero.
  for (size_t i = keep < 0 ? 0 : static_cast<size_t>(keep); i < children.size(); ++i) {
    GameObject* child = children[i];
    child->SetActive(false);
    child->SetParent(nullptr, false);
    parent.engine().Destroy(*child);
  }
}

}  // namespace engine::ui
