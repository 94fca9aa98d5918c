/*
 * Tests coroutines and timed calls that belong to a component, driven by stepping a TestEngine
 * frame by frame. StartRoutine runs a body at once up to its first co_await, and later frames
 * resume it when its wait is over. Routines end early by a stop call or when their host is
 * deactivated or destroyed. The bodies report through counters, flags and lists owned by the test,
 * which tell both that something ran and in which frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "tests/support/TestEngine.h"

using engine::Routine;
using testing_support::TestEngine;

namespace {

struct Host : engine::Component {};

Host& MakeHost(TestEngine& t, const char* name = "host") {
  return t.engine.CreateObject(name).AddComponent<Host>();
}

// Counts before it waits, so steps is 1 right after the start and grows by 1 with each frame. It
// has no end of its own and runs until it is stopped.
Routine CountFrames(int& steps) {
  for (;;) {
    ++steps;
    co_await engine::NextFrame();
  }
}

}  // namespace

TEST(Routines, RunAtOnceUntilTheFirstWaitThenOncePerFrame) {
  TestEngine t;
  int steps = 0;
  MakeHost(t).StartRoutine(CountFrames(steps));
  EXPECT_EQ(steps, 1);
  t.Frames(3);
  EXPECT_EQ(steps, 4);
}

TEST(Routines, WaitForSecondsFollowsGameTimeAndStandsStillWhenPaused) {
  TestEngine t;
  bool done = false;
  // Captures of a coroutine lambda live in the lambda object and not in the coroutine's frame,
  // while parameters are kept in the frame. So the bodies in these tests capture nothing and take
  // what they need as parameters.
  auto body = [](bool& d) -> Routine {
    co_await engine::WaitForSeconds(0.5);
    d = true;
  };
  MakeHost(t).StartRoutine(body(done));
  t.engine.time().timeScale = 0;
  t.Frames(50, 0.02);  // a second of real time, none of game time
  EXPECT_FALSE(done);
  t.engine.time().timeScale = 1;
  // 24 frames make 0.48 s, just short of the half second; two more make 0.52 s.
  t.Frames(24, 0.02);
  EXPECT_FALSE(done);
  t.Frames(2, 0.02);
  EXPECT_TRUE(done);
}

TEST(Routines, WaitForSecondsRealtimeIgnoresTimeScale) {
  TestEngine t;
  bool done = false;
  auto body = [](bool& d) -> Routine {
    co_await engine::WaitForSecondsRealtime(0.1);
    d = true;
  };
  t.engine.time().timeScale = 0;
  MakeHost(t).StartRoutine(body(done));
  // 0.08 s and then 0.12 s of real time, on either side of the 0.1 s wait, with game time standing
  // still throughout.
  t.Frames(4, 0.02);
  EXPECT_FALSE(done);
  t.Frames(2, 0.02);
  EXPECT_TRUE(done);
}

TEST(Routines, WaitUntilAndWaitWhileCheckOncePerFrameAndNeverInTheSameFrame) {
  TestEngine t;
  bool flag = true;  // already true: still waits for the next frame
  int untilDone = 0, whileDone = 0;
  auto untilBody = [](bool& f, int& d) -> Routine {
    co_await engine::WaitUntil([&f] { return f; });
    ++d;
  };
  auto whileBody = [](bool& f, int& d) -> Routine {
    co_await engine::WaitWhile([&f] { return !f; });
    ++d;
  };
  Host& host = MakeHost(t);
  host.StartRoutine(untilBody(flag, untilDone));
  host.StartRoutine(whileBody(flag, whileDone));
  // Both conditions already allow going on, yet neither body got past its wait inside
  // StartRoutine.
  EXPECT_EQ(untilDone + whileDone, 0);
  t.Frame();
  EXPECT_EQ(untilDone, 1);
  EXPECT_EQ(whileDone, 1);

  flag = false;
  host.StartRoutine(untilBody(flag, untilDone));
  t.Frames(3);
  EXPECT_EQ(untilDone, 1);
  flag = true;
  t.Frame();
  EXPECT_EQ(untilDone, 2);
}

TEST(Routines, AwaitASignalAndAnotherRoutine) {
  TestEngine t;
  engine::Signal signal;
  std::vector<std::string> order;
  // The signal is passed by value here and again by the parent, so the copies must share one state
  // for Set on the original to wake the child.
  auto child = [](std::vector<std::string>& o, engine::Signal s) -> Routine {
    o.push_back("child waits");
    co_await s;
    o.push_back("child resumed");
  };
  auto parent = [](std::vector<std::string>& o, engine::Signal s, auto makeChild) -> Routine {
    co_await makeChild(o, s);
    o.push_back("parent resumed");
  };
  Host& host = MakeHost(t);
  auto handle = host.StartRoutine(parent(order, signal, child));
  bool watcherDone = false;
  auto watcher = [](engine::RoutineHandle h, bool& d) -> Routine {
    co_await h;
    d = true;
  };
  host.StartRoutine(watcher(handle, watcherDone));
  t.Frames(3);
  EXPECT_EQ(order, (std::vector<std::string>{"child waits"}));
  signal.Set();
  t.Frame();
  // One frame is enough for the whole chain: the child resumes and ends, and its parent goes on in
  // the same frame.
  EXPECT_EQ(order, (std::vector<std::string>{"child waits", "child resumed", "parent resumed"}));
  EXPECT_TRUE(handle.done());
  // The watcher waits on a handle and not on a nested routine; it is checked only after one more
  // frame.
  t.Frame();
  EXPECT_TRUE(watcherDone);
}

TEST(Routines, StopOneOrAllOfAHost) {
  TestEngine t;
  int a = 0, b = 0;
  Host& host = MakeHost(t);
  auto first = host.StartRoutine(CountFrames(a));
  host.StartRoutine(CountFrames(b));
  host.StopRoutine(first);
  t.Frames(2);
  // The single step of a is the one made inside StartRoutine. b made that one too, plus one for
  // each of the two frames.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  host.StopAllRoutines();
  t.Frames(2);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(t.engine.routines().RunningCount(), 0u);
}

TEST(Routines, NeverResumedAfterTheHostIsDestroyed) {
  TestEngine t;
  struct Probe {
    bool resumed = false;
    bool destroyed = false;
  };
  auto body = [](Probe& p) -> Routine {
    // A local of the coroutine, so its destructor reports when the coroutine's frame is destroyed,
    // even though the body never gets past the wait.
    struct OnExit {
      Probe& p;
      ~OnExit() { p.destroyed = true; }
    } guard{p};
    co_await engine::WaitForSeconds(1);
    p.resumed = true;
  };
  Probe probe;
  Host& host = MakeHost(t);
  host.StartRoutine(body(probe));
  t.engine.Destroy(host.gameObject());
  t.Frames(100);
  EXPECT_FALSE(probe.resumed);
  EXPECT_TRUE(probe.destroyed);  // its frame is freed, locals destroyed
}

TEST(Routines, DeactivatingTheObjectEndsItsRoutines) {
  TestEngine t;
  int steps = 0;
  Host& host = MakeHost(t);
  host.StartRoutine(CountFrames(steps));
  host.gameObject().SetActive(false);
  t.Frames(3);
  // Deactivation ends the routine at once: the only step is the one from the start.
  EXPECT_EQ(steps, 1);
}

TEST(Routines, AnExceptionIsLoggedAndEndsOnlyThatRoutine) {
  TestEngine t;
  engine::ScopedLogCapture log;
  int steps = 0;
  auto failing = []() -> Routine {
    // Waiting first makes the throw happen while a frame resumes the routine, and not inside
    // StartRoutine.
    co_await engine::NextFrame();
    throw std::runtime_error("broken rule");
  };
  auto outer = [](auto inner, bool& caught) -> Routine {
    try {
      co_await inner();
    } catch (const std::runtime_error&) {
      caught = true;
    }
  };
  Host& host = MakeHost(t, "crasher");
  host.StartRoutine(failing());
  host.StartRoutine(CountFrames(steps));
  bool caught = false;
  host.StartRoutine(outer(failing, caught));
  t.Frames(3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Routine on 'crasher' ended by an exception: broken rule"));
  EXPECT_TRUE(caught);  // a nested routine's exception reaches its awaiter
  // One step at the start and three for the frames: the failure beside it on the same host cost
  // this routine nothing.
  EXPECT_EQ(steps, 4);
}

TEST(Invokes, DelayedAndRepeatingCallsFollowGameTimeAndDieWithTheirComponent) {
  TestEngine t;
  int once = 0, repeated = 0;
  Host& host = MakeHost(t);
  host.Invoke([&] { ++once; }, 0.125f);
  host.InvokeRepeating([&] { ++repeated; }, 0.0f, 0.125f);
  // Eighths and thirty-seconds of a second are exact in binary, so the last frame falls on 0.25
  // precisely and the third call is due.
  t.Frames(8, 0.03125);  // 0.25 s: calls at 0, 0.125 and 0.25
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeated, 3);
  t.engine.Destroy(host);
  // These frames reach 0.45 s, past the 0.375 s at which the next repeat would have come.
  t.Frames(10, 0.02);
  EXPECT_EQ(repeated, 3);
}

TEST(Invokes, CancelOneById) {
  TestEngine t;
  int a = 0, b = 0;
  Host& host = MakeHost(t);
  const uint64_t id = host.Invoke([&] { ++a; }, 0.05f);
  host.Invoke([&] { ++b; }, 0.05f);
  // Both calls have the same delay, so only the id tells them apart.
  host.CancelInvoke(id);
  t.Frames(5);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

TEST(Routines, ARoutineStoppedByOneItStartedEndsAtItsNextWait) {
  TestEngine t;
  Host& host = MakeHost(t);
  engine::RoutineHandle first;
  int afterStart = 0, resumed = 0;
  auto stopper = [](Host& h, engine::RoutineHandle& target) -> Routine {
    h.StopRoutine(target);
    co_return;
  };
  auto body = [](Host& h, engine::RoutineHandle& self, auto makeStopper, int& after,
                 int& res) -> Routine {
    // self refers to first, which is assigned only when StartRoutine returns. Without this wait
    // the stopper would run before that and get an empty handle.
    co_await engine::NextFrame();
    // The stopper runs at once, inside this call, and stops the very routine that is making it.
    h.StartRoutine(makeStopper(h, self));
    ++after;  // its frame still stands: it is freed once it suspends
    co_await engine::NextFrame();
    ++res;
  };
  first = host.StartRoutine(body(host, first, stopper, afterStart, resumed));
  t.Frames(3);
  EXPECT_EQ(afterStart, 1);
  EXPECT_EQ(resumed, 0);
  EXPECT_TRUE(first.done());
  EXPECT_EQ(t.engine.routines().RunningCount(), 0u);
}

TEST(Routines, StopAllLetsTheRoutinesStartedByEndingFramesRun) {
  TestEngine t;
  Host& host = MakeHost(t);
  int started = 0;
  struct StartsOnExit {
    Host& h;
    int& steps;
    // Runs while StopAllRoutines is destroying the coroutine's frame, so the host gets a new
    // routine in the middle of being cleared.
    ~StartsOnExit() { h.StartRoutine(CountFrames(steps)); }
  };
  auto body = [](Host& h, int& steps) -> Routine {
    StartsOnExit onExit{h, steps};
    for (;;) co_await engine::NextFrame();
  };
  for (int i = 0; i < 3; ++i) host.StartRoutine(body(host, started));
  host.StopAllRoutines();
  EXPECT_EQ(started, 3);  // each ending frame started one, which ran to its first wait
  t.Frame();
  // The three new routines share one counter, so each frame adds 3.
  EXPECT_EQ(started, 6);
  t.engine.Destroy(host.gameObject());
  t.Frames(2);  // one more step each, then they end with their host
  EXPECT_EQ(started, 9);
  EXPECT_EQ(t.engine.routines().RunningCount(), 0u);
}

TEST(Routines, TimedWaitsEndInTimeOrderWhateverTheStartOrder) {
  TestEngine t;
  Host& host = MakeHost(t);
  std::vector<std::pair<int, int64_t>> ended;  // which routine, in which frame
  auto body = [](TestEngine& e, auto& out, int which, double seconds) -> Routine {
    co_await engine::WaitForSeconds(seconds);
    out.emplace_back(which, e.engine.time().frameCount);
  };
  const double waits[] = {0.75, 0.25, 0.5, 0.25, 0.0};
  for (int i = 0; i < 5; ++i) host.StartRoutine(body(t, ended, i, waits[i]));
  // Many long waits that are stopped meanwhile: the queue sweeps them out, and only them.
  Host& other = MakeHost(t, "other");
  std::vector<std::pair<int, int64_t>> never;
  for (int i = 0; i < 300; ++i) other.StartRoutine(body(t, never, i, 100));
  // With frames of 0.125 s the waits of 0, 0.25, 0.5 and 0.75 s end in frames 1, 2, 4 and 6.
  // Routines 1 and 3 are due together and end in the order they were started.
  t.Frame(0.125);
  other.StopAllRoutines();
  t.Frames(5, 0.125);
  EXPECT_EQ(ended, (std::vector<std::pair<int, int64_t>>{{4, 1}, {1, 2}, {3, 2}, {2, 4}, {0, 6}}));
  EXPECT_TRUE(never.empty());
}

TEST(Invokes, FireAtTheirTimesWhateverTheOrderTheyWereMadeIn) {
  TestEngine t;
  Host& host = MakeHost(t);
  std::vector<std::pair<char, int64_t>> calls;
  auto note = [&](char which) {
    // which is copied because note's parameter is gone by the time the call fires; calls and t
    // outlive it and are taken by reference.
    return [&calls, &t, which] { calls.emplace_back(which, t.engine.time().frameCount); };
  };
  host.Invoke(note('a'), 0.5f);
  const uint64_t cancelled = host.Invoke(note('x'), 0.25f);
  host.InvokeRepeating(note('r'), 0.25f, 0.5f);
  host.Invoke(note('b'), 0.25f);
  host.CancelInvoke(cancelled);
  t.Frames(6, 0.125);
  // r is due at 0.25 and 0.75 s, frames 2 and 6. b shares frame 2 with it and comes second, as it
  // was made later.
  EXPECT_EQ(calls, (std::vector<std::pair<char, int64_t>>{{'r', 2}, {'b', 2}, {'a', 4}, {'r', 6}}));
}
