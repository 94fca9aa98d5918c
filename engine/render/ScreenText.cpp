/*
 * Measures and draws interface text from one cached layout.
 */
#include "engine/render/ScreenText.h"

#include "engine/render/TextPainter.h"

namespace engine::render {

const font::TextLayout& ScreenText::Layout() {
  return cache_.Get(painter_.layouter(), Text, Settings);
}

Vector2 ScreenText::Size() {
  const font::TextLayout& layout = Layout();
  // The layout is in text pixels: 120 by 20 at scale 2 measures 240 by 40.
  return {layout.width * Settings.scale, layout.height * Settings.scale};
}

void ScreenText::Draw(Vector2 topLeft) {
  if (Text.empty()) return;
  painter_.Draw(Layout(), topLeft, Settings.scale, Alpha);
}

}  // namespace engine::render
