/*
 * Runs small scenes through a test engine and pins down which lifecycle calls components get, and
 * in what order. A test builds objects, hangs Recorder components on them that append to one
 * Journal, steps the engine with Frame and compares the entries. Calls caused by AddComponent and
 * SetActive are in the journal at once, while updates and the calls of a destruction appear only
 * when a frame runs. Clearing the journal between steps leaves just the entries of the next step.
 * Ref handles tell when an object or component is really gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Recorder.h"
#include "engine/core/Ref.h"
#include "tests/support/TestEngine.h"

using engine::GameObject;
using engine::Ref;
using testing_support::TestEngine;
using Journal = std::vector<std::string>;

TEST(Lifecycle, AwakeAndOnEnableAtOnceThenStartBeforeTheFirstUpdate) {
  Journal j;  // outlives the engine, whose teardown still writes to it
  TestEngine t;
  GameObject& o = t.engine.CreateObject("o");
  o.AddComponent<Recorder>(j, "a");
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
  j.clear();
  t.Frame(0.02);  // exactly one fixed step
  EXPECT_EQ(j, (Journal{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  j.clear();
  t.Frame(0.01);  // no fixed step is due
  EXPECT_EQ(j, (Journal{"a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  Journal j;
  TestEngine t;
  GameObject& o = t.engine.CreateObject("o");
  auto& r = o.AddComponent<Recorder>(j, "a");
  // A Ref tests false once its target is gone, whereas the plain references o and r dangle after
  // the second Frame.
  Ref<GameObject> object(&o);
  Ref<Recorder> component(&r);
  t.Frame();
  t.engine.Destroy(o);
  EXPECT_TRUE(object);  // still there until the frame ends
  j.clear();
  t.Frame();
  // Destroy was called between two frames, so the object still gets one full round of updates
  // before OnDisable and OnDestroy.
  EXPECT_EQ(j,
            (Journal{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(object);
  EXPECT_FALSE(component);
  EXPECT_EQ(t.engine.ObjectCount(), 0u);
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime) {
  TestEngine t;
  GameObject& o = t.engine.CreateObject("o");
  Ref<GameObject> object(&o);
  t.engine.Destroy(o, 0.1f);
  // Four frames make 0.08, short of the 0.1 delay, and two more make 0.12. No check follows the
  // fifth frame, which lands at about 0.10, where rounding would decide.
  t.Frames(4, 0.02);
  EXPECT_TRUE(object);
  t.Frames(2, 0.02);
  EXPECT_FALSE(object);
}

TEST(Lifecycle, DestroyingAParentTakesItsChildren) {
  Journal j;
  TestEngine t;
  GameObject& parent = t.engine.CreateObject("parent");
  GameObject& child = t.engine.CreateObject("child");
  child.SetParent(&parent);
  child.AddComponent<Recorder>(j, "c", false);
  Ref<GameObject> childRef(&child);
  t.engine.Destroy(parent);
  t.Frame();
  EXPECT_FALSE(childRef);
  EXPECT_EQ(j.back(), "c.OnDestroy");
  EXPECT_EQ(t.engine.ObjectCount(), 0u);
}

// Enough siblings go in one frame that the parent's list closes its gaps while they go; those
// left keep their order, and moving one out and back still works.
TEST(Lifecycle, SiblingsDestroyedTogetherLeaveTheOthersInOrder) {
  TestEngine t;
  GameObject& parent = t.engine.CreateObject("parent");
  // Of c0 to c299 every third stays: 100 are kept and 200 go at the end of the frame. So kept[0]
  // is c0 and kept[1] is c3.
  std::vector<GameObject*> kept;
  for (int i = 0; i < 300; ++i) {
    GameObject& child = t.engine.CreateObject("c" + std::to_string(i));
    child.SetParent(&parent);
    if (i % 3 == 0)
      kept.push_back(&child);
    else
      t.engine.Destroy(child);
  }
  t.Frame();
  EXPECT_EQ(parent.children(), kept);
  EXPECT_EQ(parent.FindChild("c1"), nullptr);
  EXPECT_EQ(parent.FindChild("c3"), kept[1]);
  GameObject& other = t.engine.CreateObject("other");
  kept[1]->SetParent(&other);
  kept[1]->SetParent(&parent);
  // A child that returns to a parent goes to the end of its list. The rotate does the same to the
  // expected order, which becomes c0, c6, ..., c297, c3.
  std::rotate(kept.begin() + 1, kept.begin() + 2, kept.end());
  EXPECT_EQ(parent.children(), kept);
  EXPECT_TRUE(other.children().empty());
  t.engine.Destroy(parent);
  t.Frame();
  // Only other is left, since parent took its 100 remaining children with it.
  EXPECT_EQ(t.engine.ObjectCount(), 1u);
}

TEST(Lifecycle, InactiveParentDefersAwakeAndStopsUpdates) {
  Journal j;
  TestEngine t;
  GameObject& parent = t.engine.CreateObject("parent");
  parent.SetActive(false);
  GameObject& child = t.engine.CreateObject("child");
  child.SetParent(&parent);
  auto& r = child.AddComponent<Recorder>(j, "c");
  EXPECT_TRUE(j.empty());  // no Awake on an inactive object
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  t.Frame();
  EXPECT_EQ(r.updateCount, 0);

  parent.SetActive(true);
  // SetActive itself runs the Awake held back since AddComponent, then OnEnable. Start still waits
  // for the next frame.
  EXPECT_EQ(j, (Journal{"c.Awake", "c.OnEnable"}));
  t.Frame();
  EXPECT_EQ(r.updateCount, 1);

  j.clear();
  parent.SetActive(false);
  EXPECT_EQ(j, (Journal{"c.OnDisable"}));
  t.Frame();
  EXPECT_EQ(r.updateCount, 1);
}

TEST(Lifecycle, DisabledComponentSkipsUpdateAndStartWaitsForEnable) {
  Journal j;
  TestEngine t;
  GameObject& o = t.engine.CreateObject("o");
  auto owned = std::make_unique<Recorder>(j, "a");
  // Disabled before it is attached, so that attaching sends Awake but no OnEnable.
  owned->SetEnabled(false);
  auto& r = static_cast<Recorder&>(o.AddComponent(std::move(owned)));
  t.Frame();
  EXPECT_EQ(j, (Journal{"a.Awake"}));
  r.SetEnabled(true);
  // Shorter than a fixed step, so FixedUpdate is missing from the expected entries.
  t.Frame(0.01);
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, ComponentDestroyedAloneLeavesItsObject) {
  Journal j;
  TestEngine t;
  GameObject& o = t.engine.CreateObject("o");
  auto& r = o.AddComponent<Recorder>(j, "a", false);
  t.engine.Destroy(r);
  t.Frame();
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(j.back(), "a.OnDestroy");
  EXPECT_EQ(t.engine.ObjectCount(), 1u);
}

// Lookups are remembered per type: each change of the components must show in the next one,
// the answer "none" included, by a class and by an interface alike.
TEST(Lifecycle, ComponentLookupsFollowAddsAndDestroys) {
  // Shape is no Component, so a lookup by it has to find components through an interface they also
  // derive from. Converting Circle* to Shape* can shift the address, hence the casts in the
  // checks.
  struct Shape {
    virtual ~Shape() = default;
  };
  struct Circle : engine::Component, Shape {};
  struct Square : engine::Component, Shape {};
  TestEngine t;
  GameObject& o = t.engine.CreateObject("o");
  // Asking while there is nothing to find lets the answer "none" be remembered; the same lookups
  // after AddComponent would fail if it outlived the change.
  EXPECT_EQ(o.GetComponent<Shape>(), nullptr);
  EXPECT_EQ(o.GetComponent<Circle>(), nullptr);
  EXPECT_TRUE(o.GetComponents<Shape>().empty());
  auto& circle = o.AddComponent<Circle>();
  EXPECT_EQ(o.GetComponent<Shape>(), static_cast<Shape*>(&circle));
  EXPECT_EQ(o.GetComponent<Circle>(), &circle);
  EXPECT_EQ(o.GetComponents<Shape>(), std::vector<Shape*>{&circle});
  auto& square = o.AddComponent<Square>();
  EXPECT_EQ(o.GetComponent<Shape>(), static_cast<Shape*>(&circle));  // the first one still
  // The second round catches a remembered list that differs from the one first built.
  for (int twice = 0; twice < 2; ++twice)
    EXPECT_EQ(o.GetComponents<Shape>(), (std::vector<Shape*>{&circle, &square}));
  t.engine.Destroy(circle);
  EXPECT_EQ(o.GetComponent<Circle>(), &circle);  // until the frame ends
  t.Frame();
  EXPECT_EQ(o.GetComponent<Circle>(), nullptr);
  EXPECT_EQ(o.GetComponent<Shape>(), static_cast<Shape*>(&square));
  EXPECT_EQ(o.GetComponents<Shape>(), std::vector<Shape*>{&square});
}

TEST(Lifecycle, ObjectsMadeDuringUpdateStartOnTheNextFrame) {
  struct Spawner : engine::Component {
    Journal* j = nullptr;
    void Update() override {
      // Without this check each later Update would make one more object.
      if (spawned) return;
      spawned = true;
      engine().CreateObject("spawned").AddComponent<Recorder>(*j, "s");
    }
    bool spawned = false;
  };
  Journal j;
  TestEngine t;
  // AddComponent has already run Awake when it returns, so j is still null at that point; Spawner
  // reads it only in Update.
  t.engine.CreateObject("spawner").AddComponent<Spawner>().j = &j;
  t.Frame(0.01);
  EXPECT_EQ(j, (Journal{"s.Awake", "s.OnEnable"}));
  t.Frame(0.01);
  // Single entries are counted instead of comparing the whole journal: two frames of 0.01 add up
  // to a fixed step, so a FixedUpdate may be among them.
  EXPECT_EQ(std::count(j.begin(), j.end(), "s.Start"), 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "s.Update"), 1);
}

TEST(Lifecycle, TeardownEndsEachChildBeforeItsParent) {
  Journal j;
  TestEngine t;
  GameObject& parent = t.engine.CreateObject("parent");
  GameObject& child = t.engine.CreateObject("child");
  GameObject& grandchild = t.engine.CreateObject("grandchild");
  child.SetParent(&parent);
  grandchild.SetParent(&child);
  parent.AddComponent<Recorder>(j, "p", false);
  child.AddComponent<Recorder>(j, "c", false);
  grandchild.AddComponent<Recorder>(j, "g", false);
  t.Frame();
  j.clear();
  t.engine.Destroy(parent);
  t.Frame();
  // The components were added parent first, so order of creation would put p in front. Each object
  // gets both its calls before the next one up gets its first.
  EXPECT_EQ(j, (Journal{"g.OnDisable", "g.OnDestroy", "c.OnDisable", "c.OnDestroy", "p.OnDisable",
                        "p.OnDestroy"}));
}
