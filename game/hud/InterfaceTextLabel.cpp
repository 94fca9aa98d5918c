/*
 * Passes translated text and font choices to the Text on the same object. Without a Text the
 * setters do nothing and FontSize gives 0.
 */
#include "game/hud/InterfaceTextLabel.h"

#include "engine/ui/FontAsset.h"
#include "engine/ui/Text.h"

namespace game {

float InterfaceTextLabel::FontSize() const {
  const auto* text = GetComponent<engine::ui::Text>();
  return text ? static_cast<float>(text->fontSize()) : 0;
}

void InterfaceTextLabel::SetText(std::string_view value) {
  if (auto* text = GetComponent<engine::ui::Text>()) text->SetText(value);
}

void InterfaceTextLabel::SetDefaultFontAsset(int32_t sizeClass) {
  auto* text = GetComponent<engine::ui::Text>();
  if (!text) return;
  // The position of the exact match selects the font asset; a size class not in the table leaves
  // the font unchanged.
  for (size_t i = 0; i < engine::ui::kFontAssetSizes.size(); ++i) {
    if (engine::ui::kFontAssetSizes[i] == sizeClass) {
      text->SetFont(engine::ui::DefaultFontAsset(static_cast<int>(i)));
      return;
    }
  }
}

}  // namespace game
