#include "engine/ui/events/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/events/PhysicsRaycaster2D.h"
#include "engine/ui/events/Raycaster.h"
#include "tests/support/TestEngine.h"

namespace engine::ui {
namespace {

// Rectangles drawn in the order added: the later is on top.
class RectRaycaster final : public Raycaster {
 public:
  void Add(GameObject& object, Rect rect) { rects_.push_back({&object, rect}); }
  void Raycast(Vector2 point, std::vector<RaycastResult>& hits) const override {
    for (size_t i = 0; i < rects_.size(); ++i) {
      GameObject* object = rects_[i].object.Get();
      if (!object || !object->activeInHierarchy() || !rects_[i].rect.Contains(point)) continue;
      RaycastResult& hit = hits.emplace_back();
      hit.gameObject = object;
      hit.module = this;
      hit.interface = true;
      hit.depth = static_cast<int>(i);
    }
  }

 private:
  struct Entry {
    Ref<GameObject> object;
    Rect rect;
  };
  std::vector<Entry> rects_;
};

// Writes every event it gets as "<object> <event>" into a shared log.
class Recorder final : public Component,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IScrollHandler,
                       public ISelectHandler,
                       public IDeselectHandler {
 public:
  explicit Recorder(std::vector<std::string>& log) : log_(log) {}
  void OnPointerEnter(PointerEventData&) override { Write("enter"); }
  void OnPointerExit(PointerEventData&) override { Write("exit"); }
  void OnPointerDown(PointerEventData&) override { Write("down"); }
  void OnPointerUp(PointerEventData&) override { Write("up"); }
  void OnPointerClick(PointerEventData& d) override {
    Write("click" + std::to_string(d.clickCount));
  }
  void OnScroll(PointerEventData& d) override {
    Write("scroll " + std::to_string(int(d.scrollDelta.y)));
  }
  void OnSelect(BaseEventData&) override { Write("select"); }
  void OnDeselect(BaseEventData&) override { Write("deselect"); }

 private:
  void Write(const std::string& what) { log_.push_back(gameObject().name() + " " + what); }
  std::vector<std::string>& log_;
};

class Draggable final : public Component,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
 public:
  explicit Draggable(std::vector<std::string>& log) : log_(log) {}
  void OnBeginDrag(PointerEventData&) override { log_.push_back(gameObject().name() + " begin"); }
  void OnDrag(PointerEventData&) override { ++drags; }
  void OnEndDrag(PointerEventData&) override { log_.push_back(gameObject().name() + " end"); }
  int drags = 0;

 private:
  std::vector<std::string>& log_;
};

class DropTarget final : public Component, public IDropHandler {
 public:
  void OnDrop(PointerEventData& d) override { dropped = d.pointerDrag.Get(); }
  GameObject* dropped = nullptr;
};

struct Scene {
  Scene() : events(EventSystem::Of(test.engine)), input(input::Input::Of(test.engine)) {
    events.AddRaycaster(rects);
  }
  ~Scene() { events.RemoveRaycaster(rects); }

  GameObject& Box(const char* name, Rect rect, GameObject* parent = nullptr) {
    GameObject& object = test.engine.CreateObject(name);
    if (parent) object.SetParent(parent);
    rects.Add(object, rect);
    return object;
  }
  Recorder& Recorded(GameObject& object) { return object.AddComponent<Recorder>(log); }

  void MoveTo(Vector2 at) {
    input.MouseMove(at);
    test.Frame();
  }
  void Press() {
    input.MouseButtonDown(0);
    test.Frame();
  }
  void Release() {
    input.MouseButtonUp(0);
    test.Frame();
  }
  void ClickAt(Vector2 at) {
    MoveTo(at);
    Press();
    Release();
  }
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

