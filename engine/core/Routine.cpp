/*
 * Connects co_await expressions to the scheduler. A plain wait is described as a RoutineWait and
 * passed through Record to SetWait, which queues the task. Awaiting another routine bypasses the
 * queues: control moves straight into the child and back, while the task's leaf follows whichever
 * routine is innermost.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"

namespace engine {
namespace {

// A routine without a task has no scheduler to wake it, so its wait is dropped and it stays
// suspended.
void Record(Routine::Handle routine, RoutineWait wait) {
  RoutineTask* task = routine.promise().task;
  if (task && task->scheduler) task->scheduler->SetWait(routine, std::move(wait));
}

RoutineWait Predicate(std::function<bool()> ready) {
  RoutineWait wait;
  wait.kind = RoutineWait::Kind::Predicate;
  wait.ready = std::move(ready);
  return wait;
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle self) noexcept {
  promise_type& promise = self.promise();
  if (promise.continuation) {
    // The leaf must be the parent again before it runs, because SetWait queues a task only when
    // the suspending routine is its leaf.
    if (promise.task) promise.task->leaf = promise.continuation;
    return promise.continuation;
  }
  // A root has nobody to continue, so control returns to the scheduler's Resume, which then sees
  // the root as done.
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  promise_type& promise = child.promise();
  promise.continuation = parent;
  // The child inherits the task before it starts, so waits at any nesting depth reach the same
  // scheduler.
  promise.task = parent.promise().task;
  if (promise.task) promise.task->leaf = child;
  return child;
}

void Routine::NestedAwaiter::await_resume() const {
  // The finished child stays suspended at its end, so its promise can still be read here.
  if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

void Routine::SuspendUntil(Handle routine, std::function<bool()> ready) {
  Record(routine, Predicate(std::move(ready)));
}

void RoutineHandle::await_suspend(Routine::Handle routine) const {
  // The predicate shares ownership of the state, so it stays valid if the handle goes away first.
  Record(routine, Predicate([state = state_] { return !state || state->done; }));
}

void Signal::await_suspend(Routine::Handle routine) const {
  Record(routine, Predicate([set = set_] { return *set; }));
}

void NextFrame::await_suspend(Routine::Handle routine) const {
  RoutineWait wait;
  wait.kind = RoutineWait::Kind::NextFrame;
  Record(routine, std::move(wait));
}

void WaitForSeconds::await_suspend(Routine::Handle routine) const {
  RoutineWait wait;
  wait.kind = RoutineWait::Kind::GameTime;
  wait.until = seconds;  // made absolute by the scheduler
  Record(routine, std::move(wait));
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle routine) const {
  RoutineWait wait;
  wait.kind = RoutineWait::Kind::RealTime;
  wait.until = seconds;
  Record(routine, std::move(wait));
}

void WaitUntil::await_suspend(Routine::Handle routine) const {
  Record(routine, Predicate(predicate));
}

void WaitWhile::await_suspend(Routine::Handle routine) const {
  Record(routine, Predicate([p = predicate] { return !p(); }));
}

}  // namespace engine
