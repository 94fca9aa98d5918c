#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class Engine;

struct RoutineTask {
  Routine::Handle root;
  Routine::Handle leaf;  // the innermost routine, the one that waits
  RoutineScheduler* scheduler = nullptr;
  const Component* host = nullptr;
  std::shared_ptr<const bool> hostAlive;
  std::shared_ptr<RoutineHandle::State> state;
  bool stopped = false;
};

// Runs the routines and the delayed calls of one engine, once per frame after Update.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(Engine& engine);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once until its first wait. A null host makes it the engine's own.
  RoutineHandle Start(const Component* host, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Component* host);
  size_t RunningCount() const;
  // Drops every routine and delayed call without running them (engine shutdown).
  void Clear();

  uint64_t Invoke(const Component* host, std::function<void()> call, double delay, double every);
  void CancelInvoke(const Component* host, uint64_t id);
  void CancelInvokes(const Component* host);

  // One pass: due invokes, then every routine whose wait is over.
  void Tick();

  // Where awaiters record their wait; stamps the current frame.
  void SetWait(Routine::Handle routine, RoutineWait wait) const;
  const Engine& engine() const { return engine_; }

 private:
  struct InvokeEntry {
    uint64_t id;
    const Component* host;
    std::shared_ptr<const bool> hostAlive;
    double due;
    double every;  // < 0: once
    std::function<void()> call;
    bool cancelled = false;
  };

  void Resume(RoutineTask& task);
  void Finish(RoutineTask& task);
  bool WaitOver(const RoutineWait& wait) const;

  Engine& engine_;
  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  std::vector<InvokeEntry> invokes_;
  uint64_t nextInvokeId_ = 1;
  RoutineTask* running_ = nullptr;
  bool ticking_ = false;
};

}  // namespace engine
