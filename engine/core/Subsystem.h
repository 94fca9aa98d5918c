#pragma once

namespace engine {

class GameObject;

// A part of the engine stepped with the frame (physics, network, HTTP, input). Added to an
// engine with Engine::AddSubsystem; called in the order added.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // Start of the frame: transport receive, HTTP completions.
  virtual void EarlyUpdate() {}
  // One fixed step, after the components' FixedUpdate: the physics step and its callbacks.
  virtual void FixedStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
  // After LateUpdate: network send.
  virtual void LateUpdate() {}
  // After the deferred destroys: input edges roll over.
  virtual void EndOfFrame() {}
};

}  // namespace engine