  testing_support::TestEngine test;
  EventSystem& events;
  input::Input& input;
  RectRaycaster rects;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST(EventSystem, HoverEntersAndLeavesEachObjectOnTheWayUpOnce) {
  Scene scene;
  GameObject& window = scene.Box("window", {0, 0, 100, 100});
  GameObject& button = scene.Box("button", {10, 10, 20, 20}, &window);
  scene.Recorded(window);
  scene.Recorded(button);
  const struct {
    Vector2 at;
    Log log;
  } steps[] = {
      {{50, 50}, {"window enter"}},
      {{15, 15}, {"button enter"}},  // the window stays entered
      {{16, 16}, {}},
      {{60, 60}, {"button exit"}},
      {{500, 500}, {"window exit"}},
  };
  for (const auto& step : steps) {
    scene.MoveTo(step.at);
    EXPECT_EQ(scene.TakeLog(), step.log) << step.at.x;
  }
}

TEST(EventSystem, AClickGoesToTheTopMostHandlerAndCountsRepeats) {
  Scene scene;
  GameObject& back = scene.Box("back", {0, 0, 100, 100});
  GameObject& front = scene.Box("front", {0, 0, 50, 50});
  GameObject& label =
      scene.Box("label", {0, 0, 20, 20}, &front);  // no handlers: the parent takes it
  scene.Recorded(back);
  scene.Recorded(front);
  (void)label;
  scene.ClickAt({10, 10});
  EXPECT_EQ(scene.TakeLog(),
            (Log{"front enter", "front select", "front down", "front up", "front click1"}));
  scene.Press();
  scene.Release();
  EXPECT_EQ(scene.TakeLog(), (Log{"front down", "front up", "front click2"}));
  // Pressed on one, released on another: no click.
  scene.MoveTo({10, 10});
  scene.Press();
  scene.MoveTo({80, 80});
  scene.Release();
  EXPECT_EQ(scene.TakeLog(), (Log{"front down", "front exit", "back enter", "front up"}));
  // Scroll goes to the object under the pointer.
  scene.input.MouseScroll({0, -3});
  scene.test.Frame();
  EXPECT_EQ(scene.TakeLog(), (Log{"back scroll -3"}));
}

TEST(EventSystem, ADragStartsPastTheThresholdAndDropsWithItsSource) {
  Scene scene;
  GameObject& icon = scene.Box("icon", {0, 0, 20, 20});
  GameObject& slot = scene.Box("slot", {100, 0, 20, 20});
  auto& drag = icon.AddComponent<Draggable>(scene.log);
  auto& drop = slot.AddComponent<DropTarget>();
  scene.MoveTo({10, 10});
  scene.Press();
  scene.MoveTo({15, 15});  // 7 px: still a press
  EXPECT_TRUE(scene.TakeLog().empty());
  scene.MoveTo({40, 10});
  EXPECT_EQ(scene.TakeLog(), (Log{"icon begin"}));
  scene.MoveTo({110, 10});
  scene.Release();
  EXPECT_EQ(scene.TakeLog(), (Log{"icon end"}));
  EXPECT_EQ(drop.dropped, &icon);
  EXPECT_EQ(drag.drags, 2);
}

TEST(EventSystem, AModalWindowShieldsEverythingOutsideIt) {
  Scene scene;
  GameObject& hud = scene.Box("hud", {0, 0, 50, 50});
  GameObject& dialog = scene.Box("dialog", {200, 200, 50, 50});
  scene.Recorded(hud);
  scene.Recorded(dialog);
  const struct {
    bool modal;
    Vector2 at;
    bool over;
    const char* clicked;  // "" for none
  } cases[] = {
      {false, {10, 10}, true, "hud"},     {false, {500, 500}, false, ""},
      {true, {10, 10}, true, ""},         {true, {500, 500}, true, ""},
      {true, {210, 210}, true, "dialog"},
  };
  for (const auto& c : cases) {
    if (c.modal)
      scene.events.PushModal(dialog);
    else
      scene.events.PopModal(dialog);
    scene.ClickAt(c.at);
    EXPECT_EQ(scene.events.IsPointerOverGameObject(), c.over) << c.at.x << " modal " << c.modal;
    EXPECT_EQ(scene.events.IsPointOverInterface(c.at), c.over);
    bool clicked = false;
    for (const auto& line : scene.TakeLog()) clicked |= line == std::string(c.clicked) + " click1";
    EXPECT_EQ(clicked, *c.clicked != 0) << c.at.x << " modal " << c.modal;
    scene.MoveTo({-100, -100});
    scene.TakeLog();
  }
}

TEST(EventSystem, FocusMovesWithPressesAndIsHeard) {
  Scene scene;
  GameObject& field = scene.Box("field", {0, 0, 50, 20});
  scene.Recorded(field);
  std::vector<GameObject*> heard;
  scene.events.onSelectionChanged.AddListener([&](GameObject* o) { heard.push_back(o); });
  scene.ClickAt({10, 10});
  EXPECT_EQ(scene.events.currentSelectedGameObject(), &field);
  scene.ClickAt({300, 300});
  EXPECT_EQ(scene.events.currentSelectedGameObject(), nullptr);
  EXPECT_EQ(heard, (std::vector<GameObject*>{&field, nullptr}));
  const Log log = scene.TakeLog();
  EXPECT_EQ(log[1], "field select");
  EXPECT_EQ(log.back(), "field deselect");
}

TEST(EventSystem, FingersArePointersOfTheirOwnWithHoldTime) {
  Scene scene;
  scene.events.processMouse = false;  // the mouse arrives as a finger
  GameObject& button = scene.Box("button", {0, 0, 50, 50});
  scene.Recorded(button);
  scene.input.TouchBegin(0, {10, 10});
  scene.input.TouchBegin(1, {300, 300});
  scene.test.Frame();
  EXPECT_TRUE(scene.events.IsPointerOverGameObject(0));
  EXPECT_FALSE(scene.events.IsPointerOverGameObject(1));
  scene.test.Frames(40);  // 0.8 s
  EXPECT_GT(scene.events.HeldFor(0), 0.7);
  scene.input.TouchEnd(0, {10, 10});
  scene.test.Frame();
  // The second finger's press elsewhere takes the focus away.
  EXPECT_EQ(scene.TakeLog(), (Log{"button enter", "button select", "button down", "button deselect",
                                  "button up", "button click1", "button exit"}));
  EXPECT_EQ(scene.events.HeldFor(0), 0);
}

// Closes (ends at once) the row that was pressed, as a list window rebuilding its rows would.
class RowCloser final : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  void OnPointerDown(PointerEventData&) override {
    if (row) engine().DestroyImmediate(*row);
    row = nullptr;
  }
  void OnPointerUp(PointerEventData&) override { ++ups; }
  GameObject* row = nullptr;
  int ups = 0;
};

TEST(EventSystem, AnObjectEndedByAHandlerMidPressIsNotReadAgain) {
  Scene scene;
  GameObject& list = scene.Box("list", {0, 0, 100, 100});
  GameObject& row = scene.Box("row", {0, 0, 100, 20}, &list);
  auto& closer = list.AddComponent<RowCloser>();
  closer.row = &row;
  scene.ClickAt({10, 10});
  scene.MoveTo({50, 50});
  EXPECT_EQ(closer.ups, 1);
}

class Clickable final : public Component, public IPointerClickHandler {
 public:
  void OnPointerClick(PointerEventData& d) override {
    at = d.pointerCurrentRaycast.worldPosition;
    ++clicks;
  }
  Vector2 at;
  int clicks = 0;
};

TEST(EventSystem, WorldObjectsTakeClicksThroughPhysicsUnderTheInterface) {
  Scene scene;
  scene.test.engine.AddSubsystem<physics::PhysicsWorld>(scene.test.engine);
  GameObject& chest = scene.test.engine.CreateObject("chest");
  chest.transform().SetPosition({5, 5});
  chest.AddComponent<physics::BoxCollider2D>().SetSize({2, 2});
  auto& clickable = chest.AddComponent<Clickable>();
  // 10 screen pixels to a world unit.
  PhysicsRaycaster2D world(scene.test.engine,
                           [](Vector2 p) { return std::optional<Vector2>(p / 10.0f); });
  GameObject& panel = scene.Box("panel", {0, 0, 45, 45});
  scene.test.Frame();
  scene.ClickAt({52, 48});
  EXPECT_EQ(clickable.clicks, 1);
  EXPECT_NEAR(clickable.at.x, 5.2f, 1e-4f);
  EXPECT_FALSE(scene.events.IsPointerOverGameObject());
  scene.ClickAt({44, 44});  // the panel covers the chest's corner
  EXPECT_EQ(clickable.clicks, 1);
  EXPECT_TRUE(scene.events.IsPointerOverGameObject());
  (void)panel;
}

}  // namespace
}  // namespace engine::ui
