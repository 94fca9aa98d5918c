// The interface driven as a player drives it, through the harness: paths, clicks, drags, typing.
#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/events/EventSystem.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using engine::input::KeyCode;
using engine::ui::RectTransform;
using testing_support::UiHarness;
namespace controls = engine::ui::controls;

// Places a node by its lower-left corner and size on a canvas of scale 1.
RectTransform& Place(RectTransform& rect, Rect at) {
  // Anchors and pivot all sit at a lower-left corner, so the position is the offset from the
  // parent's corner and the size delta is the whole size. This replaces the anchors a control was
  // created with.
  rect.SetAnchors({0, 0}, {0, 0});
  rect.SetPivot({0, 0});
  rect.SetAnchoredPosition({at.x, at.y});
  rect.SetSizeDelta({at.width, at.height});
  return rect;
}

// The label is what the field's text node shows; the value is what the field holds. They differ
// for passwords.
struct FieldCase {
  engine::ui::ContentType type;
  const char* typed;
  const char* label;
  const char* value;
};

TEST(UiHarness, TypingIntoAFieldShowsWhatItsContentTypeShows) {
  const FieldCase cases[] = {
      {engine::ui::ContentType::Password, "hunter2", "*******", "hunter2"},
      {engine::ui::ContentType::Password, "sé😀", "***", "sé😀"},
      {engine::ui::ContentType::Standard, "Ana Lúcia", "Ana Lúcia", "Ana Lúcia"},
      {engine::ui::ContentType::IntegerNumber, "12a3", "123", "123"},
  };
  for (const auto& c : cases) {
    UiHarness ui;
    // Spawn hands back what the builder returns. The trailing auto& matters: without it the lambda
    // would return the field by value instead of a reference to the one in the scene.
    auto& field = ui.Spawn([&](RectTransform & root) -> auto& {
      auto& f = controls::CreateInputField(root, "Password", "Enter your password");
      Place(*f.gameObject().GetComponent<RectTransform>(), {100, 100, 600, 80});
      f.SetContentType(c.type);
      return f;
    });
    EXPECT_TRUE(ui.Visible("Password/Text Area/Placeholder"));
    ui.Type("ignored");  // not focused: no text entry
    EXPECT_EQ(field.text(), "");
    // The click gives the field focus, and from then on the keyboard belongs to the interface
    // until Return ends the edit.
    ui.Click("Password");
    EXPECT_TRUE(ui.events().keyboardCaptured());
    ui.Type(c.typed);
    EXPECT_EQ(ui.Label("Password/Text Area/Text"), c.label) << c.typed;
    EXPECT_EQ(field.text(), c.value) << c.typed;
    // The placeholder shows only while the field is empty.
    EXPECT_FALSE(ui.Visible("Password/Text Area/Placeholder"));
    std::string ended;
    field.onEndEdit.AddListener([&](const std::string& v) { ended = v; });
    ui.Key(KeyCode::Return);
    EXPECT_EQ(ended, c.value);
    EXPECT_FALSE(ui.events().keyboardCaptured());
  }
}

TEST(UiHarness, EditingKeysAndClicksMoveTheCaretInTheField) {
  UiHarness ui;
  auto& field = ui.Spawn([&](RectTransform & root) -> auto& {
    auto& f = controls::CreateInputField(root, "Name", "");
    Place(*f.gameObject().GetComponent<RectTransform>(), {100, 100, 600, 80});
    f.SetTextWithoutNotify("abcdef");
    return f;
  });
  ui.Click("Name");  // the first press selects everything
  EXPECT_EQ(field.editor().SelectedText(), "abcdef");
  // End drops the selection and puts the caret after f. Backspace leaves "abcde", shift with the
  // left arrow selects e, and Z replaces it.
  ui.Key(KeyCode::End);
  ui.Key(KeyCode::Backspace);
  // The first flag of Key is shift, the second control.
  ui.Key(KeyCode::LeftArrow, true);
  ui.Type("Z");
  EXPECT_EQ(field.text(), "abcdZ");
  ui.Key(KeyCode::A, false, true);
  ui.Key(KeyCode::X, false, true);
  EXPECT_EQ(ui.clipboard, "abcdZ");
  // The cut emptied the field, so the first paste restores the text and the second adds to it at
  // the caret.
  ui.Key(KeyCode::V, false, true);
  ui.Key(KeyCode::V, false, true);
  EXPECT_EQ(field.text(), "abcdZabcdZ");
  // Selecting everything first makes the typed text replace both copies, which brings the field
  // back to five characters.
  ui.Key(KeyCode::A, false, true);
  ui.Type("abcdZ");
  // The field spans y 100 to 180, so 140 is its middle.
  ui.ClickAt({117, 140});  // the left edge of the text: the caret goes to the start
  EXPECT_EQ(field.editor().caretPosition(), 0);
  EXPECT_TRUE(ui.Visible("Name/Text Area/Text/Caret"));
  ui.ClickAt({1500, 900});  // elsewhere: editing ends
  EXPECT_FALSE(field.isFocused());
  EXPECT_FALSE(ui.Visible("Name/Text Area/Text/Caret"));
}

