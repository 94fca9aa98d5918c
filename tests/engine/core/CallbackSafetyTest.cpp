/*
 * Runs callbacks that throw, destroy objects or change the engine while a frame is under way, and
 * checks that the rest of the frame goes on. The main test crosses a table of phases with a table
 * of acts and builds a new engine for each pair. A Prober performs the act once, when its phase
 * comes, while Witness components elsewhere count the frames that reached them. Weak references
 * then tell which objects outlived the act. The last test looks closer at one throwing Update and
 * its neighbours.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subsystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/TestEngine.h"

using engine::GameObject;
using engine::Ref;
using engine::Routine;
using testing_support::TestEngine;

namespace {

// Where a callback runs, and what it does there.
enum class Phase { Start, Update, FixedUpdate, Contact, Invoke, Routine, Disable, Destroy };
// What the Prober does when its phase comes. Reach has a case for each value, and kActs must list
// a value for it to be tested.
enum class Act {
  Throw,
  DestroySelfNow,
  DestroyParentNow,
  DestroySiblingNow,
  DestroySelfLater,
  AddComponent,
  StartRoutine,
  StopRoutines,
  CreateObject,
  AddSubsystem,
  Deactivate,
  StepAgain,
};

struct PhaseCase {
  Phase phase;
  const char* name;
  const char* callback;  // as the fault's log line names it
  // Whether a throw in this phase leaves the component disabled. It is compared only when the
  // Prober still exists after the frames, so the rows for the ending phases carry a value that is
  // not checked.
  bool disablesOnThrow;
};
constexpr PhaseCase kPhases[] = {
    {Phase::Start, "start", "Start", true},
    {Phase::Update, "update", "Update", true},
    {Phase::FixedUpdate, "fixed step", "FixedUpdate", true},
    {Phase::Contact, "contact", "OnTriggerEnter2D", true},
    {Phase::Invoke, "invoke", "Invoke", true},
    {Phase::Routine, "routine", nullptr, false},  // the routine ends, its host stays
    {Phase::Disable, "disable while destroyed", "OnDisable", false},
    {Phase::Destroy, "destroy", "OnDestroy", false},
};

struct ActCase {
  Act act;
  const char* name;
};
constexpr ActCase kActs[] = {
    {Act::Throw, "throws"},
    {Act::DestroySelfNow, "destroys its own object at once"},
    {Act::DestroyParentNow, "destroys its parent at once"},
    {Act::DestroySiblingNow, "destroys a sibling at once"},
    {Act::DestroySelfLater, "destroys its own object at the frame's end"},
    {Act::AddComponent, "adds a component"},
    {Act::StartRoutine, "starts a routine"},
    {Act::StopRoutines, "stops its routines"},
    {Act::CreateObject, "creates an object"},
    {Act::AddSubsystem, "adds a subsystem"},
    {Act::Deactivate, "deactivates its object"},
    {Act::StepAgain, "steps the engine"},
};

// On the bystander its count shows that the frames went on. On added or spawned objects it gives
// the engine one more component to update in the middle of a frame.
struct Witness : engine::Component {
  int updates = 0;
  void Update() override { ++updates; }
};

// Counts frame ends, which shows that a subsystem added during a frame is stepped from then on.
struct LateSubsystem : engine::Subsystem {
  int frames = 0;
  void EndOfFrame() override { ++frames; }
};

// Never finishes by itself, so the Prober has a live routine to be stopped, or cleaned up with its
// object, whatever the act is.
Routine Forever() {
  for (;;) co_await engine::NextFrame();
}

// Performs one act in one phase and is idle otherwise. Each callback reports its phase to Reach,
// which ignores the others, so a single class serves the whole table.
class Prober : public engine::Component {
 public:
  Prober(Phase phase, Act act, bool& reached) : phase_(phase), act_(act), reached_(reached) {}

 protected:
  // The routines and the delayed call are set up before Reach, since the act may throw or destroy
  // this component and nothing after it could be relied on.
  void Start() override {
    StartRoutine(Forever());
    if (phase_ == Phase::Invoke) Invoke([this] { Reach(Phase::Invoke); }, 0);
    if (phase_ == Phase::Routine) StartRoutine(Body());
    Reach(Phase::Start);
  }
  void Update() override { Reach(Phase::Update); }
  void FixedUpdate() override { Reach(Phase::FixedUpdate); }
  void OnTriggerEnter2D(engine::Collider2D&) override { Reach(Phase::Contact); }
  void OnDisable() override { Reach(Phase::Disable); }
  void OnDestroy() override { Reach(Phase::Destroy); }

 private:
  Routine Body() {
    // Waiting a frame first makes the act run when the engine resumes the routine, not within the
    // StartRoutine call in Start.
    co_await engine::NextFrame();
    Reach(Phase::Routine);
  }
  // Touches nothing of this component after the act: the act may have ended it.
  void Reach(Phase phase) {
    if (phase != phase_ || reached_) return;
    // Set before the act, because afterwards this component may be gone or an exception on its
    // way. It also keeps the act from running again, since Update, for one, comes every frame.
    reached_ = true;
    GameObject& self = gameObject();
    engine::Engine& e = engine();
    switch (act_) {
      case Act::Throw:
        throw std::runtime_error("boom");
      case Act::DestroySelfNow:
        return e.DestroyImmediate(self);
      case Act::DestroyParentNow:
        // Takes the actor and its sibling down along with the parent, while the actor's own
        // callback is still on the stack.
        return e.DestroyImmediate(*self.parent());
      case Act::DestroySiblingNow:
        return e.DestroyImmediate(*self.parent()->FindChild("Sibling"));
      case Act::DestroySelfLater:
        return e.Destroy(self);
      case Act::AddComponent:
        self.AddComponent<Witness>();
        return;
      case Act::StartRoutine:
        StartRoutine(Forever());
        return;
      case Act::StopRoutines:
        return StopAllRoutines();
      case Act::CreateObject:
        e.CreateObject("Spawned").AddComponent<Witness>();
        return;
      case Act::AddSubsystem:
        e.AddSubsystem<LateSubsystem>();
        return;
      case Act::Deactivate:
        return self.SetActive(false);
      case Act::StepAgain:
        return e.Step();
    }
  }

  Phase phase_;
  Act act_;
  // Refers to a variable of the test, so that the result can still be read when the component is
  // gone.
  bool& reached_;
};

// Destroys the actor during the third frame: the phases that come with its end.
struct Driver : engine::Component {
  GameObject* actor = nullptr;
  int frame = 0;
  void Update() override {
    // By the third frame the actor has started and run, and three of the six frames are left to
    // show that the engine carries on without it.
    if (++frame == 3) engine().Destroy(*actor);
  }
};

}  // namespace

// Every act in every phase: the frame goes on for everyone else, nothing is used after it is
// freed (run under the sanitizers), and the act has its effect or is refused with a log line.
TEST(CallbackSafety, EachActInEachPhaseLeavesTheFrameWhole) {
  using engine::physics::BoxCollider2D;
  using engine::physics::CircleCollider2D;
  using engine::physics::Rigidbody2D;
  for (const PhaseCase& phase : kPhases) {
    // Eight phases by twelve acts make 96 cases. The trace names the pair, without which a failure
    // in the loop could not be placed.
    for (const ActCase& act : kActs) {
      SCOPED_TRACE(std::string(act.name) + " in " + phase.name);
      engine::ScopedLogCapture log;
      // Declared before the engine and so destroyed after it: a Prober that is torn down with the
      // engine can still reach this flag.
      bool reached = false;
      TestEngine t;
      t.engine.AddSubsystem<engine::physics::PhysicsWorld>(t.engine);
      GameObject& root = t.engine.CreateObject("Root");
      GameObject& actor = t.engine.CreateObject("Actor");
      actor.SetParent(&root);
      auto& prober = actor.AddComponent<Prober>(phase.phase, act.act, reached);
      actor.AddComponent<CircleCollider2D>().SetRadius(0.5f);
      actor.AddComponent<Rigidbody2D>().SetBodyType(engine::physics::RigidbodyType2D::Dynamic);
      GameObject& sibling = t.engine.CreateObject("Sibling");
      sibling.SetParent(&root);
      sibling.AddComponent<Witness>();
      auto& zone = t.engine.CreateObject("Zone").AddComponent<BoxCollider2D>();
      // The actor's circle of radius 0.5 lies within this 4 by 4 trigger, as neither object is
      // moved from where it was created. That brings about the contact phase.
      zone.SetSize({4, 4});
      zone.SetIsTrigger(true);
      GameObject& bystander = t.engine.CreateObject("Bystander");
      auto& witness = bystander.AddComponent<Witness>();
      if (phase.phase == Phase::Disable || phase.phase == Phase::Destroy)
        bystander.AddComponent<Driver>().actor = &actor;
      // The plain references above may dangle once the frames have run. These turn false when
      // their target is destroyed, so the checks below go through them.
      const Ref<GameObject> actorRef(&actor), siblingRef(&sibling);
      const Ref<Prober> proberRef(&prober);

      t.Frames(6);
      // Without this check, a phase that never came would let the case pass with nothing tested.
      ASSERT_TRUE(reached);
      EXPECT_EQ(witness.updates, 6);  // every frame ran to its end
      // Also shows that a refused nested Step does not count as a frame.
      EXPECT_EQ(t.engine.time().frameCount, 6);

      if (act.act == Act::Throw) {
        // A routine has no callback name, so its fault is logged in other words. The remaining
        // phases name the callback, the component's type and the object's path.
        const std::string line = phase.callback ? std::string(phase.callback) +
                                                      " of (anonymous namespace)::Prober on "
                                                      "'Root/Actor' threw: boom"
                                                : "Routine on 'Root/Actor' ended by an "
                                                  "exception: boom";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, line)) << line;
        // False where the phase itself ended the actor, and there is no enabled state left to
        // compare.
        if (proberRef) {
          EXPECT_EQ(proberRef->enabled(), !phase.disablesOnThrow);
        }
      }
      const bool ending = phase.phase == Phase::Disable || phase.phase == Phase::Destroy;
      // In the two ending phases the actor is gone whatever the act was, since the Driver had
      // already asked for its end.
      const bool endsActor = act.act == Act::DestroySelfNow || act.act == Act::DestroySelfLater ||
                             act.act == Act::DestroyParentNow || ending;
      EXPECT_EQ(static_cast<bool>(actorRef), !endsActor);
      // The refusal is expected only where the object was not already being destroyed. In an
      // ending phase the test makes no demand on the log.
      if (act.act == Act::DestroySelfNow && !ending) {
        // Its own code is running (a routine body too): refused, and done at the frame's end.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 "DestroyImmediate of 'Root/Actor' while its own code runs"));
      }
      if (act.act == Act::DestroySiblingNow || act.act == Act::DestroyParentNow) {
        EXPECT_FALSE(siblingRef);
      }
      if (act.act == Act::AddSubsystem) {
        auto* added = t.engine.FindSubsystem<LateSubsystem>();
        ASSERT_NE(added, nullptr);
        EXPECT_GT(added->frames, 0);  // stepped with the others once added
      }
      if (act.act == Act::StepAgain) {
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Step called from inside a frame"));
      }
    }
  }
}

namespace {
struct Faulty : engine::Component {
  int calls = 0;
  void Update() override {
    // Counted before the throw, so a second call would show up as 2.
    ++calls;
    throw std::logic_error("bad state");
  }
};
}  // namespace

// The others on the same object and elsewhere go on; the one that threw stops getting updates.
TEST(CallbackSafety, AThrowingUpdateDisablesOnlyThatComponent) {
  engine::ScopedLogCapture log;
  TestEngine t;
  GameObject& camp = t.engine.CreateObject("Camp");
  GameObject& wolf = t.engine.CreateObject("Wolf");
  wolf.SetParent(&camp);
  auto& faulty = wolf.AddComponent<Faulty>();
  auto& sameObject = wolf.AddComponent<Witness>();
  auto& elsewhere = t.engine.CreateObject("Other").AddComponent<Witness>();
  t.Frames(3);
  // Three frames but one call: the first throw disabled the component, while both Witnesses were
  // updated in all three.
  EXPECT_EQ(faulty.calls, 1);
  EXPECT_FALSE(faulty.enabled());
  EXPECT_EQ(sameObject.updates, 3);
  EXPECT_EQ(elsewhere.updates, 3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Update of (anonymous namespace)::Faulty on 'Camp/Wolf' threw: bad "
                           "state; the component is disabled"));
}
