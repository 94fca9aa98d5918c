#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Min-heap on time, then on id (start order) for equal times.
struct Later {
  template <typename T>
  bool operator()(const T& a, const T& b) const {
    return a.at != b.at ? a.at > b.at : a.id > b.id;
  }
};

template <typename T>
void PushHeap(std::vector<T>& heap, T entry) {
  heap.push_back(entry);
  std::push_heap(heap.begin(), heap.end(), Later{});
}

template <typename T>
T PopHeap(std::vector<T>& heap) {
  std::pop_heap(heap.begin(), heap.end(), Later{});
  T top = heap.back();
  heap.pop_back();
  return top;
}

}  // namespace

// Each host heads a list of what it hosts, so that its end touches only its own.
template <typename T>
void LinkToHost(T& item, T*& head) {
  item.prevOfHost = nullptr;
  item.nextOfHost = head;
  if (head) head->prevOfHost = &item;
  head = &item;
}

template <typename T>
void UnlinkFromHost(T& item, T*& head) {
  if (item.prevOfHost)
    item.prevOfHost->nextOfHost = item.nextOfHost;
  else if (head == &item)
    head = item.nextOfHost;
  if (item.nextOfHost) item.nextOfHost->prevOfHost = item.prevOfHost;
  item.prevOfHost = item.nextOfHost = nullptr;
}

template <typename T>
std::vector<uint64_t> IdsOf(const T* head) {
  std::vector<uint64_t> ids;
  for (const T* item = head; item; item = item->nextOfHost) ids.push_back(item->id);
  return ids;
}

RoutineScheduler::RoutineScheduler(Engine& engine) : engine_(engine) {}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  clearing_ = true;  // a frame's destructor may try to start or stop routines meanwhile
  auto tasks = std::move(tasks_);
  tasks_.clear();
  gameTimed_.clear();
  realTimed_.clear();
  polled_.clear();
  for (auto& [id, task] : tasks) {
    task->state->done = true;
    task->state->task = nullptr;
    if (task->host && *task->hostAlive) UnlinkFromHost(*task, task->host->hostedRoutines_);
  }
  for (auto& [id, task] : tasks) {
    if (!task->root) continue;
    Routine::Handle root = task->root;
    task->root = {};
    task->leaf = {};
    root.destroy();
  }
  for (auto& [id, invoke] : invokes_)
    if (invoke.host && *invoke.hostAlive) UnlinkFromHost(invoke, invoke.host->hostedInvokes_);
  invokes_.clear();
  invokeQueue_.clear();
  clearing_ = false;
}

RoutineHandle RoutineScheduler::Start(const Component* host, Routine routine) {
  auto state = std::make_shared<RoutineHandle::State>();
  if (!routine.valid() || routine.done()) {
    state->done = true;
    return RoutineHandle(state);
  }
  if (clearing_) {
    Log::Error("Routine not started: the engine is shutting down");
    state->done = true;
    return RoutineHandle(state);
  }
  auto owned = std::make_unique<RoutineTask>();
  RoutineTask& task = *owned;
  task.scheduler = this;
  task.root = routine.release();
  task.leaf = task.root;
  task.host = host;
  if (host) task.hostAlive = host->AliveToken();
  task.state = state;
  task.id = nextTaskId_++;
  state->task = &task;
  task.root.promise().task = &task;
  tasks_.emplace(task.id, std::move(owned));
  if (host) LinkToHost(task, host->hostedRoutines_);
  Resume(task);
  return RoutineHandle(state);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (!handle.state_ || handle.state_->done || !handle.state_->task) return;
  RoutineTask& task = *handle.state_->task;
  task.stopped = true;
  Finish(task);
}

void RoutineScheduler::StopAll(const Component* host) {
  if (!host || !host->hostedRoutines_) return;
  // Ids first: stopping frees frames whose destructors may start or stop routines.
  for (uint64_t id : IdsOf(host->hostedRoutines_)) {
    auto found = tasks_.find(id);
    if (found == tasks_.end() || found->second->state->done) continue;
    found->second->stopped = true;
    Finish(*found->second);
  }
}

size_t RoutineScheduler::RunningCount() const {
  return std::count_if(tasks_.begin(), tasks_.end(),
                       [](auto& entry) { return !entry.second->state->done; });
}

uint64_t RoutineScheduler::Invoke(const Component* host, std::function<void()> call, double delay,
                                  double every) {
  const uint64_t id = nextInvokeId_++;
  if (clearing_) return id;
  const double due = engine_.time().time + std::max(0.0, delay);
  InvokeTask& invoke = invokes_[id];
  invoke.id = id;
  invoke.host = host;
  if (host) invoke.hostAlive = host->AliveToken();
  invoke.due = due;
  invoke.every = every;
  invoke.call = std::move(call);
  if (host) LinkToHost(invoke, host->hostedInvokes_);
  PushHeap(invokeQueue_, Timed{due, id, 0});
  return id;
}

