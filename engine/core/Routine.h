#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class RoutineScheduler;
struct RoutineTask;

// What a suspended routine waits for; the scheduler polls it once per frame, never in the frame
// the routine suspended in.
struct RoutineWait {
  enum class Kind { None, NextFrame, GameTime, RealTime, Predicate };
  Kind kind = Kind::None;
  double until = 0;
  std::function<bool()> ready;
  int64_t frame = 0;
};

// A C++20 coroutine run by the engine's routine scheduler on behalf of a host component.
// `co_await` another Routine runs it to completion inside this one; its exception comes out there.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle self) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    RoutineWait wait;
    Handle continuation;  // the routine awaiting this one, if any
    RoutineTask* task = nullptr;
    std::exception_ptr exception;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const;
  };
  NestedAwaiter operator co_await() && { return {handle_}; }
  NestedAwaiter operator co_await() & { return {handle_}; }

  // For awaiters of other modules: suspend `routine` until `ready` holds (checked each frame).
  static void SuspendUntil(Handle routine, std::function<bool()> ready);

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  Handle handle_;
};

// A started routine: stop it, ask whether it ended, or co_await its end from another routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool done() const { return !state_ || state_->done; }
  bool operator==(const RoutineHandle& other) const { return state_ == other.state_; }

  bool await_ready() const noexcept { return done(); }
  void await_suspend(Routine::Handle routine) const;
  void await_resume() const noexcept {}

 private:
  friend class RoutineScheduler;
  friend struct RoutineTask;
  struct State {
    bool done = false;
    RoutineTask* task = nullptr;
  };
  explicit RoutineHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

// A completion that one routine waits for and other code sets. Copies share one state.
class Signal {
 public:
  Signal() : set_(std::make_shared<bool>(false)) {}
  void Set() { *set_ = true; }
  void Reset() { *set_ = false; }
  bool IsSet() const { return *set_; }

  bool await_ready() const noexcept { return *set_; }
  void await_suspend(Routine::Handle routine) const;
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<bool> set_;
};

// The waits of a routine. Each suspends at least until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const;
  void await_resume() const noexcept {}
};

// Game time: scaled, and standing still while the game is paused.
struct WaitForSeconds {
  explicit WaitForSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const;
  void await_resume() const noexcept {}
};

// g++ 12 destroys a lambda written inside a co_await expression twice, so a lambda that owns
// something (a handle, a shared pointer, a string) must live in a named awaiter:
//   WaitUntil loaded([world] { return world->WorldIsLoaded; });
//   co_await loaded;
// Capturing by reference or plain pointer in place is safe.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const;
  void await_resume() const noexcept {}
};

struct WaitWhile {
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
