#pragma once
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace engine::ui {

// Builds a registered template and puts it under `parent` at local zero (its rectangle keeps the
// template's anchors and size). Null, with `error` set, when the template cannot be built.
GameObject* InstantiateUnder(std::string_view templateName, GameObject& parent,
                             std::string* error = nullptr);
// Destroys every child of the object at the frame's end, and takes them out of its children at
// once, so that a list rebuilt right away does not count or lay out the old rows.
void DestroyAllChildren(GameObject& parent);
// Destroys the children from index `keep` on (the first ones stay), the same way.
void DestroyChildrenFrom(GameObject& parent, int keep);

}  // namespace engine::ui
