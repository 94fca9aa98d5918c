// The HUD's layout switch, dragged icons and windows, and window events, through the harness.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/events/PointerEventData.h"
#include "game/core/GameSettings.h"
#include "game/core/IPreferencesApplier.h"
#include "game/hud/DraggableUIObjectModule.h"
#include "game/hud/DraggableUIWindowModule.h"
#include "game/hud/GenericTooltipModule.h"
#include "game/hud/HudPlatformSwitcherModule.h"
#include "game/hud/HudReferencesModule.h"
#include "game/hud/HudScreens.h"
#include "game/hud/MessageBoxModule.h"
#include "game/hud/ToastPopupModule.h"
#include "game/hud/WindowModule.h"
#include "tests/support/UiHarness.h"

namespace {

using engine::Vector2;
using engine::ui::RectTransform;
using game::DraggableUIObjectModule;
using game::DraggableUIWindowModule;
using testing_support::UiHarness;
namespace controls = engine::ui::controls;

// The preferences as the HUD finds them: records what the reference resolution was when it was
// asked to apply everything (the HUD size scales the platform's base, so the base comes first).
struct RecordingPreferences final : game::IPreferencesApplier {
  // Not owned, and it must be set before the HUD comes up, because UpdateEverything reads through
  // it without a check.
  engine::ui::CanvasScaler* scaler = nullptr;
  int calls = 0;
  Vector2 referenceSeen;
  void UpdateEverything() override {
    ++calls;
    // A copy taken at the moment of the call, so a resolution set only afterwards would still show
    // up as the wrong value here.
    referenceSeen = scaler->referenceResolution();
  }
};

TEST(HudLayout, KeepsThisPlatformsLayoutWithItsResolutionAndDestroysTheOther) {
  struct Case {
    bool mobile;
    const char* kept;
    const char* gone;
    Vector2 reference;
  };
  const Case cases[] = {
      {false, "HUD/Desktop", "HUD/Mobile", {3840, 2160}},
      {true, "HUD/Mobile", "HUD/Desktop", {1920, 1080}},
  };
  for (const auto& c : cases) {
    UiHarness ui({.mobile = c.mobile});
    // The platform flag and the preferences have to be in place before the HUD is spawned: by the
    // end of its first frame the layout is chosen and the preferences have been applied.
    game::GameSettings::Runtime(ui.engine()).IsMobile = c.mobile;
    RecordingPreferences preferences;
    preferences.scaler = &ui.scaler();
    ui.engine().SetSingleton<game::IPreferencesApplier>(&preferences);
    ui.Spawn([](RectTransform & root) -> auto& { return game::hud_screens::BuildHud(root); });
    ui.Frame();
    EXPECT_TRUE(ui.Visible(c.kept)) << c.kept;
    EXPECT_EQ(ui.Find(c.gone), nullptr) << c.gone << " is destroyed, not hidden";
    EXPECT_EQ(ui.scaler().referenceResolution(), c.reference) << c.kept;
    EXPECT_EQ(preferences.calls, 1) << c.kept;
    EXPECT_EQ(preferences.referenceSeen, c.reference) << c.kept;
    // Only the kept layout's singletons woke: one message box, one toast, and the tooltip
    // only on desktops.
    EXPECT_EQ(ui.engine().FindObjectsOfType<game::MessageBoxModule>(true).size(), 1u);
    EXPECT_EQ(ui.engine().FindObjectsOfType<game::ToastPopupModule>(true).size(), 1u);
    EXPECT_EQ(ui.engine().FindSingleton<game::GenericTooltipModule>() != nullptr, !c.mobile);
    auto* box = ui.engine().FindSingleton<game::MessageBoxModule>();
    ASSERT_NE(box, nullptr);
    // The singleton must be the box inside the kept layout; one from the destroyed layout would
    // leave callers with a dead object.
    EXPECT_EQ(&box->gameObject(), ui.Find(std::string(c.kept) + "/MessageBox"));
    auto* references = ui.engine().FindSingleton<game::HudReferencesModule>();
    ASSERT_NE(references, nullptr);
    EXPECT_EQ(references->FadeOutEffect.Get(), ui.Find("HUD/References/FadeOut"));
    EXPECT_EQ(references->Background.Get(), ui.Find("HUD/References/Background"));
    EXPECT_FALSE(ui.Visible("HUD/References/FadeIn"));
    // The preferences are declared after the harness and so are destroyed before it. Clearing the
    // singleton keeps the engine from holding a pointer to a dead object while it shuts down.
    ui.engine().SetSingleton<game::IPreferencesApplier>(nullptr);
  }
}

TEST(HudLayout, ASecondHudsReferencesRemoveThemselves) {
  UiHarness ui;
  ui.Spawn([](RectTransform & root) -> auto& { return game::hud_screens::BuildHud(root); });
  auto* first = ui.engine().FindSingleton<game::HudReferencesModule>();
  ui.Spawn([](RectTransform& root) {
    auto& again = controls::Node(root, "Again");
    again.gameObject().AddComponent<game::HudReferencesModule>();
    return 0;
  });
  // The duplicate is gone after one frame, and its whole game object goes with it, not just the
  // component. The first instance stays the singleton.
  ui.Frame();
  EXPECT_EQ(ui.engine().FindSingleton<game::HudReferencesModule>(), first);
  EXPECT_EQ(ui.Find("Again"), nullptr);
}

// Holds the last drop it was given and the source it read.
struct DropRecorder final : engine::Component, engine::ui::IDropHandler {
  int drops = 0;
  DraggableUIObjectModule* source = nullptr;
  void OnDrop(engine::ui::PointerEventData& data) override {
    // Counted even when no source can be read, so drops and source are separate facts.
    ++drops;
    // The source is read during the drop itself, while the event still belongs to the drag. It is
    // null when the drag has already ended.
    source = DraggableUIObjectModule::Dragging(data);
  }
};

// An inventory window with one filled slot and a storage window with a slot that takes drops.
struct Windows {
  // Both pointers are borrowed from the canvas. This one dangles once its slot is destroyed, as in
  // the rebuilt case below.
  DraggableUIObjectModule* slot = nullptr;
  DropRecorder* storage = nullptr;
};

// The drag component sits on the slot while the icon is a child of its own, so the icon can be
// carried away and the slot stays in the window. Returns the drag component.
DraggableUIObjectModule& Slot(RectTransform& window, const char* name, Vector2 at) {
  auto& slot = controls::CreateImage(window, name, {0.3f, 0.3f, 0.3f, 1});
  slot.rectTransform().SetAnchoredPosition(at);
  slot.rectTransform().SetSizeDelta({160, 160});
  auto& icon = controls::CreateImage(slot.rectTransform(), "Icon", {0.9f, 0.7f, 0.2f, 1});
  icon.rectTransform().SetAnchors({0, 0}, {1, 1});  // stretched over the slot, inset
  // An inset of 10 on each side leaves an icon of 140 by 140 in a slot of 160 by 160.
  icon.rectTransform().Stretch(10, 10, 10, 10);
  auto& drag = slot.gameObject().AddComponent<DraggableUIObjectModule>();
  // This is the image that leaves the slot during a drag.
  drag.targetImage = &icon;
  return drag;
}

// The windows are 2000 units apart and 800 wide, which leaves a gap of 1200 between them. Storage
// is created after the inventory and is therefore drawn over it, so an icon that stayed inside the
// inventory window could not be seen above storage.
Windows BuildWindows(RectTransform& root) {
  Windows built;
  auto& inventory = controls::CreateImage(root, "Inventory", {0.15f, 0.15f, 0.2f, 1});
  inventory.rectTransform().SetAnchoredPosition({-1000, 0});
  inventory.rectTransform().SetSizeDelta({800, 600});
  built.slot = &Slot(inventory.rectTransform(), "Slot", {0, 0});
  auto& storage = controls::CreateImage(root, "Storage", {0.15f, 0.2f, 0.15f, 1});
  storage.rectTransform().SetAnchoredPosition({1000, 0});
  storage.rectTransform().SetSizeDelta({800, 600});
  auto& target = controls::CreateImage(storage.rectTransform(), "Slot", {0.3f, 0.3f, 0.3f, 1});
  target.rectTransform().SetSizeDelta({160, 160});
  built.storage = &target.gameObject().AddComponent<DropRecorder>();
  return built;
}

// The mouse pressed at `from` and carried to `to` past the drag threshold, not yet released.
void PressAndCarry(UiHarness& ui, Vector2 from, Vector2 to) {
  ui.MoveTo(from);
  ui.input().MouseButtonDown(0);
  // A frame passes with the button down before the pointer moves, so the press is registered on
  // what lies at the starting point.
  ui.Frame();
  // Six steps rather than one jump, so the drag sees several moves. The last has a factor of 6 / 6
  // and ends exactly at the target; the float divisor avoids integer division, which would give 0
  // until then.
  for (int i = 1; i <= 6; ++i) ui.MoveTo(Vector2::Lerp(from, to, i / 6.0f));
}

void ReleaseAt(UiHarness& ui, Vector2 at) {
  // The move and the release are handled in the same frame, so the drop happens at this point and
  // not at the last carried position.
  ui.input().MouseMove(at);
  ui.input().MouseButtonUp(0);
  ui.Frame();
}

// Within half a unit on each axis, which absorbs rounding from canvas scaling.
bool Near(Vector2 a, Vector2 b) { return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f; }

TEST(DraggedIcon, FollowsThePointerAboveEveryWindowAndDropsBackIntoItsSlot) {
  // Canvas units twice the pixels: the icon must sit under the pointer in pixels.
  UiHarness ui({.reference = {3840, 2160}});
  const Windows windows = ui.Spawn(BuildWindows);
  // Taken before the drag, to compare both the carried size and the final place with it.
  const auto before = ui.Get<RectTransform>("Inventory/Slot/Icon")->GetWorldCorners();
  const Vector2 to = ui.Center("Storage/Slot");
  // Carried to 30 pixels above the slot's centre and released on the centre, so the position
  // during the carry and the drop point are told apart.
  PressAndCarry(ui, ui.Center("Inventory/Slot"), to + Vector2{0, 30});
  ASSERT_TRUE(windows.slot->isDragging);
  // A bare name is looked up directly under the canvas root. It finds the icon only while it is
  // carried; in its slot the path is Inventory/Slot/Icon.
  engine::GameObject* icon = ui.Find("Icon");
  ASSERT_NE(icon, nullptr) << "the icon is carried on the canvas itself";
  EXPECT_EQ(icon, ui.root().gameObject().children().back()) << "drawn above every window";
  const auto carried = icon->GetComponent<RectTransform>()->GetWorldCorners();
  // The middle of two opposite corners is the icon's centre.
  EXPECT_TRUE(Near((carried[0] + carried[2]) * 0.5f, to + Vector2{0, 30}));
  // The icon's anchors stretch it over its parent, so moving it to the canvas would blow it up
  // unless its size is kept. Here 140 canvas units stay 70 pixels.
  EXPECT_NEAR(carried[2].x - carried[0].x, before[2].x - before[0].x, 0.5f) << "its slot's size";
  ReleaseAt(ui, to);
  // The carried icon is right under the pointer and above everything, yet the slot below it has to
  // receive the drop.
  EXPECT_EQ(windows.storage->drops, 1);
  EXPECT_EQ(windows.storage->source, windows.slot) << "the drop reaches the slot beneath";
  EXPECT_FALSE(windows.slot->isDragging);
  ASSERT_NE(ui.Find("Inventory/Slot/Icon"), nullptr);
  const auto after = ui.Get<RectTransform>("Inventory/Slot/Icon")->GetWorldCorners();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(after[i], before[i])) << "corner " << i;
  // The icon must take raycasts again once it is back, or the pointer would pass through it from
  // then on.
  EXPECT_TRUE(ui.Get<engine::ui::Image>("Inventory/Slot/Icon")->raycastTarget());
}