TEST(UiHarness, ALongTextSlidesSoThatTheCaretStaysInTheField) {
  UiHarness ui;
  auto& field = ui.Spawn([&](RectTransform & root) -> auto& {
    auto& f = controls::CreateInputField(root, "Chat", "");
    Place(*f.gameObject().GetComponent<RectTransform>(), {100, 100, 300, 80});
    return f;
  });
  ui.Click("Chat");
  ui.Type("a message much longer than the field is wide, typed to its end");
  const auto box = ui.Get<RectTransform>("Chat/Text Area")->GetWorldCorners();
  // Looks the caret up on each call, because it moves between the checks.
  const auto caretX = [&] { return ui.Center("Chat/Text Area/Text/Caret").x; };
  // Corner 0 is the lower left and corner 2 the upper right, so their x values are the left and
  // right edges of the visible text area.
  EXPECT_GT(caretX(), box[0].x);
  EXPECT_LE(caretX(), box[2].x);
  ui.Key(KeyCode::Home);
  EXPECT_NEAR(caretX(), box[0].x, 2) << "back at the start of the text";
  // A held key repeats after a moment.
  ui.input().KeyDown(KeyCode::RightArrow);
  ui.Advance(1.0f);
  ui.input().KeyUp(KeyCode::RightArrow);
  ui.Frame();
  EXPECT_GT(field.editor().caretPosition(), 5);
}

// An inventory slot's icon that follows the pointer while dragged.
class ItemIcon final : public engine::Component,
                       public engine::ui::IBeginDragHandler,
                       public engine::ui::IDragHandler,
                       public engine::ui::IEndDragHandler {
 public:
  // Remembers the resting place, which OnEndDrag puts back whether or not a slot took the icon.
  void OnBeginDrag(engine::ui::PointerEventData&) override {
    start_ = GetComponent<RectTransform>()->anchoredPosition();
  }
  void OnDrag(engine::ui::PointerEventData& data) override {
    auto* rect = GetComponent<RectTransform>();
    // Adds each delta to the current position, so it has to be the movement since the previous
    // drag event, in the units of the anchored position.
    rect->SetAnchoredPosition(rect->anchoredPosition() + data.delta);
  }
  void OnEndDrag(engine::ui::PointerEventData&) override {
    GetComponent<RectTransform>()->SetAnchoredPosition(start_);
  }

 private:
  // Meaningful only between the start and the end of a drag.
  Vector2 start_;
};

class DropSlot final : public engine::Component, public engine::ui::IDropHandler {
 public:
  // Records which object was dragged, not the slot it landed on. The pointer doesn't own the
  // object and stays null until a drop arrives, which is how the test tells that nothing was
  // delivered.
  void OnDrop(engine::ui::PointerEventData& data) override { source = data.pointerDrag.Get(); }
  GameObject* source = nullptr;
};

struct DropCase {
  const char* name;
  bool mobile;
  Vector2 by;  // from the icon's centre; none: dropped on the slot's centre
  bool delivered;
};

