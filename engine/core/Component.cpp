/*
 * Runs component callbacks under a guard and carries out the calls a component makes on itself:
 * enabling, routines and delayed calls. During a frame, a callback that throws is logged and its
 * component disabled through SetEnabled. Routines and delayed calls go to the engine's scheduler
 * with the component as their host, which is how they are later cancelled together.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

Component::Component() : alive_(std::make_shared<bool>(true)) {}

// The flag is shared with holders of AliveToken, who can still read false from it after the
// component is gone.
Component::~Component() { *alive_ = false; }

std::string ObjectPath(const GameObject& object) {
  std::string path = object.name();
  for (const GameObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

std::string TypeName(const Component& component) { return ReadableTypeName(typeid(component)); }

std::string ReadableTypeName(const std::type_info& type) {
  const char* mangled = type.name();
  int status = 0;
  // The demangler allocates with malloc, so the buffer must go back through free and not delete.
  // When demangling fails, the raw name is returned.
  std::unique_ptr<char, void (*)(void*)> readable(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

std::string CurrentExceptionText() {
  try {
    // Rethrows the exception in flight to learn its type. With none in flight a bare throw ends
    // the process, hence the need to call this inside a catch block.
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

bool RunCallback(Component& component, const char* callback, void (*call)(void*), void* context) {
  struct Depth {
    GameObject* object;
    explicit Depth(GameObject* o) : object(o) {
      if (object) ++object->callDepth_;
    }
    // A destructor, so that the count also comes down when the set-up path below lets an exception
    // through to its caller.
    ~Depth() {
      if (object) --object->callDepth_;
    }
  };
  GameObject* object = component.gameObject_;
  const std::string_view name = callback;
  // The end of a component goes on whatever its OnDisable or OnDestroy did.
  const bool ending = name == "OnDisable" || name == "OnDestroy";
  bool ok = true;
  {
    Depth depth(object);
    // Outside a frame the caller is set-up code: a broken start refuses itself by the throw.
    if (!ending && (!object || !object->engine().InFrame())) {
      call(context);
      return true;
    }
    try {
      call(context);
    } catch (...) {
      ok = false;
      Log::Error("{} of {} on '{}' threw: {}{}", callback, TypeName(component),
                 object ? ObjectPath(*object) : std::string("?"), CurrentExceptionText(),
                 ending ? "" : "; the component is disabled");
    }
  }
  // Runs after the depth count is given back. Ending callbacks are left out, as the component is
  // already on its way down.
  if (!ok && !ending) component.SetEnabled(false);
  return ok;
}

bool RunFrameCallback(Component& component, const char* callback, void (*call)(void*),
                      void* context) {
  GameObject* object = component.gameObject_;
  // Unlike RunCallback this does not test the object for null, so the component must be attached.
  // The count is lowered by hand on both ways out, and on a throw before SetEnabled runs.
  ++object->callDepth_;
  try {
    call(context);
  } catch (...) {
    Log::Error("{} of {} on '{}' threw: {}; the component is disabled", callback,
               TypeName(component), ObjectPath(*object), CurrentExceptionText());
    --object->callDepth_;
    component.SetEnabled(false);
    return false;
  }
  --object->callDepth_;
  return true;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The new setting is already stored, so on an inactive object or before Awake only the flag
  // changes and no enabling or disabling is carried out here.
  if (!gameObject_ || destroying_ || !gameObject_->activeInHierarchy() || !awoken_) return;
  Engine::Scope scope(engine());
  if (enabled)
    gameObject_->EnableComponent(*this);
  else
    gameObject_->DisableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroying_ && gameObject_ && gameObject_->activeInHierarchy();
}

// The base versions run once: they tell the engine this class has no per-frame work of that kind.
void Component::Update() { uses_[kUpdate] = false; }
// An override must not call its base version: that clears the flag, and the engine would then drop
// the component from that list.
void Component::FixedUpdate() { uses_[kFixedUpdate] = false; }
void Component::LateUpdate() { uses_[kLateUpdate] = false; }

RoutineHandle Component::StartRoutine(Routine routine) {
  // The null test must come first, as the others read through the object. A refused start gives
  // back an empty handle.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroying_) {
    Log::Warning("Routine couldn't be started because the game object '{}' is inactive",
                 gameObject_ ? gameObject_->name() : std::string("?"));
    return {};
  }
  Engine::Scope scope(engine());
  return engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  if (gameObject_) engine().routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (gameObject_) engine().routines().StopAll(this);
}

// A component on its way out would have its calls cancelled at once: none is taken.
uint64_t Component::Invoke(std::function<void()> call, float delaySeconds) {
  if (destroying_) return 0;
  // The last argument is the repeat interval, and -1 asks for a single call.
  return engine().routines().Invoke(this, std::move(call), delaySeconds, -1);
}

uint64_t Component::InvokeRepeating(std::function<void()> call, float firstSeconds,
                                    float everySeconds) {
  if (destroying_) return 0;
  // Held at 0 or above, because a negative interval is how Invoke asks for a single call: -2
  // becomes 0, while 0.5 stays 0.5.
  return engine().routines().Invoke(this, std::move(call), firstSeconds,
                                    everySeconds > 0 ? everySeconds : 0);
}

void Component::CancelInvoke(uint64_t id) { engine().routines().CancelInvoke(this, id); }

void Component::CancelInvoke() { engine().routines().CancelInvokes(this); }

}  // namespace engine
