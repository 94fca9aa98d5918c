#pragma once
#include <cstdint>
#include <string_view>

namespace game {

// A text on an object that a TranslationModule beside it fills: an interface label or a text
// drawn in the world. The widgets implement it.
class TranslatableText {
 public:
  enum class Space { Interface, World };

  virtual Space TextSpace() const = 0;
  virtual float FontSize() const = 0;
  virtual void SetText(std::string_view text) = 0;
  // The language's default font asset of that size class (32, 40, 50, 54, 64, 72, 120, 210).
  virtual void SetDefaultFontAsset(int32_t sizeClass) = 0;

 protected:
  ~TranslatableText() = default;
};

}  // namespace game