// The icon's centre is at (200, 200) and the slot spans x 450 to 550 and y 150 to 250. Moving by
// 300 ends at (500, 200), the slot's centre; moving up 400 ends over empty screen; and 6 is too
// short a way to start a drag.
TEST(UiHarness, DraggingAnItemIconOntoASlotDeliversItWithItsSource) {
  const DropCase cases[] = {
      {"onto the slot", false, {}, true},
      {"onto the slot with a finger", true, {300, 0}, true},
      {"onto nothing", false, {0, 400}, false},
      {"a tremble is no drag", false, {6, 0}, false},
  };
  for (const auto& c : cases) {
    UiHarness ui({.mobile = c.mobile});
    GameObject* icon = nullptr;
    DropSlot* slot = nullptr;
    ui.Spawn([&](RectTransform& root) {
      auto& bag = controls::CreateImage(root, "Inventory", {0.3f, 0.3f, 0.3f, 1});
      Place(bag.rectTransform(), {100, 100, 200, 200});
      auto& image = controls::CreateImage(bag.rectTransform(), "Icon", {1, 0.8f, 0, 1});
      // Only the size is set, which leaves the icon in the middle of the bag, at (200, 200) on the
      // screen.
      image.rectTransform().SetSizeDelta({64, 64});
      icon = &image.gameObject();
      icon->AddComponent<ItemIcon>();
      auto& hotbar = controls::CreateImage(root, "HotbarSlot", {0.5f, 0.5f, 0.9f, 1});
      Place(hotbar.rectTransform(), {450, 150, 100, 100});
      slot = &hotbar.gameObject().AddComponent<DropSlot>();
      // Spawn passes on the builder's result, which is not used here; icon and slot come out
      // through the captures.
      return 0;
    });
    // A zero offset marks the row that drops by name, so this table can't express a drag of no
    // length.
    if (c.by == Vector2{}) {
      ui.Drop("Inventory/Icon", "HotbarSlot");
    } else {
      ui.Drag("Inventory/Icon", c.by);
    }
    EXPECT_EQ(slot->source, c.delivered ? icon : nullptr) << c.name;
    // Holds for each row: a finished drag puts the icon back in OnEndDrag, and the tremble never
    // moves it.
    EXPECT_EQ(ui.Center("Inventory/Icon"), (Vector2{200, 200})) << c.name << ": back in place";
  }
}

// A hundred lines are much taller than the 400 high view, while three fit in it, so the second
// case has nothing to scroll.
TEST(UiHarness, AHundredLineTextScrollsToTheBottomAfterAForcedRebuild) {
  const struct {
    int lines;
    bool scrolls;
  } cases[] = {{100, true}, {3, false}};
  for (const auto& c : cases) {
    UiHarness ui;
    auto& scroll = ui.Spawn([&](RectTransform & root) -> auto& {
      auto& view = controls::CreateScrollView(root, "Chat");
      Place(*view.gameObject().GetComponent<RectTransform>(), {100, 100, 800, 400});
      controls::CreateText(*view.content(), "Lines", "", 24);
      return view;
    });
    std::string text;
    for (int i = 1; i <= c.lines; ++i) text += "line " + std::to_string(i) + "\n";
    ui.Get<engine::ui::Text>("Chat/Viewport/Content/Lines")->SetText(text);
    // The new text changes the height of the content, and the scroll position is a fraction that
    // depends on that height. The rebuild therefore comes before the position is set.
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*scroll.content());
    // 0 is the bottom and 1 would be the top.
    scroll.SetVerticalNormalizedPosition(0);
    const auto content = scroll.content()->GetWorldCorners();
    const auto view = scroll.viewport()->GetWorldCorners();
    // Corner 1 is the upper left. When the content is shorter than the view, asking for the bottom
    // must not push it down, so the two top edges still meet.
    if (!c.scrolls) {
      EXPECT_NEAR(content[1].y, view[1].y, 0.5f) << "a short text stays at the top";
      continue;
    }
    EXPECT_NEAR(content[0].y, view[0].y, 0.5f) << "the last line shows";
    EXPECT_GT(content[1].y - view[1].y, 1000) << "the first lines went up out of view";
    // The wheel and a drag move it back up toward the top.
    ui.Scroll("Chat", 2);
    EXPECT_NEAR(scroll.content()->GetWorldCorners()[0].y, view[0].y - 60, 0.5f);
    // The content follows the pointer down by 100, on top of the 60 from the wheel.
    ui.Drag("Chat", {0, -100});
    EXPECT_NEAR(scroll.content()->GetWorldCorners()[0].y, view[0].y - 160, 0.5f);
  }
}