TEST(DraggedIcon, ADragEndsWhenItsWindowClosesOrItsSlotIsRebuilt) {
  struct Case {
    const char* name;
    bool rebuild;  // else the inventory window closes
  };
  for (const Case& c : {Case{"window closes", false}, Case{"slot rebuilt", true}}) {
    UiHarness ui;
    const Windows windows = ui.Spawn(BuildWindows);
    const Vector2 to = ui.Center("Storage/Slot");
    // Both cases begin with the icon on the canvas, outside the window it came from, so closing
    // the window or destroying the slot does not remove it by itself.
    PressAndCarry(ui, ui.Center("Inventory/Slot"), to);
    ASSERT_NE(ui.Find("Icon"), nullptr) << c.name;
    if (c.rebuild) {
      // The list destroys its slots and makes new ones from the template.
      ui.engine().Destroy(*ui.Find("Inventory/Slot"));
      // The frame completes the destruction, so that the path Inventory/Slot means the new slot
      // afterwards.
      ui.Frame();
      Slot(*ui.Get<RectTransform>("Inventory"), "Slot", {0, 0});
    } else {
      ui.Find("Inventory")->SetActive(false);
    }
    ui.Frame();
    EXPECT_EQ(ui.Find("Icon"), nullptr) << c.name << ": no icon left floating on the canvas";
    // The pointer moves once more with the button still down, which must not bring the ended drag
    // back.
    ui.MoveTo(to + Vector2{5, 5});
    ReleaseAt(ui, to);
    // Only the source is checked: whether or not the storage slot gets a drop event, there must be
    // nothing to read from it.
    EXPECT_EQ(windows.storage->source, nullptr) << c.name << ": nothing taken from it";
    // After a rebuild windows.slot points to a destroyed component, so it may be read only in the
    // case where the window was closed.
    if (!c.rebuild) {
      EXPECT_FALSE(windows.slot->isDragging);
      ui.Find("Inventory")->SetActive(true);
      ui.Frame();
      EXPECT_TRUE(ui.Visible("Inventory/Slot/Icon")) << "back in its slot";
    } else {
      // An old icon left behind anywhere would make this six.
      EXPECT_EQ(ui.engine().FindObjectsOfType<engine::ui::Image>(true).size(), 5u)
          << "two windows and their slots, one new icon";
    }
  }
}

