#pragma once
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Component;
class GameObject;

// Runs one callback of a component so that a throw stays with that component: the error is logged
// with the object's path and the component's type, the component is disabled (unless the callback
// was part of its end) and the frame goes on. While it runs, the object counts as busy, so that it
// is not freed under its own callback. False when the callback threw.
bool RunCallback(Component& component, const char* callback, void (*call)(void*), void* context);

// The same for the frame's own walks (Update, FixedUpdate, LateUpdate), which run only inside a
// frame and are never part of a component's end: the checks for those cases are left out.
bool RunFrameCallback(Component& component, const char* callback, void (*call)(void*),
                      void* context);

template <typename Call>
bool GuardCallback(Component& component, const char* callback, Call&& call) {
  using Fn = std::remove_reference_t<Call>;
  return RunCallback(
      component, callback, [](void* fn) { (*static_cast<Fn*>(fn))(); },
      const_cast<void*>(static_cast<const void*>(&call)));
}

// "World/Camp/Wolf": the names from the root down.
std::string ObjectPath(const GameObject& object);
// Class names, readable.
std::string ReadableTypeName(const std::type_info& type);
std::string TypeName(const Component& component);
// The message of the exception in flight (inside a catch block).
std::string CurrentExceptionText();

}  // namespace engine
