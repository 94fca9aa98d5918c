#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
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
  uint64_t id = 0;      // start order
  uint64_t ticket = 0;  // one per recorded wait: queue entries of an older wait are stale
  int running = 0;      // resumes of it on the stack; its frame is freed only at zero
  RoutineTask* prevOfHost = nullptr;  // the host's list, while it runs
  RoutineTask* nextOfHost = nullptr;
};

// A delayed or repeating call.
struct InvokeTask {
  uint64_t id = 0;
  const Component* host = nullptr;
  std::shared_ptr<const bool> hostAlive;
  double due = 0;
  double every = -1;  // < 0: once
  std::function<void()> call;
  InvokeTask* prevOfHost = nullptr;
  InvokeTask* nextOfHost = nullptr;
};

// Runs the routines and the delayed calls of one engine, once per frame after Update. Timed waits
// and delayed calls sit in queues ordered by time, so a frame touches only what is due, what
// waits for the next frame and what waits on a condition.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(Engine& engine);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once until its first wait. A null host makes it the engine's own.
  RoutineHandle Start(const Component* host, Routine routine);
  void Stop(const RoutineHandle& handle);
  // The host's routines running when called; one started meanwhile keeps running.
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
  void SetWait(Routine::Handle routine, RoutineWait wait);
  const Engine& engine() const { return engine_; }

 private:
  struct Timed {
    double at;
    uint64_t id;
    uint64_t ticket;  // routines only
  };
  struct Waiting {
    uint64_t id;
    uint64_t ticket;
  };

  void Resume(RoutineTask& task);
  void Finish(RoutineTask& task);
  void Free(RoutineTask& task);
  void Enqueue(RoutineTask& task);
  bool WaitOver(const RoutineWait& wait) const;
  RoutineTask* Live(uint64_t id, uint64_t ticket) const;
  void RunInvokes();
  void ForgetInvoke(uint64_t id);

  Engine& engine_;
  std::unordered_map<uint64_t, std::unique_ptr<RoutineTask>> tasks_;
  std::vector<Timed> gameTimed_;  // heaps, earliest on top
  std::vector<Timed> realTimed_;
  std::vector<Waiting> polled_;  // next frame, a condition, or no wait at all
  uint64_t nextTaskId_ = 1;

  std::unordered_map<uint64_t, InvokeTask> invokes_;  // nodes stay put: the host lists link them
  std::vector<Timed> invokeQueue_;  // heap; entries of cancelled calls are skipped
  uint64_t nextInvokeId_ = 1;

  bool ticking_ = false;
  bool clearing_ = false;
};

}  // namespace engine