// A window anchored at the canvas's lower left, dragged by a title bar along its top.
DraggableUIWindowModule& BuildWindow(RectTransform& root) {
  // With its lower left corner at (400, 300) and a size of 600 by 400, the window has its title
  // bar from 400 to 1000 across and from 620 to 700 up.
  auto& window = controls::CreateImage(root, "Window", {0.15f, 0.15f, 0.2f, 1});
  window.rectTransform().SetAnchors({0, 0}, {0, 0});
  window.rectTransform().SetPivot({0, 0});
  window.rectTransform().SetAnchoredPosition({400, 300});
  window.rectTransform().SetSizeDelta({600, 400});
  auto& bar = controls::CreateImage(window.rectTransform(), "Title", {0.3f, 0.3f, 0.4f, 1});
  // Anchored along the top edge with a width offset of 0, the bar is as wide as the window.
  bar.rectTransform().SetAnchors({0, 1}, {1, 1});
  bar.rectTransform().SetPivot({0.5f, 1});
  bar.rectTransform().SetSizeDelta({0, 80});
  auto& drag = bar.gameObject().AddComponent<DraggableUIWindowModule>();
  // The pointer grabs the bar, but the whole window moves, and the bar follows as its child.
  drag.target = &window.rectTransform();
  return drag;
}

