// Buttons, sliders and the joystick driven through the event system over real canvases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Mesh.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Slider.h"
#include "engine/ui/events/EventSystem.h"
#include "tests/engine/ui/UiScene.h"

namespace engine::ui {
namespace {

// A plain rectangle: something to hit.
class Panel final : public Graphic {
 protected:
  // Emits one untextured quad over the node's own rectangle, in local coordinates, using the
  // graphic's colour.
  void Populate(Mesh& mesh) override {
    const Rect r = rectTransform().rect();
    mesh.Use(nullptr);
    mesh.AddQuad({r.x, r.y}, {r.x + r.width, r.y + r.height}, {0, 0}, {1, 1}, color_);
  }
};

// A 1920 x 1080 canvas at scale 1 with a mouse.
struct Widgets : ui_test::UiScene {
  // Both references come from the engine in the UiScene base, which is fully constructed before
  // these members are bound.
  Widgets() : events(EventSystem::Of(test.engine)), input(input::Input::Of(test.engine)) {}

  // A node of the size, its lower-left corner at the point, with a Panel.
  RectTransform& Box(const char* name, Rect at, RectTransform* parent = nullptr) {
    // `at` is in canvas coordinates even for a child, so the parent's lower-left corner is
    // subtracted: a box at (200, 200) in a window at (100, 100) gets the anchored position (100,
    // 100). The parent must already be laid out for its corners to be right, which the Layout call
    // at the end of each Box ensures.
    RectTransform& rect = Node(name, parent);
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    Vector2 origin;
    if (parent) {
      const auto corners = parent->GetWorldCorners();
      origin = corners[0];
    }
    rect.SetAnchoredPosition({at.x - origin.x, at.y - origin.y});
    rect.SetSizeDelta({at.width, at.height});
    rect.gameObject().AddComponent<Panel>();
    Layout();
    return rect;
  }

  // Input is only queued here until the frame runs, so every move is followed by one frame to let
  // the event system react.
  void Move(Vector2 at) {
    input.MouseMove(at);
    test.Frame();
  }
  // Press and release get a frame each, after the move, so the event system sees them as separate
  // steps on the same spot.
  void Click(Vector2 at) {
    Move(at);
    input.MouseButtonDown(0);
    test.Frame();
    input.MouseButtonUp(0);
    test.Frame();
  }

