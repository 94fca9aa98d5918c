#pragma once
#include <string>
#include <string_view>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class ToastPopupModule;

// Small pieces the account screens share: the one toast, translated texts and the switch that
// makes a whole panel non-interactive while its request is out.
namespace account_ui {

// Seconds of the notices the account screens show.
constexpr float kErrorSeconds = 5;
constexpr float kCheckSeconds = 5;
constexpr float kShortSeconds = 3;
constexpr float kUntilReplaced = 0;

ToastPopupModule* Toast(engine::Engine& engine);
void ShowInfo(engine::Engine& engine, std::string_view text, float seconds);
void ShowSuccess(engine::Engine& engine, std::string_view text, float seconds);
void ShowError(engine::Engine& engine, std::string_view text, float seconds);
void HideToast(engine::Engine& engine);

// A refused request's notice: the backend's message, or where no answer came (no connection,
// an error page) the translation of "backend_unavailable_message": the local diagnostic names
// the backend's address and is for the log only.
void ShowBackendError(engine::Engine& engine, const std::string& message, bool localFailure);

// The translation of the key (the key itself without a language module).
std::string Text(engine::Engine& engine, std::string_view key);
// A progress notice's text: the translation followed by "...".
std::string Progress(engine::Engine& engine, std::string_view key);

// A sign-in button's caption: "welcome_back_player" with the last character's name while that
// route has a remembered sign-in and a character was connected, else the route's own key.
std::string SignInCaption(engine::Engine& engine, bool remembered, std::string_view ownKey);

// Every control under the object stops (or starts again) taking input.
void DisableSelectables(engine::GameObject& root);
void EnableSelectables(engine::GameObject& root);
bool SelectablesEnabled(const engine::GameObject& root);

}  // namespace account_ui
}  // namespace game