// The title bar's rectangle in canvas units, and how much of it lies on the canvas.
struct OnCanvas {
  engine::Rect bar;
  float width, height;  // of the part within the canvas
};

// World corners are in pixels, with corner 0 at the lower left and corner 2 at the upper right;
// dividing by the scale factor gives canvas units. The visible part is the overlap with the
// canvas: a bar 600 wide starting at -500 shows 100. A bar wholly outside gives a negative extent,
// which fails the margin checks.
OnCanvas Measure(UiHarness& ui) {
  const auto c = ui.Get<RectTransform>("Window/Title")->GetWorldCorners();
  const float scale = ui.canvas().scaleFactor();
  const Vector2 size = ui.root().size();
  OnCanvas m;
  m.bar = {c[0].x / scale, c[0].y / scale, (c[2].x - c[0].x) / scale, (c[2].y - c[0].y) / scale};
  m.width = std::min(m.bar.x + m.bar.width, size.x) - std::max(m.bar.x, 0.0f);
  m.height = std::min(m.bar.y + m.bar.height, size.y) - std::max(m.bar.y, 0.0f);
  return m;
}

TEST(DraggedWindow, MovesWithThePointerAndKeepsItsGrabMarginOnTheCanvas) {
  struct Case {
    const char* name;
    Vector2 by;  // screen pixels
    bool exact;  // moved by just that; else held at the margin
  };
  const Case cases[] = {
      {"by (100, -50)", {100, -50}, true},
      {"far past the right edge", {4000, 0}, false},
      {"far past the left and bottom edges", {-3000, -2000}, false},
      {"far past the top edge", {0, 3000}, false},
  };
  constexpr float kMargin = DraggableUIWindowModule::GrabMargin;
  for (const auto& c : cases) {
    // A new harness for each case, so every drag starts from the same place.
    UiHarness ui({.reference = {3840, 2160}});  // 2 canvas units a pixel
    ui.Spawn(BuildWindow);
    const OnCanvas start = Measure(ui);
    ui.Drag(ui.Center("Window/Title"), ui.Center("Window/Title") + c.by);
    ui.Frame();
    const OnCanvas moved = Measure(ui);
    if (c.exact) {
      // A hundred pixels are 200 canvas units here, so (100, -50) moves the window by (200, -100).
      EXPECT_NEAR(moved.bar.x - start.bar.x, c.by.x * 2, 0.5f);
      EXPECT_NEAR(moved.bar.y - start.bar.y, c.by.y * 2, 0.5f);
      continue;
    }
    // The smaller extent belongs to a direction in which the bar was pushed out and held. The
    // other may still be fully visible, so below it is only required not to be less than the
    // margin.
    EXPECT_NEAR(std::min(moved.width, moved.height), kMargin, 0.5f) << c.name;
    EXPECT_GE(moved.width, kMargin - 0.5f) << c.name;
    EXPECT_GE(moved.height, kMargin - 0.5f) << c.name;
  }
}

