/*
 * Stands in for the notices of a client and records them for a test to read: toasts and sounds
 * pile up in order, while the message box holds only the one now open. Click plays the part of the
 * user.
 */
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/IPlayerNotices.h"

namespace testing_support {

// What one client showed and played; its buttons click like the real box's.
struct FakePlayerNotices final : game::IPlayerNotices {
  struct Toast {
    std::string kind;
    std::string text;
    float seconds = 0;
  };
  struct Box {
    std::string text, positiveLabel, negativeLabel;
    std::function<void()> positiveAction, negativeAction;
  };

  std::vector<Toast> toasts;
  std::vector<std::string> sounds;
  // Empty while no box is open. Showing another box replaces the current one together with its
  // actions.
  std::optional<Box> box;

  void ShowInfoToast(std::string_view text, float seconds) override {
    // The text is copied because a string_view may not outlive the call.
    toasts.push_back({"info", std::string(text), seconds});
  }
  void ShowSuccessToast(std::string_view text, float seconds) override {
    toasts.push_back({"success", std::string(text), seconds});
  }
  void ShowErrorToast(std::string_view text, float seconds) override {
    toasts.push_back({"error", std::string(text), seconds});
  }
  void ShowMessageBox(std::string_view text, std::string_view positiveLabel,
                      std::string_view negativeLabel, std::function<void()> positiveAction,
                      std::function<void()> negativeAction) override {
    box = Box{std::string(text), std::string(positiveLabel), std::string(negativeLabel),
              std::move(positiveAction), std::move(negativeAction)};
  }
  void CloseMessageBox() override { box.reset(); }
  void PlaySound(std::string_view clip) override { sounds.emplace_back(clip); }

  // A button without an action closes the box.
  void Click(bool positive) {
    // A box must be open. The action is copied first because it may close or replace the box,
    // which would destroy the stored function while it runs. After an action the box stays open
    // unless the action closed it.
    std::function<void()> action = positive ? box->positiveAction : box->negativeAction;
    if (action)
      action();
    else
      box.reset();
  }
};

}  // namespace testing_support
