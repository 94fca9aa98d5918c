#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/font/TextLayout.h"
#include "engine/render/CachedText.h"
#include "engine/render/Renderer.h"

namespace engine::render {

// Text in the world (damage numbers, names over heads): it follows its object, sorts with the
// sprites by layer, order and height, and is sized in world units through the settings' scale
// (world units per text pixel). The layout is kept until the text or the settings change.
class TextRenderer final : public Renderer {
 public:
  static constexpr float kDefaultScale = 1.0f / 32;  // a text pixel per pixel of a 32 px tile

  std::string Text;  // rich text unless the settings say otherwise
  font::TextSettings Settings{.scale = kDefaultScale};
  // The point of the text's box placed on the object: (0, 0) its lower-left corner, (1, 1) its
  // upper-right. The box is the settings' width and height where set, else the text's size.
  Vector2 Pivot{0.5f, 0.5f};
  float Alpha = 1;  // fades the text over the colours of its tags

  // Empty before the renderer has been drawn or laid out in a world with fonts.
  const font::TextLayout& Layout();
  int layoutCount() const { return cache_.layoutCount(); }
  // The box in world units, placed by the pivot.
  Rect WorldBox();

  void Draw(const CameraView& view) override;

 private:
  CachedText cache_;
  font::TextLayout empty_;
};

}  // namespace engine::render
