/*
 * Draws one texture, or a plain colour, as a single quad over the node's rectangle. Each texture
 * setter drops the other kind of source, so at most one is held, and marks the vertices dirty so
 * that the mesh is filled again.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Texture.h"
#include "engine/ui/PixelTexture.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void RawImage::SetTexture(std::shared_ptr<render::Texture> texture) {
  texture_ = std::move(texture);
  pixels_.reset();
  SetVerticesDirty();
}

void RawImage::SetPixelTexture(std::shared_ptr<PixelTexture> texture) {
  pixels_ = std::move(texture);
  texture_.reset();
  SetVerticesDirty();
}

void RawImage::SetUvRect(Rect rect) {
  uvRect_ = rect;
  SetVerticesDirty();
}

void RawImage::Populate(Mesh& mesh) {
  // A fully transparent image adds neither a batch nor a quad.
  if (color_.a <= 0) return;
  const Rect r = rectTransform().rect();
  float width = 1, height = 1;
  if (texture_) {
    width = static_cast<float>(texture_->width());
    height = static_cast<float>(texture_->height());
    mesh.Use(texture_.get());
  } else if (pixels_) {
    width = static_cast<float>(pixels_->width());
    height = static_cast<float>(pixels_->height());
    mesh.Use(nullptr, nullptr, pixels_.get());
  } else {
    mesh.Use(nullptr);
  }
  // Shares counted up from the bottom; texture rows count down from the top.
  const Vector2 uv0{uvRect_.x * width, (1 - uvRect_.y) * height};
  // For a 200 by 100 texture and a uvRect of 0, 0, 0.5, 0.5, uv0 is (0, 100) and uv1 is (100, 50).
  const Vector2 uv1{(uvRect_.x + uvRect_.width) * width, (1 - uvRect_.y - uvRect_.height) * height};
  mesh.AddQuad({r.x, r.y}, {r.x + r.width, r.y + r.height}, uv0, uv1, color_);
}

}  // namespace engine::ui
