#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

Component::Component() : alive_(std::make_shared<bool>(true)) {}

Component::~Component() { *alive_ = false; }

Transform& Component::transform() const { return gameObject_->transform(); }

Engine& Component::engine() const { return gameObject_->engine(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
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
void Component::FixedUpdate() { uses_[kFixedUpdate] = false; }
void Component::LateUpdate() { uses_[kLateUpdate] = false; }

RoutineHandle Component::StartRoutine(Routine routine) {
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

uint64_t Component::Invoke(std::function<void()> call, float delaySeconds) {
  return engine().routines().Invoke(this, std::move(call), delaySeconds, -1);
}

uint64_t Component::InvokeRepeating(std::function<void()> call, float firstSeconds,
                                    float everySeconds) {
  return engine().routines().Invoke(this, std::move(call), firstSeconds,
                                    everySeconds > 0 ? everySeconds : 0);
}

void Component::CancelInvoke(uint64_t id) { engine().routines().CancelInvoke(this, id); }

void Component::CancelInvoke() { engine().routines().CancelInvokes(this); }

}  // namespace engine
