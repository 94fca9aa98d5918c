/*
 * Finds the texts on its object, registers with the LanguageModule as a label and writes the
 * translation of the key into them. Awake picks the targets and tries to register; Start launches
 * a routine that waits for the language pack, registers if that has not happened yet and calls
 * LoadText. LoadText can be repeated, since it works out text and font anew from the key and the
 * options.
 */
#include "game/client/TranslationModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/text/Utf8Case.h"
#include "game/client/ClientSide.h"
#include "game/client/TranslatableText.h"
#include "game/core/GameUtilities.h"

namespace game {

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool BlankOnly(std::string_view text) {
  for (char c : text) {
    if (!IsSpace(c)) return false;
  }
  return true;
}

}  // namespace

void TranslationModule::Awake() {
  onServer_ = OnDedicatedServer(*this);
  if (onServer_) return;
  for (TranslatableText* text : gameObject().GetComponents<TranslatableText>()) {
    auto& slot =
        text->TextSpace() == TranslatableText::Space::Interface ? interfaceText_ : worldText_;
    // Only the first text of each space is filled; further ones on the object are left alone.
    if (!slot) slot = text;
  }
  Register();
}

void TranslationModule::Start() {
  if (onServer_ || OnDedicatedServer(*this)) {
    SetEnabled(false);
    return;
  }
  StartRoutine(TranslateWhenReady());
}

void TranslationModule::OnDestroy() {
  // Only while the module it registered with is still the engine's.
  if (registeredWith_ && engine().FindSingleton<LanguageModule>() == registeredWith_) {
    registeredWith_->UnregisterLabel(*this);
  }
  registeredWith_ = nullptr;
}

void TranslationModule::Register() {
  auto* language = engine().FindSingleton<LanguageModule>();
  // Runs in Awake and again once the pack is ready, because the module may not exist yet at Awake.
  // The comparison keeps this label from registering twice with the same module.
  if (!language || language == registeredWith_) return;
  language->RegisterLabel(*this);
  registeredWith_ = language;
}

engine::Routine TranslationModule::TranslateWhenReady() {
  auto ready = [this] {
    auto* language = engine().FindSingleton<LanguageModule>();
    return language && language->IsReady();
  };
  if (!ready()) co_await engine::WaitUntil(ready);
  Register();
  LoadText();
}

void TranslationModule::LoadText() {
  auto* language = engine().FindSingleton<LanguageModule>();
  if (onServer_ || !language) return;
  const std::string text = FormatText(language->GetText(key));
  const int32_t fontSize = DetectRightFontSize();
  for (TranslatableText* target : {interfaceText_, worldText_}) {
    if (!target) continue;
    if (!keepOriginalFont) target->SetDefaultFontAsset(fontSize);
    target->SetText(text);
  }
  translated_ = true;
}

// Lower case wins when several options are set. A blank text skips the first-word option but can
// still reach the all-words one.
std::string TranslationModule::FormatText(std::string_view text) const {
  if (lowerCase) return engine::text::ToLower(text);
  if (upperCase) return engine::text::ToUpper(text);
  if (capitalizeFirstChar && !BlankOnly(text)) return GameUtilities::CapitalizeFirstWord(text);
  if (capitalizeAll && !text.empty()) return GameUtilities::CapitalizeAll(text);
  return std::string(text);
}

// Rounds up to a class: 41 gives 50, 40 stays 40 and 211 gives nullopt.
std::optional<int32_t> TranslationModule::FontSizeClassFor(float size) {
  for (int32_t sizeClass : FontSizeClasses) {
    if (size <= static_cast<float>(sizeClass)) return sizeClass;
  }
  return std::nullopt;
}

// One class serves both targets: if the interface text has size 300, which fits no class, a world
// text of 60 decides and both get 64.
int32_t TranslationModule::DetectRightFontSize() const {
  for (TranslatableText* target : {interfaceText_, worldText_}) {
    if (!target) continue;
    if (auto sizeClass = FontSizeClassFor(target->FontSize())) return *sizeClass;
  }
  return FallbackFontSize;
}

}  // namespace game
