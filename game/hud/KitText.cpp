/*
 * Turns keys into text and shields the interface from faults in callers' actions; both translators
 * look the language module up on every call and keep nothing between calls.
 */
#include "game/hud/KitText.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/LanguageModule.h"

namespace game {

std::string Translate(engine::Engine& engine, std::string_view key) {
  auto* language = engine.FindSingleton<LanguageModule>();
  return language ? language->GetText(key) : std::string(key);
}

void RunGuarded(const std::function<void()>& action, std::string_view what) {
  // Calling an empty std::function would throw, so an unset action counts as nothing to do.
  if (!action) return;
  try {
    action();
  } catch (const std::exception& e) {
    engine::Log::Error("{} failed: {}", what, e.what());
  } catch (...) {
    engine::Log::Error("{} failed", what);
  }
}

}  // namespace game

namespace game {

std::string TranslateWithNumber(engine::Engine& engine, std::string_view key, int64_t number) {
  auto* language = engine.FindSingleton<LanguageModule>();
  if (language) return language->FormatText(language->GetText(key), {number});
  std::string text(key);
  // Without a language module only the first {0} is filled in: "Total {0}" with 250 becomes "Total
  // 250".
  if (const auto at = text.find("{0}"); at != std::string::npos) {
    text.replace(at, 3, std::to_string(number));
  }
  return text;
}

}  // namespace game