void RoutineScheduler::ForgetInvoke(uint64_t id) {
  auto it = invokes_.find(id);
  if (it == invokes_.end()) return;
  InvokeTask& invoke = it->second;
  if (invoke.host && *invoke.hostAlive) UnlinkFromHost(invoke, invoke.host->hostedInvokes_);
  // Out of the table before the call's captures go: their destructors may invoke again.
  std::function<void()> call = std::move(invoke.call);
  invokes_.erase(it);
  // Cancelled entries leave the heap when they come due; rebuild before they pile up.
  if (invokeQueue_.size() > 64 && invokeQueue_.size() > 2 * invokes_.size()) {
    std::erase_if(invokeQueue_, [&](const Timed& t) { return !invokes_.contains(t.id); });
    std::make_heap(invokeQueue_.begin(), invokeQueue_.end(), Later{});
  }
}

void RoutineScheduler::CancelInvoke(const Component* host, uint64_t id) {
  auto it = invokes_.find(id);
  if (it != invokes_.end() && it->second.host == host) ForgetInvoke(id);
}

void RoutineScheduler::CancelInvokes(const Component* host) {
  if (!host || !host->hostedInvokes_) return;
  for (uint64_t id : IdsOf(host->hostedInvokes_)) ForgetInvoke(id);
}

void RoutineScheduler::SetWait(Routine::Handle routine, RoutineWait wait) {
  const TimeState& time = engine_.time();
  wait.frame = time.frameCount;
  if (wait.kind == RoutineWait::Kind::GameTime) wait.until += time.time;
  if (wait.kind == RoutineWait::Kind::RealTime) wait.until += engine_.RealTime();
  routine.promise().wait = std::move(wait);
  if (RoutineTask* task = routine.promise().task; task && task->leaf == routine) {
    ++task->ticket;
    Enqueue(*task);
  }
}

void RoutineScheduler::Enqueue(RoutineTask& task) {
  if (task.state->done || !task.leaf) return;
  const RoutineWait& wait = task.leaf.promise().wait;
  switch (wait.kind) {
    case RoutineWait::Kind::GameTime:
      PushHeap(gameTimed_, Timed{wait.until, task.id, task.ticket});
      break;
    case RoutineWait::Kind::RealTime:
      PushHeap(realTimed_, Timed{wait.until, task.id, task.ticket});
      break;
    default:
      polled_.push_back({task.id, task.ticket});
      break;
  }
}

RoutineTask* RoutineScheduler::Live(uint64_t id, uint64_t ticket) const {
  auto it = tasks_.find(id);
  if (it == tasks_.end()) return nullptr;
  RoutineTask* task = it->second.get();
  return task->ticket == ticket && !task->state->done ? task : nullptr;
}

bool RoutineScheduler::WaitOver(const RoutineWait& wait) const {
  const TimeState& time = engine_.time();
  if (time.frameCount <= wait.frame) return false;
  switch (wait.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::GameTime:
      return time.time >= wait.until;
    case RoutineWait::Kind::RealTime:
      return engine_.RealTime() >= wait.until;
    case RoutineWait::Kind::Predicate:
      return !wait.ready || wait.ready();
  }
  return true;
}

void RoutineScheduler::Resume(RoutineTask& task) {
  Routine::Handle leaf = task.leaf;
  const uint64_t ticket = task.ticket;
  leaf.promise().wait = {};
  ++task.running;
  if (task.host && *task.hostAlive) {
    // The body is its host's code: its object counts as busy, so it is not freed under it. The
    // routine keeps its own faults (they end it), so nothing comes out of this call.
    GuardCallback(const_cast<Component&>(*task.host), "Routine", [&] { leaf.resume(); });
  } else {
    leaf.resume();
  }
  --task.running;
  if (task.running > 0) return;
  if (task.root && task.root.done()) {
    if (auto error = task.root.promise().exception) {
      std::string what = "unknown exception";
      try {
        std::rethrow_exception(error);
      } catch (...) {
        what = CurrentExceptionText();
      }
      const bool hostAlive = task.hostAlive && *task.hostAlive;
      const Component* host = task.host;
      Log::Error("Routine on '{}' ended by an exception: {}{}",
                 hostAlive ? ObjectPath(host->gameObject()) : std::string("engine"), what,
                 hostAlive ? " (hosted by " + TypeName(*host) + ")" : std::string());
    }
    Finish(task);
  } else if (task.state->done) {
    Finish(task);  // it stopped itself while running
  } else if (task.ticket == ticket) {
    // Suspended without naming a wait: looked at again next frame.
    task.leaf.promise().wait.frame = engine_.time().frameCount;
    Enqueue(task);
  }
}

