/*
 * Checks the engine's core: separate engines, time, lookups, the object hierarchy, worker calls,
 * the current engine, random numbers, the server loop and the log. Tests build a small scene, step
 * it by hand with chosen frame times and compare counters kept by tiny components. Objects
 * destroyed with Destroy are checked after a further frame, because that is when they go. The
 * server loop tests call Run instead, and a component ends the loop from its Update.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ServerLoop.h"
#include "engine/core/Subsystem.h"
#include "tests/support/TestEngine.h"

using engine::Engine;
using engine::GameObject;
using testing_support::TestEngine;

namespace {
struct Counter : engine::Component {
  int updates = 0;
  // The engine that was current during the last update, which lets a test tell whose frame the
  // component ran in.
  Engine* seen = nullptr;
  void Update() override {
    ++updates;
    seen = &Engine::Current();
  }
};
// Has no behaviour; the lookup tests need just a type of its own to search for.
struct Marker : engine::Component {};
}  // namespace

TEST(Engines, TwoEnginesStepSideBySideWithoutSharingState) {
  // Both get the same seed, and below the same object name, so a registry or clock shared between
  // them would show at once.
  TestEngine a("a", 7), b("b", 7);
  auto& ca = a.engine.CreateObject("same").AddComponent<Counter>();
  auto& cb = b.engine.CreateObject("same").AddComponent<Counter>();
  a.Frames(3, 0.1);
  b.Frame(0.05);
  EXPECT_EQ(ca.updates, 3);
  EXPECT_EQ(cb.updates, 1);
  EXPECT_EQ(ca.seen, &a.engine);
  EXPECT_EQ(cb.seen, &b.engine);
  EXPECT_NEAR(a.engine.time().time, 0.3, 1e-6);
  EXPECT_NEAR(b.engine.time().time, 0.05, 1e-6);
  EXPECT_EQ(a.engine.time().frameCount, 3);
  EXPECT_EQ(a.engine.Find("same"), &ca.gameObject());
  EXPECT_EQ(b.engine.Find("same"), &cb.gameObject());
}

TEST(Engines, TimeCapsALongFrameAndCountsFixedSteps) {
  TestEngine t;
  struct Fixed : engine::Component {
    int steps = 0;
    float delta = 0;
    void FixedUpdate() override {
      ++steps;
      // Read inside a fixed step, this gives the fixed delta of 0.02. The engine's deltaTime, read
      // after the frame, is the whole 0.1.
      delta = engine::Time::deltaTime();
    }
  };
  auto& f = t.engine.CreateObject().AddComponent<Fixed>();
  t.Frame(0.1);
  // 0.1 s of frame time holds five fixed steps of 0.02 s.
  EXPECT_EQ(f.steps, 5);
  EXPECT_FLOAT_EQ(f.delta, 0.02f);
  EXPECT_FLOAT_EQ(t.engine.time().deltaTime, 0.1f);
  t.Frame(5.0);  // a stall: game time advances by the cap only
  // Of the 5 s stall, game time takes a third of a second, while the unscaled time below takes all
  // of it: 0.1 + 5 = 5.1.
  EXPECT_NEAR(t.engine.time().time, 0.1 + 0.3333333, 1e-5);
  EXPECT_NEAR(t.engine.time().unscaledTime, 5.1, 1e-9);
}

TEST(Engines, LookupsByNameTagTypeAndPath) {
  TestEngine t;
  GameObject& root = t.engine.CreateObject("World");
  GameObject& spot = t.engine.CreateObject("Spot");
  spot.SetParent(&root);
  spot.SetTag("Respawn");
  GameObject& hidden = t.engine.CreateObject("Hidden");
  hidden.SetTag("Respawn");
  hidden.AddComponent<Marker>();
  // Inactive objects are left out of the lookups by name, tag and type unless the extra argument
  // is true, so below each is tried both ways.
  hidden.SetActive(false);

  EXPECT_EQ(t.engine.Find("World/Spot"), &spot);
  // The whole path has to match: an object named Spot exists, but not under Other.
  EXPECT_EQ(t.engine.Find("Other/Spot"), nullptr);
  EXPECT_EQ(t.engine.Find("Hidden"), nullptr);
  EXPECT_EQ(t.engine.Find("Hidden", true), &hidden);
  EXPECT_EQ(t.engine.FindGameObjectsWithTag("Respawn").size(), 1u);
  EXPECT_EQ(t.engine.FindGameObjectsWithTag("Respawn", true).size(), 2u);
  EXPECT_EQ(t.engine.FindObjectOfType<Marker>(), nullptr);
  EXPECT_NE(t.engine.FindObjectOfType<Marker>(true), nullptr);
  // This search starts at the transform's own children, so the path does not include World.
  EXPECT_EQ(root.transform().Find("Spot"), &spot.transform());
}

TEST(Engines, ChildTransformFollowsItsParent) {
  TestEngine t;
  GameObject& parent = t.engine.CreateObject("p");
  GameObject& child = t.engine.CreateObject("c");
  child.transform().SetPosition({1, 0});
  child.SetParent(&parent);  // keeps its world position
  parent.transform().SetPosition({10, 5});
  parent.transform().SetRotation(90);
  // The child sits at (1, 0) relative to its parent. A turn of 90 degrees takes that to (0, 1),
  // and the parent's position (10, 5) brings it to (10, 6).
  const engine::Vector3 p = child.transform().position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 6, 1e-5);
  EXPECT_NEAR(child.transform().rotation(), 90, 1e-5);
  // The child's own position, seen from the child, is its origin, which undoes the parent's turn
  // and move as well.
  const engine::Vector3 back = child.transform().InverseTransformPoint(p);
  EXPECT_NEAR(back.x, 0, 1e-5);
  EXPECT_NEAR(back.y, 0, 1e-5);
}

TEST(Engines, RefusesACycleInTheHierarchy) {
  TestEngine t;
  engine::ScopedLogCapture log;
  GameObject& a = t.engine.CreateObject("a");
  GameObject& b = t.engine.CreateObject("b");
  b.SetParent(&a);
  // Would make each the parent of the other, and a walk up the hierarchy would never end. The call
  // is refused and the object stays a root.
  a.SetParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "own child"));
}

TEST(Engines, WorkerResultsComeBackOnTheMainThread) {
  TestEngine t;
  const auto mainThread = std::this_thread::get_id();
  // Atomic because the worker thread writes it. The flag below can be plain, since the second call
  // is expected on this thread, during a frame.
  std::atomic<bool> workedElsewhere{false};
  bool thenOnMain = false;
  t.engine.RunOnWorker([&] { workedElsewhere = std::this_thread::get_id() != mainThread; },
                       [&] { thenOnMain = std::this_thread::get_id() == mainThread; });
  // The result arrives during some later frame, so frames are run until it does. After 500 tries,
  // at least a second of sleeping, the loop gives up and the checks below fail instead of hanging.
  for (int i = 0; i < 500 && !thenOnMain; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    t.Frame();
  }
  EXPECT_TRUE(workedElsewhere);
  EXPECT_TRUE(thenOnMain);
}

TEST(Random, SameSeedSameSequenceAndRangeBounds) {
  engine::Random a(42), b(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextU64(), b.NextU64());
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 10000; ++i) {
    const int v = a.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);  // the upper bound is excluded
    // Both ends must turn up: 0 and 2 are the lowest and highest results of a range from 0 to 3.
    sawLow |= v == 0;
    sawHigh |= v == 2;
    const float f = a.Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    // Unlike the integer range, the float range may return its upper bound.
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(a.Range(5, 5), 5);
  // An empty or reversed range gives its first argument.
  EXPECT_EQ(a.Range(5, 2), 5);
}

TEST(ServerLoop, StepsUntilAskedToStop) {
  Engine engine;
  engine::ServerLoop loop(engine, 1000);
  struct Stopper : engine::Component {
    engine::ServerLoop* loop = nullptr;
    int frames = 0;
    void Update() override {
      if (++frames == 5) loop->RequestStop();
    }
  };
  auto& stopper = engine.CreateObject().AddComponent<Stopper>();
  stopper.loop = &loop;
  loop.Run();
  // Exactly five: the frame that asks for the stop is the last one.
  EXPECT_EQ(stopper.frames, 5);
}

TEST(Engines, CurrentOnlyWhileSteppedOrScopedAndNeverADeadOne) {
  auto first = std::make_unique<TestEngine>("first");
  TestEngine second("second");
  // A test body that runs client code finds no engine rather than another one's singletons.
  EXPECT_EQ(Engine::CurrentOrNull(), nullptr);
  // Stepping makes an engine current for the length of the frame and then puts back what was there
  // before, here none.
  first->Frame();
  EXPECT_EQ(Engine::CurrentOrNull(), nullptr);
  {
    Engine::Scope outer(second.engine);
    {
      Engine::Scope inner(first->engine);
      // The scope must not keep pointing at the dead engine: there is no current one until it
      // closes, when the outer scope's engine returns.
      first.reset();  // dies while current
      EXPECT_EQ(Engine::CurrentOrNull(), nullptr);
    }
    EXPECT_EQ(&Engine::Current(), &second.engine);
    {
      auto third = std::make_unique<TestEngine>("third");
      Engine::Scope a(third->engine);
      Engine::Scope b(second.engine);
      // When b closes it would restore the third engine, which is gone by then. After a closes as
      // well, the second engine must be current again.
      third.reset();  // the scope b would bring it back when it closes
    }
    EXPECT_EQ(&Engine::Current(), &second.engine);
  }
  EXPECT_EQ(Engine::CurrentOrNull(), nullptr);
  auto& counter = second.engine.CreateObject().AddComponent<Counter>();
  second.Frame();
  EXPECT_EQ(counter.seen, &second.engine);
}

TEST(Engines, FindObjectsOfTypeSeesDerivedClassesInCreationOrderAndNeverTheDestroyed) {
  struct Base : engine::Component {};
  struct Derived : Base {};
  TestEngine t;
  std::vector<Base*> kept;
  for (int i = 0; i < 300; ++i) {
    GameObject& o = t.engine.CreateObject();
    // Of the 300 objects, 100 get a Marker, 100 a Base and 100 a Derived. Destroying the even ones
    // leaves 50 Base and 50 Derived, interleaved in creation order.
    if (i % 3 == 2) {
      o.AddComponent<Marker>();
      continue;
    }
    Base& b = i % 3 == 0 ? o.AddComponent<Base>() : o.AddComponent<Derived>();
    if (i % 2 == 0)
      t.engine.Destroy(o);  // enough of them that the index closes its gaps
    else
      kept.push_back(&b);
  }
  GameObject& hidden = t.engine.CreateObject();
  Base& inactive = hidden.AddComponent<Derived>();
  hidden.SetActive(false);
  // Destroy only takes effect with the frame, so the lookups are made after it.
  t.Frame();
  EXPECT_EQ(t.engine.FindObjectsOfType<Base>(), kept);
  EXPECT_EQ(t.engine.FindObjectOfType<Base>(), kept.front());
  EXPECT_EQ(t.engine.FindObjectsOfType<Derived>().size(), 50u);
  EXPECT_EQ(t.engine.FindObjectsOfType<Marker>().size(), 100u);
  // Created last, so it belongs at the end of the list once inactive objects are included.
  kept.push_back(&inactive);
  EXPECT_EQ(t.engine.FindObjectsOfType<Base>(true), kept);
}

TEST(ServerLoop, AFaultyFrameDoesNotEndTheLoop) {
  struct Throwing : engine::Subsystem {
    // Throws in each frame that gets this far, so the loop has to get over a fault again and
    // again, not just once.
    void LateUpdate() override { throw std::runtime_error("send failed"); }
  };
  struct Stopper : engine::Component {
    engine::ServerLoop* loop = nullptr;
    int frames = 0;
    void Update() override {
      if (++frames == 5) loop->RequestStop();
    }
  };
  struct Faulty : engine::Component {
    void Update() override { throw std::runtime_error("rule broken"); }
  };
  engine::ScopedLogCapture log;
  Engine engine;
  engine::ServerLoop loop(engine, 1000);
  engine.AddSubsystem<Throwing>();
  engine.Post([] { throw std::runtime_error("posted call failed"); });
  engine.CreateObject("Faulty").AddComponent<Faulty>();
  auto& stopper = engine.CreateObject().AddComponent<Stopper>();
  stopper.loop = &loop;
  // Gives the loop about five seconds, 500 waits of 10 ms, and then asks it to stop. A stuck loop
  // thus ends in a failed frame count, not in a test that never returns.
  std::thread watchdog([&] {
    for (int i = 0; i < 500 && !loop.StopRequested(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    loop.RequestStop();  // a frame stuck in "Step called from inside a frame" never gets there
  });
  loop.Run();
  // The thread uses the loop, so it has to end before the loop goes out of scope.
  watchdog.join();
  EXPECT_EQ(stopper.frames, 5);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "posted call failed"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LateUpdate of subsystem"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Faulty on 'Faulty' threw: rule broken"));
}

TEST(Log, ACaptureEndingWhileAnotherThreadWritesLosesNoMemory) {
  engine::ScopedLogCapture quiet;  // keeps the console out of it throughout
  std::atomic<bool> stop{false};
  std::atomic<bool> writing{false};
  std::thread writer([&] {
    while (!stop) {
      engine::Log::Info("from the writer");
      writing = true;
    }
  });
  while (!writing) std::this_thread::yield();  // the captures below must overlap its writes
  // Each pass puts a capture in place and removes it again while the writer may be in the middle
  // of a log call.
  for (int i = 0; i < 300; ++i) {
    engine::ScopedLogCapture capture;
    std::this_thread::yield();
  }
  // The writer runs until it sees this, so it must come before the join.
  stop = true;
  writer.join();
  EXPECT_TRUE(quiet.Contains("from the writer"));
}

namespace {

// Counts the hierarchy calls its object receives.
struct HierarchyWatcher : engine::Component {
  int parentChanged = 0;
  int childrenChanged = 0;
  void OnTransformParentChanged() override { ++parentChanged; }
  void OnTransformChildrenChanged() override { ++childrenChanged; }
};

}  // namespace

TEST(Engines, SiblingOrderMovesAndTellsTheParent) {
  TestEngine test;
  auto& parent = test.engine.CreateObject("List");
  auto& watcher = parent.AddComponent<HierarchyWatcher>();
  GameObject* rows[3];
  for (auto*& row : rows) {
    row = &test.engine.CreateObject("Row");
    row->SetParent(&parent);
  }
  EXPECT_EQ(watcher.childrenChanged, 3);
  // Added after the row got its parent, so its count starts at zero. Moves among the siblings must
  // not raise it; the later detaching does.
  auto& moved = rows[0]->AddComponent<HierarchyWatcher>();
  rows[0]->SetAsLastSibling();
  EXPECT_EQ(parent.children(), (std::vector<GameObject*>{rows[1], rows[2], rows[0]}));
  EXPECT_EQ(rows[0]->GetSiblingIndex(), 2);
  EXPECT_EQ(rows[1]->GetSiblingIndex(), 0);
  rows[0]->SetSiblingIndex(-5);  // clamped to the first place
  EXPECT_EQ(parent.children().front(), rows[0]);
  rows[2]->SetSiblingIndex(1);
  EXPECT_EQ(parent.children(), (std::vector<GameObject*>{rows[0], rows[2], rows[1]}));
  // Three rows were attached and three moves followed, and each told the parent once. The order
  // went from 0 1 2 to 1 2 0, back to 0 1 2 and then to 0 2 1.
  EXPECT_EQ(watcher.childrenChanged, 6);
  rows[0]->SetParent(nullptr);
  EXPECT_EQ(moved.parentChanged, 1);
  EXPECT_EQ(watcher.childrenChanged, 7);
  test.engine.Destroy(*rows[1]);
  test.Frame();
  EXPECT_EQ(watcher.childrenChanged, 8) << "a destroyed child leaves its parent";
  // With row 0 detached and row 1 destroyed, the remaining row moves up to the first place.
  EXPECT_EQ(rows[2]->GetSiblingIndex(), 0);
}
