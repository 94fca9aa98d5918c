#pragma once
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine::render {
class Texture;
}

namespace engine::ui {

class PixelTexture;

// A whole texture (or a part of it, uvRect in shares from its lower-left corner) stretched over
// the node's rectangle: a texture made at run time, or a camera's render texture (the minimap).
class RawImage final : public Graphic {
 public:
  const std::shared_ptr<render::Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<render::Texture> texture);
  const std::shared_ptr<PixelTexture>& pixelTexture() const { return pixels_; }
  void SetPixelTexture(std::shared_ptr<PixelTexture> texture);
  Rect uvRect() const { return uvRect_; }
  void SetUvRect(Rect rect);

 protected:
  void Populate(Mesh& mesh) override;

 private:
  std::shared_ptr<render::Texture> texture_;
  std::shared_ptr<PixelTexture> pixels_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine::ui
