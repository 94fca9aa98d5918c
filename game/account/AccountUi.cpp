/*
 * Gives the account screens one place for notices, translated texts and locking a screen's
 * controls. The notice functions all go through Toast to find the popup, and the text functions
 * look up the LanguageModule on each call. Nothing is cached, so a change of layout or language
 * counts from the next call.
 */
#include "game/account/AccountUi.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/client/GlobalPlayerPrefs.h"
#include "game/core/LanguageModule.h"
#include "game/hud/ToastPopupModule.h"

namespace game::account_ui {

// With no popup active it falls back to the first one found. Null means there is none at all, and
// the callers then drop the notice silently.
ToastPopupModule* Toast(engine::Engine& engine) {
  // The layout in use has the shown one; another layout's stays asleep.
  const auto toasts = engine.FindObjectsOfType<ToastPopupModule>(true);
  for (ToastPopupModule* toast : toasts)
    if (toast->gameObject().activeInHierarchy()) return toast;
  return toasts.empty() ? nullptr : toasts.front();
}

void ShowInfo(engine::Engine& engine, std::string_view text, float seconds) {
  if (auto* toast = Toast(engine)) toast->ShowInfoPopup(text, seconds);
}
void ShowSuccess(engine::Engine& engine, std::string_view text, float seconds) {
  if (auto* toast = Toast(engine)) toast->ShowSuccessPopup(text, seconds);
}
void ShowError(engine::Engine& engine, std::string_view text, float seconds) {
  if (auto* toast = Toast(engine)) toast->ShowErrorPopup(text, seconds);
}
void HideToast(engine::Engine& engine) {
  if (auto* toast = Toast(engine)) toast->HidePopup();
}

// A local failure has no wording from the backend, so a translated text stands in; otherwise the
// backend's message is shown as it came.
void ShowBackendError(engine::Engine& engine, const std::string& message, bool localFailure) {
  ShowError(engine, localFailure ? Text(engine, "backend_unavailable_message") : message,
            kErrorSeconds);
}

// Without a LanguageModule the key itself is returned, so Progress would show
// "loading_game_resources...".
std::string Text(engine::Engine& engine, std::string_view key) {
  auto* language = engine.FindObjectOfType<LanguageModule>(true);
  return language ? language->GetText(key) : std::string(key);
}

std::string Progress(engine::Engine& engine, std::string_view key) {
  return Text(engine, key) + "...";
}

std::string SignInCaption(engine::Engine& engine, bool remembered, std::string_view ownKey) {
  auto* prefs = engine.FindSingleton<GlobalPlayerPrefs>();
  const std::string last = prefs ? prefs->LastPlayerConnected() : std::string();
  auto* language = engine.FindObjectOfType<LanguageModule>(true);
  // The greeting needs a remembered sign-in, a stored name and a language module; if one is
  // missing, the button keeps its own caption.
  if (!remembered || last.empty() || !language) return Text(engine, ownKey);
  return language->FormatText(language->GetText("welcome_back_player"), {last});
}

namespace {

// Adds the group on first use and reuses it afterwards, so repeated calls don't pile up
// components.
engine::ui::CanvasGroup& GroupOf(engine::GameObject& root) {
  auto* group = root.GetComponent<engine::ui::CanvasGroup>();
  return group ? *group : root.AddComponent<engine::ui::CanvasGroup>();
}

}  // namespace

void DisableSelectables(engine::GameObject& root) { GroupOf(root).interactable = false; }
void EnableSelectables(engine::GameObject& root) { GroupOf(root).interactable = true; }
bool SelectablesEnabled(const engine::GameObject& root) {
  auto* group = root.GetComponent<engine::ui::CanvasGroup>();
  // An object that was never locked has no group and counts as enabled; asking does not add one.
  return !group || group->interactable;
}

}  // namespace game::account_ui
