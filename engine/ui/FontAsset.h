#pragma once
#include <array>
#include <string>

namespace engine::ui {

// A face at the size its glyphs are designed for; texts name one. The interface keeps eight,
// one per design size; a text draws at its own font size whatever asset it uses.
struct FontAsset {
  std::string name = "DejaVuSans";
  int designSize = 40;
  bool bold = false;
  bool operator==(const FontAsset&) const = default;
};

inline constexpr std::array<int, 8> kFontAssetSizes = {32, 40, 50, 54, 64, 72, 120, 210};

// The default asset of each design size, by index into kFontAssetSizes.
inline FontAsset DefaultFontAsset(int index) {
  const int i = index < 0 ? 0 : (index > 7 ? 7 : index);
  return FontAsset{"DejaVuSans" + std::to_string(kFontAssetSizes[i]), kFontAssetSizes[i], false};
}

}  // namespace engine::ui