  EventSystem& events;
  input::Input& input;
};

TEST(Button, ClicksOnlyWhileItAndEveryGroupAboveAreInteractable) {
  const struct {
    bool button, group;
    bool clicks;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const auto& c : cases) {
    // A fresh scene for each case keeps selection, sounds and clicks from carrying over.
    Widgets ui;
    RectTransform& window = ui.Box("Window", {100, 100, 400, 400});
    auto& group = window.gameObject().AddComponent<CanvasGroup>();
    RectTransform& rect = ui.Box("Ok", {200, 200, 100, 50}, &window);
    auto& button = rect.gameObject().AddComponent<Button>();
    button.pressSound = "click";
    std::vector<std::string> sounds;
    ui.events.playSound = [&](const std::string& clip) { sounds.push_back(clip); };
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    button.SetInteractable(c.button);
    group.interactable = c.group;
    // The middle of the button, which covers x 200 to 300 and y 200 to 250. Either switch being
    // off must suppress the click and its sound and leave the button in the Disabled state, even
    // when only the group above is off.
    ui.Click({250, 225});
    EXPECT_EQ(clicks, c.clicks ? 1 : 0) << c.button << c.group;
    EXPECT_EQ(sounds.size(), c.clicks ? 1u : 0u);
    EXPECT_EQ(button.currentSelectionState() == SelectionState::Disabled, !c.clicks);
    // The look follows: disabled buttons are drawn in their disabled tint.
    const Color tint = button.targetGraphic()->tint();
    EXPECT_EQ(tint == button.colors.disabledColor, !c.clicks);
  }
}

TEST(Button, ShowsHoverAndPressAsTints) {
  Widgets ui;
  auto& button = ui.Box("Ok", {0, 0, 100, 100}).gameObject().AddComponent<Button>();
  // The test never assigns a target graphic: the button uses one by itself, and Box has already
  // added a Panel to the same object.
  Graphic& graphic = *button.targetGraphic();
  ui.Move({50, 50});
  EXPECT_EQ(graphic.tint(), button.colors.highlightedColor);
  ui.input.MouseButtonDown(0);
  ui.test.Frame();
  EXPECT_EQ(graphic.tint(), button.colors.pressedColor);
  // No frame runs between the release and the move, so both are handled in the same one, and the
  // pointer ends up off the button.
  ui.input.MouseButtonUp(0);
  ui.Move({500, 500});
  EXPECT_EQ(graphic.tint(), button.colors.selectedColor);  // a click selects it
}

TEST(GraphicRaycaster, PassesThroughWhatIsNoTargetClippedOrNotBlocking) {
  Widgets ui;
  int clicks = 0;
  // Made first, so everything that follows lies on top of it, and its click count tells whether a
  // pointer got through.
  RectTransform& under = ui.Box("Under", {0, 0, 400, 400});
  under.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  RectTransform& glass = ui.Box("Glass", {0, 0, 100, 100});
  glass.gameObject().GetComponent<Graphic>()->SetRaycastTarget(false);
  RectTransform& ghost = ui.Box("Ghost", {100, 0, 100, 100});
  ghost.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
  RectTransform& viewport = ui.Box("Viewport", {200, 0, 100, 100});
  // The viewport's own panel is no target, so in this area only the row can stop the pointer.
  viewport.gameObject().GetComponent<Graphic>()->SetRaycastTarget(false);
  viewport.gameObject().AddComponent<RectMask2D>();
  ui.Box("Row", {200, 0, 200, 100}, &viewport);  // sticks out of the viewport past x 300
  RectTransform& wall = ui.Box("Wall", {0, 200, 100, 100});
  // In order: through Glass, which is no target; through Ghost, whose group does not block;
  // stopped by Row inside the viewport; through Row's clipped part past x 300; stopped by Wall.
  const struct {
    Vector2 at;
    bool reachesUnder;
  } cases[] = {{{50, 50}, true},
               {{150, 50}, true},
               {{250, 50}, false},
               {{350, 50}, true},
               {{50, 250}, false}};
  for (const auto& c : cases) {
    clicks = 0;
    ui.Click(c.at);
    EXPECT_EQ(clicks == 1, c.reachesUnder) << c.at.x << "," << c.at.y;
  }
  (void)wall;
}

// One pointer gesture on a slider with the given limits, and the value it must end at.
struct SliderCase {
  const char* name;
  float min, max;
  bool whole;
  std::vector<Vector2> path;  // press at the first point, drag through the rest, release
  float value;
};

TEST(Slider, FollowsThePressAndTheDragInsideItsLimits) {
  // The track runs from x 100 to 300, so x 150 gives 50 / 200 = 0.25, and x 164 gives 0.32 of 10 =
  // 3.2, rounded to 3. Points past either end stop at the limit. The last drag also leaves the
  // slider vertically, and still counts.
  const SliderCase cases[] = {
      {"press a quarter in", 0, 1, false, {{150, 110}}, 0.25f},
      {"whole numbers round", 0, 10, true, {{164, 110}}, 3},
      {"dragged past the end stops at the maximum",
       0,
       10,
       false,
       {{150, 110}, {290, 110}, {900, 110}},
       10},
      {"dragged before the start stops at the minimum", 5, 6, false, {{250, 110}, {10, 400}}, 5},
  };
  for (const auto& c : cases) {
    Widgets ui;
    RectTransform& root = ui.Box("Slider", {100, 100, 200, 20});
    RectTransform& fill = ui.Box("Fill", {100, 100, 200, 20}, &root);
    RectTransform& handle = ui.Box("Handle", {100, 100, 10, 20}, &root);
    auto& slider = root.gameObject().AddComponent<Slider>();
    slider.SetMinValue(c.min);
    slider.SetMaxValue(c.max);
    slider.SetWholeNumbers(c.whole);
    slider.SetFillRect(&fill);
    slider.SetHandleRect(&handle);
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    ui.Move(c.path[0]);
    ui.input.MouseButtonDown(0);
    ui.test.Frame();
    // Each point gets its own frame with the button held, so the drag is seen step by step.
    for (size_t i = 1; i < c.path.size(); ++i) ui.Move(c.path[i]);
    ui.input.MouseButtonUp(0);
    ui.test.Frame();
    EXPECT_NEAR(slider.value(), c.value, 1e-4f) << c.name;
    // Stops here when nothing was heard, because back() on an empty vector is undefined.
    ASSERT_FALSE(heard.empty()) << c.name;
    EXPECT_NEAR(heard.back(), c.value, 1e-4f) << c.name;
    // The fill ends and the handle starts at the value's fraction of the range, expressed as
    // anchors and not as pixel positions.
    EXPECT_NEAR(fill.anchorMax().x, slider.normalizedValue(), 1e-5f) << c.name;
    EXPECT_NEAR(handle.anchorMin().x, slider.normalizedValue(), 1e-5f) << c.name;
  }
}

TEST(Slider, LimitsChangedAtRunTimeKeepTheValueInside) {
  Widgets ui;
  auto& slider = ui.Box("Slider", {0, 0, 100, 10}).gameObject().AddComponent<Slider>();
  slider.SetMaxValue(100);
  // Set before the listener is added and without notifying, so the list holds only what the
  // changes of limits cause. The maximum is raised first, so that 80 fits.
  slider.SetValueWithoutNotify(80);
  std::vector<float> heard;
  slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  // Lowering the maximum pulls 80 down to 50 and notifies once. Raising it to 200 changes only the
  // fraction, 50 / 200 = 0.25, so nothing more is heard.
  slider.SetMaxValue(50);
  EXPECT_EQ(slider.value(), 50);
  slider.SetMaxValue(200);  // the value stays where it is
  EXPECT_EQ(slider.value(), 50);
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.25f);
  EXPECT_EQ(heard, (std::vector<float>{50}));
}

TEST(Joystick, ReportsTheStickAndRecentresOnRelease) {
  Widgets ui;
  RectTransform& base = ui.Box("Joystick", {100, 100, 200, 200});
  // Made with Node and not Box, so it keeps its default placement. An anchored position of zero is
  // then the stick's rest position.
  RectTransform& knob = ui.Node("Handle", &base);
  auto& stick = base.gameObject().AddComponent<Joystick>();
  stick.SetHandle(&knob);
  ui.Move({250, 200});  // centre (200, 200), radius 100
  ui.input.MouseButtonDown(0);
  ui.test.Frame();
  // The pointer is 50 right of the centre, and 50 / 100 = 0.5.
  EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-4f);
  EXPECT_NEAR(stick.Vertical(), 0, 1e-4f);
  ui.Move({200, 203});  // a few pixels: the stick follows at once
  EXPECT_NEAR(stick.Vertical(), 0.03f, 1e-4f);
  // 700 below the centre is far beyond the radius, so the output stops at -1 and the handle at 100
  // units from the centre.
  ui.Move({200, -500});
  EXPECT_NEAR(stick.Vertical(), -1, 1e-4f);
  EXPECT_NEAR(knob.anchoredPosition().y, -100, 1e-3f);
  ui.input.MouseButtonUp(0);
  ui.test.Frame();
  EXPECT_EQ(stick.Direction(), Vector2{});
  EXPECT_EQ(knob.anchoredPosition(), Vector2{});
}

}  // namespace
}  // namespace engine::ui
