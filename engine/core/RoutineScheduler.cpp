#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

RoutineScheduler::RoutineScheduler(Engine& engine) : engine_(engine) {}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  auto tasks = std::move(tasks_);
  tasks_.clear();
  for (auto& task : tasks) {
    task->state->done = true;
    task->state->task = nullptr;
    if (task->root) task->root.destroy();
  }
  invokes_.clear();
}

RoutineHandle RoutineScheduler::Start(const Component* host, Routine routine) {
  auto state = std::make_shared<RoutineHandle::State>();
  if (!routine.valid() || routine.done()) {
    state->done = true;
    return RoutineHandle(state);
  }
  auto task = std::make_unique<RoutineTask>();
  task->scheduler = this;
  task->root = routine.release();
  task->leaf = task->root;
  task->host = host;
  if (host) task->hostAlive = host->AliveToken();
  task->state = state;
  state->task = task.get();
  task->root.promise().task = task.get();
  RoutineTask& ref = *task;
  tasks_.push_back(std::move(task));
  Resume(ref);
  return RoutineHandle(state);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (!handle.state_ || handle.state_->done || !handle.state_->task) return;
  RoutineTask& task = *handle.state_->task;
  task.stopped = true;
  Finish(task);
}

void RoutineScheduler::StopAll(const Component* host) {
  for (auto& task : tasks_)
    if (task->host == host && !task->stopped) {
      task->stopped = true;
      Finish(*task);
    }
}

size_t RoutineScheduler::RunningCount() const {
  return std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) { return !t->state->done; });
}

uint64_t RoutineScheduler::Invoke(const Component* host, std::function<void()> call, double delay,
                                  double every) {
  InvokeEntry entry{nextInvokeId_++,
                    host,
                    host ? host->AliveToken() : nullptr,
                    engine_.time().time + std::max(0.0, delay),
                    every,
                    std::move(call)};
  invokes_.push_back(std::move(entry));
  return invokes_.back().id;
}

void RoutineScheduler::CancelInvoke(const Component* host, uint64_t id) {
  for (auto& entry : invokes_)
    if (entry.id == id && entry.host == host) entry.cancelled = true;
}

void RoutineScheduler::CancelInvokes(const Component* host) {
  for (auto& entry : invokes_)
    if (entry.host == host) entry.cancelled = true;
}

void RoutineScheduler::SetWait(Routine::Handle routine, RoutineWait wait) const {
  const TimeState& time = engine_.time();
  wait.frame = time.frameCount;
  if (wait.kind == RoutineWait::Kind::GameTime) wait.until += time.time;
  if (wait.kind == RoutineWait::Kind::RealTime) wait.until += engine_.RealTime();
  routine.promise().wait = std::move(wait);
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
  RoutineTask* previous = running_;
  running_ = &task;
  Routine::Handle leaf = task.leaf;
  leaf.promise().wait = {};
  leaf.resume();
  running_ = previous;
  if (task.root && task.root.done()) {
    if (auto error = task.root.promise().exception) {
      std::string what = "unknown exception";
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        what = e.what();
      } catch (...) {
      }
      const bool hostAlive = task.hostAlive && *task.hostAlive;
      Log::Error("Routine on '{}' ended by an exception: {}",
                 hostAlive ? task.host->gameObject().name() : std::string("engine"), what);
    }
    Finish(task);
  } else if (task.state->done) {
    Finish(task);  // it stopped itself while running
  }
}

void RoutineScheduler::Finish(RoutineTask& task) {
  task.state->done = true;
  task.state->task = nullptr;
  // A routine stopping itself is destroyed once it has suspended, never while it runs.
  if (running_ == &task) return;
  if (task.root) {
    Routine::Handle root = task.root;
    task.root = {};
    task.leaf = {};
    root.destroy();
  }
}

void RoutineScheduler::Tick() {
  if (ticking_) return;
  ticking_ = true;
  const double now = engine_.time().time;

  const size_t invokeCount = invokes_.size();
  for (size_t i = 0; i < invokeCount; ++i) {
    if (invokes_[i].cancelled) continue;
    if (invokes_[i].host && !(invokes_[i].hostAlive && *invokes_[i].hostAlive)) {
      invokes_[i].cancelled = true;
      continue;
    }
    if (invokes_[i].due > now) continue;
    auto call = invokes_[i].call;  // the vector may grow during the call
    if (invokes_[i].every >= 0)
      invokes_[i].due += std::max(invokes_[i].every, 1e-6);
    else
      invokes_[i].cancelled = true;
    call();
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });

  for (size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask& task = *tasks_[i];
    if (task.state->done) continue;
    if (task.host && !(task.hostAlive && *task.hostAlive)) {
      task.stopped = true;
      Finish(task);
      continue;
    }
    if (!WaitOver(task.leaf.promise().wait)) continue;
    Resume(task);
  }
  std::erase_if(tasks_,
                [](const std::unique_ptr<RoutineTask>& t) { return t->state->done && !t->root; });
  ticking_ = false;
}

}  // namespace engine
