#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace engine {

class Engine;
class GameObject;
class Transform;
class Routine;
class RoutineHandle;
class Collider2D;
struct Collision2D;
struct RoutineTask;
struct InvokeTask;

// A behaviour on a game object. Override the lifecycle calls you need; Update, FixedUpdate and
// LateUpdate that are not overridden cost nothing per frame.
class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *gameObject_; }
  // Inline (defined in GameObject.h): nearly every Update of a crowd's components asks for both.
  inline Transform& transform() const;
  inline Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object active in the hierarchy, not being destroyed.
  bool isActiveAndEnabled() const;

  template <typename T>
  T* GetComponent() const;

  // Routines hosted by this component: started at once, run until their first wait, stopped when
  // the component is destroyed or its object deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Delayed and repeating calls, cancelled with the component. Returns an id for CancelInvoke.
  uint64_t Invoke(std::function<void()> call, float delaySeconds);
  uint64_t InvokeRepeating(std::function<void()> call, float firstSeconds, float everySeconds);
  void CancelInvoke(uint64_t id);
  void CancelInvoke();

  // A named message sent to an object and its children (BroadcastMessage).
  virtual void OnMessage(std::string_view name) { (void)name; }

  // Physics callbacks, raised after the step that caused them.
  virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
  virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }
  virtual void OnCollisionEnter2D(const Collision2D& collision) { (void)collision; }
  virtual void OnCollisionExit2D(const Collision2D& collision) { (void)collision; }

  std::shared_ptr<const bool> AliveToken() const { return alive_; }
  bool IsBeingDestroyed() const { return destroying_; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update();
  virtual void FixedUpdate();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The object was moved under another parent; its parent's children were added to, removed
  // from or reordered. Interface layout listens to keep its rectangles current.
  virtual void OnTransformParentChanged() {}
  virtual void OnTransformChildrenChanged() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class UpdateList;
  friend class RoutineScheduler;
  friend bool RunCallback(Component&, const char*, void (*)(void*), void*);
  friend bool RunFrameCallback(Component&, const char*, void (*)(void*), void*);

  enum UpdateKind { kUpdate, kFixedUpdate, kLateUpdate, kUpdateKinds };

  GameObject* gameObject_ = nullptr;
  std::shared_ptr<bool> alive_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable called and OnDisable not yet
  bool destroying_ = false;
  bool ended_ = false;  // OnDestroy called (or skipped, never woken)
  // Cleared by the base Update/FixedUpdate/LateUpdate: the engine then drops the component
  // from that list.
  bool uses_[kUpdateKinds] = {true, true, true};
  int32_t slot_[kUpdateKinds] = {-1, -1, -1};
  int32_t startSlot_ = -1;
  // Place in the engine's index by type: creation order and slot in the bucket of its class.
  uint64_t serial_ = 0;
  int32_t typeSlot_ = -1;
  // Heads of the lists of the routines and delayed calls it hosts, kept by the scheduler.
  mutable RoutineTask* hostedRoutines_ = nullptr;
  mutable InvokeTask* hostedInvokes_ = nullptr;
};

}  // namespace engine

#include "engine/core/GameObject.h"