TEST(DraggedWindow, TheMarginIsKeptWhenTheScreenOrTheHudSizeChangesAndWhenItOpens) {
  struct Case {
    const char* name;
    int change;  // 0 a smaller screen, 1 a larger HUD, 2 a smaller screen while it is closed
  };
  const Case cases[] = {{"screen resized", 0}, {"HUD size changed", 1}, {"opened after", 2}};
  // The harness's scaler matches the width: a lower screen, or a larger HUD, leaves a smaller
  // canvas.
  constexpr float kMargin = DraggableUIWindowModule::GrabMargin;
  for (const auto& c : cases) {
    UiHarness ui;
    ui.Spawn(BuildWindow);
    // Dragged into the top right corner: most of it past the screen.
    ui.Drag(ui.Center("Window/Title"), ui.Center("Window/Title") + Vector2{1700, 1000});
    ui.Frame();
    ASSERT_NEAR(Measure(ui).width, kMargin, 0.5f) << c.name;
    ASSERT_NEAR(Measure(ui).height, kMargin, 0.5f) << c.name;
    if (c.change == 2) ui.Find("Window")->SetActive(false);
    if (c.change == 1) {
      // 1920 / 1280 is a scale of 1.5, so the canvas shrinks from 1920 by 1080 to 1280 by 720
      // units and the window's old position lies beyond it.
      ui.scaler().SetReferenceResolution({1280, 720});  // the HUD drawn half as large again
    } else {
      // The width is unchanged, so the scale stays the same and only the canvas height drops, from
      // 1080 to 600.
      ui.ui().SetScreenSize({1920, 600});
    }
    ui.Frame();
    // The size changed while the window was closed and a further frame has passed, so the window
    // has to correct its place on opening and cannot rely on noticing the change itself.
    if (c.change == 2) {
      ui.Frame();
      ui.Find("Window")->SetActive(true);
    }
    // Two frames are allowed for the correction before measuring.
    ui.Frame();
    ui.Frame();
    const OnCanvas now = Measure(ui);
    // At least the margin, not exactly: after the change more of the bar may be visible than the
    // minimum.
    EXPECT_GE(now.width, kMargin - 0.5f) << c.name;
    EXPECT_GE(now.height, kMargin - 0.5f) << c.name;
  }
}

TEST(WindowEvents, RaisedAsTheWindowOpensAndCloses) {
  UiHarness ui;
  int opened = 0, closed = 0;
  ui.Spawn([&](RectTransform& root) {
    auto& window = controls::Node(root, "Window");
    // Switched off before the component is added, so that adding it raises nothing and both
    // listeners are in place before the first opening.
    window.gameObject().SetActive(false);
    auto& events = window.gameObject().AddComponent<game::WindowModule>();
    events.onEnabled.AddListener([&] { ++opened; });
    events.onDisabled.AddListener([&] { ++closed; });
    return 0;
  });
  EXPECT_EQ(opened + closed, 0);
  ui.Find("Window")->SetActive(true);
  // No frame is run in between: the events are raised within SetActive itself.
  EXPECT_EQ(opened, 1);
  ui.Find("Window")->SetActive(false);
  // Closing a window that is already closed changes no state and must not raise the event again.
  ui.Find("Window")->SetActive(false);
  EXPECT_EQ(closed, 1);
}

}  // namespace