void RoutineScheduler::Finish(RoutineTask& task) {
  if (!task.state->done) {
    task.state->done = true;
    task.state->task = nullptr;
  }
  // Off its host's list now: the host may be freed before a running frame suspends.
  if (task.host && *task.hostAlive) UnlinkFromHost(task, task.host->hostedRoutines_);
  // A routine stopped while it (or one it started) runs is freed once it has suspended.
  if (task.running > 0) return;
  Free(task);
}

void RoutineScheduler::Free(RoutineTask& task) {
  Routine::Handle root = task.root;
  task.root = {};
  task.leaf = {};
  const uint64_t id = task.id;
  // Out of the table first: the frame's destructors may start or stop routines.
  auto it = tasks_.find(id);
  std::unique_ptr<RoutineTask> owned;
  if (it != tasks_.end()) {
    owned = std::move(it->second);
    tasks_.erase(it);
  }
  // A stopped routine's timed wait stays queued until it comes due; a long one could sit there
  // for good, so the queues are swept once most of what they hold is stale.
  for (std::vector<Timed>* queue : {&gameTimed_, &realTimed_}) {
    if (queue->size() <= 64 || queue->size() <= 2 * tasks_.size()) continue;
    std::erase_if(*queue, [&](const Timed& t) { return !Live(t.id, t.ticket); });
    std::make_heap(queue->begin(), queue->end(), Later{});
  }
  if (root) root.destroy();
}

void RoutineScheduler::RunInvokes() {
  const double now = engine_.time().time;
  const uint64_t firstNew = nextInvokeId_;  // added during this pass: next frame at the earliest
  std::vector<Timed> due;
  while (!invokeQueue_.empty() && invokeQueue_.front().at <= now) {
    Timed entry = PopHeap(invokeQueue_);
    auto it = invokes_.find(entry.id);
    if (it == invokes_.end() || it->second.due != entry.at) continue;  // cancelled or stale
    due.push_back(entry);
  }
  std::sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) { return a.id < b.id; });
  std::vector<Timed> later;
  for (const Timed& entry : due) {
    if (entry.id >= firstNew) {
      later.push_back(entry);
      continue;
    }
    auto it = invokes_.find(entry.id);
    if (it == invokes_.end()) continue;  // cancelled by an earlier call of this pass
    InvokeTask& invoke = it->second;
    const Component* host = invoke.host;
    if (host && !*invoke.hostAlive) {
      ForgetInvoke(entry.id);
      continue;
    }
    std::function<void()> call = invoke.call;  // the table may change during the call
    const uint64_t id = entry.id;
    if (invoke.every >= 0) {
      invoke.due += std::max(invoke.every, 1e-6);
      later.push_back({invoke.due, id, 0});
    } else {
      ForgetInvoke(id);
    }
    bool ok = true;
    if (host) {
      ok = GuardCallback(const_cast<Component&>(*host), "Invoke", call);
    } else {
      try {
        call();
      } catch (...) {
        ok = false;
        Log::Error("Engine '{}': an invoke threw: {}", engine_.name(), CurrentExceptionText());
      }
    }
    if (!ok) CancelInvoke(host, id);  // a repeating call that threw would throw again
  }
  for (const Timed& entry : later)
    if (invokes_.contains(entry.id)) PushHeap(invokeQueue_, entry);
}

void RoutineScheduler::Tick() {
  if (ticking_) return;
  ticking_ = true;
  RunInvokes();

  // What may be due: timed waits whose time has come, and everything polled. Resumed in start
  // order, each checked just before, so that one resumed earlier can end another's wait.
  const double now = engine_.time().time;
  const double realNow = engine_.RealTime();
  std::vector<Timed> candidates;
  candidates.reserve(polled_.size());
  while (!gameTimed_.empty() && gameTimed_.front().at <= now)
    candidates.push_back(PopHeap(gameTimed_));
  while (!realTimed_.empty() && realTimed_.front().at <= realNow)
    candidates.push_back(PopHeap(realTimed_));
  for (const Waiting& w : polled_) candidates.push_back({0, w.id, w.ticket});
  polled_.clear();
  std::sort(candidates.begin(), candidates.end(),
            [](const Timed& a, const Timed& b) { return a.id < b.id; });

  for (const Timed& c : candidates) {
    RoutineTask* task = Live(c.id, c.ticket);
    if (!task) continue;
    if (task->host && !(task->hostAlive && *task->hostAlive)) {
      task->stopped = true;
      Finish(*task);
      continue;
    }
    if (!WaitOver(task->leaf.promise().wait)) {
      Enqueue(*task);  // stamped this frame, or its condition does not hold yet
      continue;
    }
    Resume(*task);
  }
  ticking_ = false;
}

}  // namespace engine
