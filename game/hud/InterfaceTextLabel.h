#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "game/client/TranslatableText.h"

namespace game {

// Lets a TranslationModule fill the interface text on its object. Added before the module,
// which finds it as it wakes.
class InterfaceTextLabel final : public engine::Component, public TranslatableText {
 public:
  Space TextSpace() const override { return Space::Interface; }
  float FontSize() const override;
  void SetText(std::string_view text) override;
  void SetDefaultFontAsset(int32_t sizeClass) override;
};

}  // namespace game