// (150, 150) lies on the Bag button and (1500, 900) on nothing, not even the dialog. With the
// dialog modal, both count as over the interface. Each row runs with a mouse and with a finger.
TEST(UiHarness, APointerIsOverTheInterfaceOnAnElementOrAnywhereUnderAModalShield) {
  const struct {
    bool modal;
    Vector2 at;
    bool over;
  } cases[] = {{false, {150, 150}, true},
               {false, {1500, 900}, false},
               {true, {1500, 900}, true},
               {true, {150, 150}, true}};
  for (bool mobile : {false, true}) {
    for (const auto& c : cases) {
      UiHarness ui({.mobile = mobile});
      int clicks = 0;
      ui.Spawn([&](RectTransform& root) {
        auto& hud = controls::CreateButton(root, "Bag", "Bag");
        Place(*hud.gameObject().GetComponent<RectTransform>(), {100, 100, 200, 100});
        hud.onClick.AddListener([&] { ++clicks; });
        auto& dialog = controls::CreateImage(root, "Dialog", {1, 1, 1, 1});
        Place(dialog.rectTransform(), {800, 400, 300, 200});
        dialog.gameObject().SetActive(c.modal);
        // The dialog shields the whole screen, not just its own rectangle, from here until it is
        // hidden.
        if (c.modal) ui.events().PushModal(dialog.gameObject());
        return 0;
      });
      if (mobile) {
        ui.input().TouchBegin(0, c.at);
        // The touch has to be processed by a frame before the question is asked, and it is asked
        // while the finger is still down, by the finger's id.
        ui.Frame();
        EXPECT_EQ(ui.events().IsPointerOverGameObject(0), c.over) << c.at.x << " modal " << c.modal;
        ui.input().TouchEnd(0, c.at);
        ui.Frame();
      } else {
        ui.MoveTo(c.at);
        EXPECT_EQ(ui.events().IsPointerOverGameObject(), c.over) << c.at.x << " modal " << c.modal;
        ui.ClickAt(c.at);
      }
      // The button is clicked only in the row that points at it with no modal dialog open.
      EXPECT_EQ(clicks, !c.modal && c.over ? 1 : 0) << "the shield keeps clicks from the HUD";
      // Hiding the dialog is enough to lift the shield; nothing takes it off the modal stack
      // first.
      ui.Find("Dialog")->SetActive(false);  // a closed modal window shields nothing
      EXPECT_FALSE(ui.events().IsPointOverInterface({1500, 900}));
    }
  }
}

