#pragma once
#include <cstddef>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::ui {

// Delivery of one event kind to the components that handle it. Each handler call is guarded: a
// handler that throws is logged and disabled, the others on the object still get the event.

template <typename Handler>
bool CanHandle(const GameObject& object) {
  if (!object.activeInHierarchy() || object.IsBeingDestroyed()) return false;
  for (const auto& component : object.components())
    if (dynamic_cast<Handler*>(component.get()) && component->isActiveAndEnabled()) return true;
  return false;
}

// Calls call(handler) on every enabled handler of the object; true when there was one.
template <typename Handler, typename Call>
bool Execute(GameObject* object, const char* name, Call&& call) {
  if (!object || !object->activeInHierarchy()) return false;
  bool handled = false;
  // By index: a handler may add components to its object.
  for (std::size_t i = 0; i < object->components().size(); ++i) {
    Component* component = object->components()[i].get();
    auto* handler = dynamic_cast<Handler*>(component);
    if (!handler || !component->isActiveAndEnabled()) continue;
    handled = true;
    GuardCallback(*component, name, [&] { call(*handler); });
  }
  return handled;
}

// The object or its nearest parent that handles the kind; null when none does.
template <typename Handler>
GameObject* GetEventHandler(GameObject* object) {
  for (GameObject* at = object; at; at = at->parent())
    if (CanHandle<Handler>(*at)) return at;
  return nullptr;
}

// Delivers to the nearest handler up from the object; returns the object that took it.
template <typename Handler, typename Call>
GameObject* ExecuteHierarchy(GameObject* object, const char* name, Call&& call) {
  GameObject* target = GetEventHandler<Handler>(object);
  if (target) Execute<Handler>(target, name, call);
  return target;
}

}  // namespace engine::ui
