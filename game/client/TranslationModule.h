#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/LanguageModule.h"

namespace game {

class TranslatableText;

// Beside a fixed text of the interface (a caption, a title) or of the world: shows the
// translation of its key in the letter case the designer chose, with the language's default
// font for the text's size unless told to keep its own. Translates once the language pack is
// ready and again on every UpdateTextAndLabels. Does nothing on a dedicated server.
class TranslationModule final : public engine::Component, public TranslatedLabel {
 public:
  // The sizes of the default font assets, smallest first; texts larger than the last get
  // FallbackFontSize.
  static constexpr int32_t FontSizeClasses[] = {32, 40, 50, 54, 64, 72, 120, 210};
  static constexpr int32_t FallbackFontSize = 40;

  std::string key;  // "sign_in_with_email"
  bool upperCase = false;
  bool lowerCase = false;
  bool capitalizeAll = false;        // each word longer than two letters, and the first
  bool capitalizeFirstChar = false;  // the first word, the rest lowered
  bool keepOriginalFont = false;

  void LoadText() override;
  // The case options, first that applies: lower, upper, first word, all words.
  std::string FormatText(std::string_view text) const;
  // The size class of the default font asset for the text's size: the interface text's, else
  // (or when that is larger than every class) the world text's; FallbackFontSize without either.
  int32_t DetectRightFontSize() const;
  // The smallest class that holds the size; nullopt above the largest.
  static std::optional<int32_t> FontSizeClassFor(float size);

  bool translated() const { return translated_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine TranslateWhenReady();
  void Register();

  TranslatableText* interfaceText_ = nullptr;
  TranslatableText* worldText_ = nullptr;
  LanguageModule* registeredWith_ = nullptr;
  bool onServer_ = false;
  bool translated_ = false;
};

}  // namespace game