// The canvas group sits on the window, two levels above the button, so the test shows that its
// setting reaches down through the list. The button takes clicks only if both the group and the
// button allow them.
TEST(UiHarness, ADisabledSubtreeTakesNoClicks) {
  const struct {
    bool window, button;
    bool clicks;
  } cases[] = {
      {true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
  for (const auto& c : cases) {
    UiHarness ui;
    int clicks = 0;
    ui.Spawn([&](RectTransform& root) {
      auto& window = controls::CreateImage(root, "Shop", {0.2f, 0.2f, 0.2f, 1});
      Place(window.rectTransform(), {100, 100, 800, 600});
      window.gameObject().AddComponent<engine::ui::CanvasGroup>().interactable = c.window;
      auto& list = controls::CreateImage(window.rectTransform(), "List", {0.3f, 0.3f, 0.3f, 1});
      list.rectTransform().Stretch(20, 20, 20, 20);
      auto& buy = controls::CreateButton(list.rectTransform(), "Buy", "Buy");
      buy.SetInteractable(c.button);
      buy.onClick.AddListener([&] { ++clicks; });
      return 0;
    });
    // The pointer has to be over the button before its tint is read: a usable button is then
    // highlighted, while a disabled one keeps its disabled colour.
    ui.Hover("Shop/List/Buy");
    auto* buy = ui.Get<engine::ui::Button>("Shop/List/Buy");
    EXPECT_EQ(buy->targetGraphic()->tint(),
              c.clicks ? buy->colors.highlightedColor : buy->colors.disabledColor);
    ui.Click("Shop/List/Buy");
    EXPECT_EQ(clicks, c.clicks ? 1 : 0) << c.window << c.button;
    // Asks for the combined result, so it is false for a button that is enabled itself inside a
    // disabled window.
    EXPECT_EQ(ui.Interactable("Shop/List/Buy"), c.clicks);
    EXPECT_EQ(ui.Label("Shop/List/Buy"), "Buy");
  }
}

// A slot that shows its tooltip while a finger has been held on it long enough.
class HoldTooltip final : public engine::Component,
                          public engine::ui::IPointerDownHandler,
                          public engine::ui::IPointerUpHandler {
 public:
  // Keeps the id of the pressing pointer, so that Update can ask the event system how long that
  // one has been down. Release forgets it, which ends the asking.
  void OnPointerDown(engine::ui::PointerEventData& data) override { finger_ = data.pointerId; }
  void OnPointerUp(engine::ui::PointerEventData&) override { finger_.reset(); }
  // Stays true once set, even after the finger lifts, so the test can read it when the touch is
  // over.
  bool shown = false;

 protected:
  void Update() override {
    // Nothing reports a hold by itself, so each update checks the time. The limit is exclusive:
    // 0.5 seconds shows nothing, 0.8 does.
    if (finger_ && engine::ui::EventSystem::Of(engine()).HeldFor(*finger_) > 0.7) shown = true;
  }

 private:
  // Optional, because 0 is a real finger id and can't stand for no finger.
  std::optional<int32_t> finger_;
};

TEST(UiHarness, ATouchHeldLongEnoughShowsTheTooltip) {
  const struct {
    float hold;
    bool shown;
  } cases[] = {{0, false}, {0.5f, false}, {0.8f, true}};
  for (const auto& c : cases) {
    UiHarness ui({.mobile = true});
    auto& tooltip = ui.Spawn([&](RectTransform & root) -> auto& {
      auto& slot = controls::CreateImage(root, "Slot", {1, 1, 1, 1});
      Place(slot.rectTransform(), {100, 100, 100, 100});
      return slot.gameObject().AddComponent<HoldTooltip>();
    });
    ui.Touch("Slot", c.hold);
    EXPECT_EQ(tooltip.shown, c.shown) << c.hold;
  }
}

TEST(UiHarness, RendersControlsLikeTheGolden) {
  // The screen is half the reference in both directions, so the positions below are canvas units
  // of a 960 x 540 layout drawn at half size. The Ok button's 240 x 80 takes up 120 x 40 pixels.
  UiHarness ui({.width = 480, .height = 270, .reference = {960, 540}});
  ui.Spawn([&](RectTransform& root) {
    auto& ok = controls::CreateButton(root, "Ok", "OK");
    Place(*ok.gameObject().GetComponent<RectTransform>(), {40, 420, 240, 80});
    auto& off = controls::CreateButton(root, "Off", "Off");
    Place(*off.gameObject().GetComponent<RectTransform>(), {320, 420, 240, 80});
    // Puts the disabled look into the picture next to the normal one.
    off.SetInteractable(false);
    auto& slider = controls::CreateSlider(root, "Volume");
    Place(*slider.gameObject().GetComponent<RectTransform>(), {40, 320, 520, 40});
    slider.SetValue(0.7f);
    auto& field = controls::CreateInputField(root, "Password", "Password");
    Place(*field.gameObject().GetComponent<RectTransform>(), {40, 200, 520, 80});
    field.SetContentType(engine::ui::ContentType::Password);
    // With text set, the image shows six masks instead of the placeholder, and no caret, as the
    // field was never focused.
    field.SetTextWithoutNotify("secret");
    auto& stick = controls::CreateJoystick(root, "Joystick");
    Place(*stick.gameObject().GetComponent<RectTransform>(), {640, 40, 280, 280});
    return 0;
  });
  render_test::TempFolder folder;
  // A change to the look or the place of these controls shows up as a difference from the stored
  // image. The temporary folder is passed along for output.
  render_test::ExpectMatchesGoldenIn("tests/engine/ui/goldens", ui.Render(), "harness_controls",
                                     folder.path());
  // Saving is checked twice: by the call's own result and by the file being there.
  EXPECT_TRUE(ui.RenderToPng(folder.path() / "frame.png"));
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "frame.png"));
}

}  // namespace
