/*
 * Places a cached text layout in the world. WorldBox sizes and positions the box, and Draw culls
 * by it and passes its top-left corner in pixels to the shared TextPainter.
 */
#include "engine/render/TextRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/CameraView.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TextPainter.h"

namespace engine::render {

const font::TextLayout& TextRenderer::Layout() {
  RenderWorld* world = this->world();
  if (!world) return empty_;
  return cache_.Get(world->text().layouter(), Text, Settings);
}

Rect TextRenderer::WorldBox() {
  const font::TextLayout& layout = Layout();
  // A width that is set wins over the measured one: 64 text pixels at scale 1/32 make a box 2
  // units wide.
  const float width = (Settings.width > 0 ? Settings.width : layout.width) * Settings.scale;
  const float height = (Settings.height > 0 ? Settings.height : layout.height) * Settings.scale;
  const Vector2 at = transform().position();
  return {at.x - Pivot.x * width, at.y - Pivot.y * height, width, height};
}

void TextRenderer::Draw(const CameraView& view) {
  if (Text.empty() || !(Alpha > 0) || !(Settings.scale > 0)) return;
  const Rect box = WorldBox();
  if (!view.Overlaps(box)) return;
  // The layout's y points down from the box's top.
  const Vector2 topLeft = view.ToPixel({box.x, box.y + box.height});
  // Needs world() to be set, as it is while a RenderWorld draws its list. A scale of 1/32 at 64
  // pixels per unit gives 2 output pixels per text pixel.
  world()->text().Draw(Layout(), topLeft, Settings.scale * view.pixelsPerUnit, Alpha);
}

}  // namespace engine::render
