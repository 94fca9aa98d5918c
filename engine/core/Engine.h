#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Time.h"

namespace engine {

class Clock;
class Component;
class GameObject;
class Random;
class RoutineScheduler;
class Subsystem;
class TemplateRegistry;

struct EngineOptions {
  std::string name = "engine";   // shows in log lines of tests with several engines
  std::shared_ptr<Clock> clock;  // steady clock when empty
  uint64_t seed = 0;             // 0: seeded from the system
  float fixedDeltaTime = 0.02f;
};

// One running program: its time, objects, subsystems, routines and random source. Several may
// live in one process (tests); Current() is the one being stepped on this thread.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();
  // Makes an engine current on this thread for the scope's life.
  class Scope {
   public:
    explicit Scope(Engine& engine);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    friend class Engine;
    Engine* previous_;
    Scope* outer_;  // the scope this one is nested in, on this thread
  };

  const std::string& name() const;

  // One frame in the fixed order: main-thread queue and early update, pending starts, fixed
  // steps, Update, routines and invokes, LateUpdate, late update, deferred destroys, end of frame.
  void Step();
  // True while Step runs: callbacks then keep their faults to themselves.
  bool InFrame() const;
  // Steps until the predicate holds or the frame budget is spent; true when it held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 10000);

  GameObject& CreateObject(std::string name = "GameObject");
  // Deferred to the end of the frame, or to the first frame end after the delay.
  void Destroy(GameObject& object, float delaySeconds = 0);
  void Destroy(Component& component, float delaySeconds = 0);
  // Now, with OnDisable and OnDestroy: for tearing down what was never handed to the game (a
  // half-built object). Refused (logged, and deferred to the frame's end) while a callback of the
  // object or of one below it runs or while it is torn down; nothing when it is already going.
  void DestroyImmediate(GameObject& object);

  // Lookups over active objects unless includeInactive.
  GameObject* Find(std::string_view name, bool includeInactive = false) const;
  GameObject* FindWithTag(std::string_view tag, bool includeInactive = false) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag,
                                                  bool includeInactive = false) const;
  // Through an index by class: the cost follows the matches, not every component there is.
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    std::vector<Component*> found;
    ComponentsOfType(typeid(T), &IsA<T>, includeInactive, true, found);
    return found.empty() ? nullptr : dynamic_cast<T*>(found.front());
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<Component*> found;
    ComponentsOfType(typeid(T), &IsA<T>, includeInactive, false, found);
    std::vector<T*> typed;
    typed.reserve(found.size());
    for (Component* c : found) typed.push_back(dynamic_cast<T*>(c));
    return typed;
  }
  size_t ObjectCount() const;

  TimeState& time();
  const TimeState& time() const;
  // Real seconds from the engine's clock since the engine started.
  double RealTime() const;
  Random& random();
  RoutineScheduler& routines();
  TemplateRegistry& templates();

  template <typename T, typename... Args>
  T& AddSubsystem(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    AddSubsystem(typeid(T), std::move(owned));
    return ref;
  }
  template <typename T>
  T* FindSubsystem() const {
    return static_cast<T*>(FindSubsystem(typeid(T)));
  }

  // The engine's one instance of a class the game treats as a singleton (DatabaseModule,
  // NetworkModule): set by the instance when it wakes, cleared when it goes (pass null).
  template <typename T>
  void SetSingleton(T* instance) {
    SetSingleton(typeid(T), instance);
  }
  template <typename T>
  T* FindSingleton() const {
    return static_cast<T*>(FindSingleton(typeid(T)));
  }

  // Thread-safe: runs on the main thread at the start of the next frame.
  void Post(std::function<void()> call);
  // Runs work on a worker thread, then `then` on the main thread at a later frame's start.
  void RunOnWorker(std::function<void()> work, std::function<void()> then = {});

 private:
  friend class GameObject;
  friend class Component;
  struct Impl;

  void AddSubsystem(std::type_index type, std::unique_ptr<Subsystem> subsystem);
  Subsystem* FindSubsystem(std::type_index type) const;
  void SetSingleton(std::type_index type, void* instance);
  void* FindSingleton(std::type_index type) const;
  template <typename T>
  static bool IsA(const Component& c) {
    return dynamic_cast<const T*>(&c) != nullptr;
  }
  // In creation order; firstOnly stops at the earliest.
  void ComponentsOfType(std::type_index query, bool (*matches)(const Component&),
                        bool includeInactive, bool firstOnly, std::vector<Component*>& out) const;
  void Index(Component& component);
  void Unindex(Component& component);

  // Update lists and start queue, kept by the components' enable state.
  void Register(Component& component);
  void Unregister(Component& component);
  void RunStarts();
  void RunDestroys();
  void DestroyNow(GameObject& object);
  void Release(GameObject& object);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
