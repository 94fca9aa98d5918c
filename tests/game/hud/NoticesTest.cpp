// Toasts, the message box and the connection popup, driven through the interface harness.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/ui/DefaultControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/IConnectionFeedback.h"
#include "game/core/IPlayerNotices.h"
#include "game/hud/KitScreens.h"
#include "game/hud/MessageBoxModule.h"
#include "game/hud/PopupConnectionFeedbackModule.h"
#include "game/hud/ToastPopupModule.h"
#include "tests/support/UiHarness.h"

namespace {

using engine::ui::RectTransform;
using game::ToastPopupModule;
using testing_support::UiHarness;
namespace kit = game::kit_screens;

struct ToastStep {
  float at;  // seconds since the first toast
  ToastPopupModule::Kind kind;
  const char* text;
  // How long the toast stays; 0 keeps it up until another one replaces it.
  float seconds;
};

struct ToastCase {
  const char* name;
  std::vector<ToastStep> shown;
  // Measured from the first toast, like the times of the steps.
  float lookAt;
  const char* expected;  // null: hidden
};

TEST(Toast, ANewToastReplacesTheOldOneAndOnlyItsOwnTimerHidesIt) {
  using K = ToastPopupModule::Kind;
  // In the pairs with two timers, the first toast would end at 0 + 3 = 3 and the second at 2 + 3 =
  // 5. Looking at 4 therefore proves that the old timer is dead, and looking at 5.2 that the new
  // one works.
  const ToastCase cases[] = {
      {"hides after its time", {{0, K::Info, "saved", 3}}, 3.2f, nullptr},
      {"still up before its time", {{0, K::Info, "saved", 3}}, 2.8f, "saved"},
      {"0 stays", {{0, K::Info, "loading", 0}}, 60, "loading"},
      {"an old timer does not cut a new toast short",
       {{0, K::Success, "bought", 3}, {2, K::Error, "no gems", 3}}, 4, "no gems"},
      {"the new toast ends on its own time",
       {{0, K::Success, "bought", 3}, {2, K::Error, "no gems", 3}}, 5.2f, nullptr},
      {"a lasting toast is not ended by the one it replaced",
       {{0, K::Info, "saved", 3}, {1, K::Info, "loading", 0}}, 10, "loading"},
      {"a timed toast after a lasting one hides",
       {{0, K::Info, "loading", 0}, {1, K::Success, "done", 3}}, 4.2f, nullptr},
  };
  for (const auto& c : cases) {
    UiHarness ui;
    auto& toast = ui.Spawn([](RectTransform& root) -> auto& { return kit::BuildToast(root); });
    float now = 0;
    for (const auto& step : c.shown) {
      // Advance takes a span, not a point in time, so the time already passed is subtracted: a
      // step at 2 and a look at 4 advance by 2 each.
      ui.Advance(step.at - now);
      now = step.at;
      toast.Show(step.kind, step.text, step.seconds);
    }
    ui.Advance(c.lookAt - now);
    if (c.expected) {
      EXPECT_TRUE(ui.Visible("Toast/Banner")) << c.name;
      EXPECT_EQ(ui.Label("Toast/Banner"), c.expected) << c.name;
    } else {
      EXPECT_FALSE(ui.Visible("Toast/Banner")) << c.name;
    }
  }
}

TEST(Toast, EachKindShowsItsColoursAndHidePopupHidesAtOnce) {
  using K = ToastPopupModule::Kind;
  UiHarness ui;
  auto& toast = ui.Spawn([](RectTransform& root) -> auto& { return kit::BuildToast(root); });
  // The toast is not hidden between kinds, so each Show has to replace the colours the previous
  // one left.
  for (K kind : {K::Success, K::Error, K::Info}) {
    toast.Show(kind, "text", 3);
    ui.Frame();
    const auto scheme = ToastPopupModule::SchemeOf(kind);
    EXPECT_EQ(ui.Get<engine::ui::Text>("Toast/Banner/Text")->color(), scheme.text);
    EXPECT_EQ(ui.Get<engine::ui::Image>("Toast/Banner")->color(), scheme.background);
  }
  // The loop compares the toast with SchemeOf itself and would accept any colours, so one value is
  // pinned down here.
  EXPECT_EQ(ToastPopupModule::SchemeOf(K::Error).text, (engine::Color{0.7f, 0.4f, 0.4f, 1}));
  toast.HidePopup();
  ui.Frame();
  EXPECT_FALSE(ui.Visible("Toast/Banner"));
}

// A window under the box that counts its clicks.
struct Beneath {
  int clicks = 0;
};

TEST(MessageBox, TheShieldBlocksClicksBeneathAndButtonsRunOrClose) {
  struct Case {
    const char* name;
    bool positiveAction;
    // The path of the button that is pressed.
    const char* press;
    int ran;
    bool openAfter;
  };
  const Case cases[] = {
      {"ok without action closes", false, "MessageBox/Shield/Panel/Positive", 0, false},
      {"close without action closes", false, "MessageBox/Shield/Panel/Negative", 0, false},
      {"an action runs once and the box stays", true, "MessageBox/Shield/Panel/Positive", 1,
       true},
  };
  for (const auto& c : cases) {
    UiHarness ui;
    Beneath beneath;
    game::MessageBoxModule* box = nullptr;
    ui.Spawn([&](RectTransform& root) {
      auto& button = engine::ui::controls::CreateButton(root, "Shop", "Buy");
      // Large enough to lie beneath the point (100, 100) that is clicked later. The box is built
      // after it and therefore lies above it.
      button.gameObject().GetComponent<RectTransform>()->SetSizeDelta({1800, 1000});
      button.onClick.AddListener([&] { ++beneath.clicks; });
      box = &kit::BuildMessageBox(root);
      return 0;
    });
    ui.Click("Shop");
    ASSERT_EQ(beneath.clicks, 1) << "the window takes clicks while no box is open";
    int ran = 0;
    // Left empty, the function means that the button has no action and just closes the box.
    std::function<void()> action;
    if (c.positiveAction) action = [&] { ++ran; };
    // Shown through the notices interface, as a caller that does not know the box would do it. The
    // empty button texts must turn into the defaults ok and close.
    ui.engine().FindSingleton<game::IPlayerNotices>()->ShowMessageBox("sure?", "", "", action,
                                                                      {});
    ui.Frame();
    EXPECT_EQ(ui.Label("MessageBox/Shield/Panel/Positive"), "ok") << c.name;
    EXPECT_EQ(ui.Label("MessageBox/Shield/Panel/Negative"), "close") << c.name;
    ui.ClickAt({100, 100});  // on the shield, over the window
    EXPECT_EQ(beneath.clicks, 1) << c.name;
    ui.Click(c.press);
    EXPECT_EQ(ran, c.ran) << c.name;
    // Running an action does not close the box; that is left to the action.
    EXPECT_EQ(box->open(), c.openAfter) << c.name;
    EXPECT_EQ(ui.Visible("MessageBox/Shield"), c.openAfter) << c.name;
  }
}

TEST(MessageBox, ActionsDoNotOutliveTheBoxAndAFaultStaysInTheAction) {
  UiHarness ui;
  auto& box = ui.Spawn([](RectTransform& root) -> auto& { return kit::BuildMessageBox(root); });
  auto captured = std::make_shared<int>(0);
  std::weak_ptr<int> watch = captured;
  // The first action holds a copy of the shared pointer. After the reset below it is the only
  // owner, so the weak pointer tells whether the box still keeps the action.
  box.Show("sure?", "yes", "no", [captured] { ++*captured; }, [] {
    throw std::runtime_error("broken action");
  });
  captured.reset();
  EXPECT_FALSE(watch.expired()) << "kept while the box is open";
  ui.Click("MessageBox/Shield/Panel/Negative");  // throws: logged, the box stays usable
  EXPECT_TRUE(box.open());
  // An action that closes the box from inside ends normally.
  box.Show("sure?", "yes", "no", [&box, keep = watch.lock()] { box.Close(); }, {});
  ui.Click("MessageBox/Shield/Panel/Positive");
  EXPECT_FALSE(box.open());
  EXPECT_TRUE(watch.expired()) << "dropped on close";
}

TEST(MessageBox, ASecondBoxRemovesItselfAndNoticesReachTheToast) {
  UiHarness ui;
  ui.Spawn([](RectTransform& root) {
    kit::BuildToast(root);
    kit::BuildMessageBox(root);
    // The second box finds the first already in place and removes itself, leaving one after the
    // next frame. The notices must still work afterwards.
    kit::BuildMessageBox(root);
    return 0;
  });
  ui.Frame();
  EXPECT_EQ(ui.engine().FindObjectsOfType<game::MessageBoxModule>(true).size(), 1u);
  // The same interface that opens the message box also reaches the toast.
  ui.engine().FindSingleton<game::IPlayerNotices>()->ShowErrorToast("insufficient gems", 3);
  ui.Frame();
  EXPECT_EQ(ui.Label("Toast/Banner"), "insufficient gems");
}

TEST(ConnectionPopup, ClosingItDisconnectsOnceAndBlocksTheScreenUntilThen) {
  UiHarness ui;
  int clicks = 0;
  ui.Spawn([&](RectTransform& root) {
    auto& login = engine::ui::controls::CreateButton(root, "Login", "Enter");
    login.gameObject().GetComponent<RectTransform>()->SetSizeDelta({1800, 1000});
    // Counts clicks that get through to the screen beneath the popup.
    login.onClick.AddListener([&] { ++clicks; });
    kit::BuildConnectionPopup(root);
    return 0;
  });
  int disconnects = 0;
  auto* feedback = ui.engine().FindSingleton<game::IConnectionFeedback>();
  ASSERT_NE(feedback, nullptr);
  // Showing the message must not run the callback; only closing the popup does.
  feedback->Show("You are banned for 3 days", [&] { ++disconnects; });
  ui.Frame();
  EXPECT_EQ(ui.Label("ConnectionPopup/Shield/Panel/Text"), "You are banned for 3 days");
  ui.ClickAt({100, 100});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(disconnects, 0) << "the refused link stays open until the player has read why";
  ui.Click("ConnectionPopup/Shield/Panel/Close");
  EXPECT_EQ(disconnects, 1);
  EXPECT_FALSE(ui.Visible("ConnectionPopup/Shield"));
  // With the popup closed the button beneath can be clicked again, and that click must not run the
  // callback a second time.
  ui.Click("Login");
  EXPECT_EQ(disconnects, 1);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
