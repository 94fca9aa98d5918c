/*
 * Turns a sprite, its object's transform and the camera's view into one SDL copy. Draw first
 * rejects what cannot be seen, then works out the mirrored pivot and pixel rectangle, and takes
 * the plain copy when there is no rotation or flip.
 */
#include "engine/render/SpriteRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/CameraView.h"
#include "engine/render/ColorBytes.h"
#include "engine/render/Texture.h"

namespace engine::render {

void SpriteRenderer::Draw(const CameraView& view) {
  if (!Sprite.texture || Sprite.rect.width <= 0 || Sprite.rect.height <= 0) return;
  if (Color.a <= 0) return;
  const Transform& t = transform();
  const Vector3 scale = t.lossyScale();
  const Vector2 size = Sprite.WorldSize();
  const float width = size.x * std::fabs(scale.x);
  const float height = size.y * std::fabs(scale.y);
  const Vector2 position = t.position();
  // Rotation turns about the pivot: a circle around it through the far corner covers it.
  const float reach = std::sqrt(width * width + height * height);
  // A sprite 3 by 4 units has a reach of 5, so a 10 by 10 square around the object is tested
  // whatever the angle.
  if (!view.Overlaps({position.x - reach, position.y - reach, reach * 2, reach * 2})) return;

  // The sizes above dropped the scale's sign, so it returns here as mirroring. A flip flag and a
  // negative scale cancel out.
  const bool flipX = FlipX != (scale.x < 0);
  const bool flipY = FlipY != (scale.y < 0);
  // The pivot stays under the object when the picture is mirrored.
  const float pivotX = flipX ? 1 - Sprite.pivot.x : Sprite.pivot.x;
  const float pivotY = flipY ? 1 - Sprite.pivot.y : Sprite.pivot.y;
  const float w = width * view.pixelsPerUnit;
  const float h = height * view.pixelsPerUnit;
  const Vector2 at = view.ToPixel(position);
  // The pivot counts from the bottom and SDL from the top, hence 1 - pivotY: with pivot y 0 and h
  // 40 the top edge lies 40 pixels above the object.
  const SDL_FRect dst{at.x - pivotX * w, at.y - (1 - pivotY) * h, w, h};
  const SDL_Rect src{Sprite.rect.x, Sprite.rect.y, Sprite.rect.width, Sprite.rect.height};

  SDL_Texture* texture = Sprite.texture->sdl();
  const ColorBytes tint = ToBytes(Color);
  // These settings stay on the texture, which other sprites may share, so each draw sets them
  // again, even for plain white.
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  const float angle = -t.rotation();  // the world turns anticlockwise, the screen clockwise
  int flip = SDL_FLIP_NONE;
  if (flipX) flip |= SDL_FLIP_HORIZONTAL;
  if (flipY) flip |= SDL_FLIP_VERTICAL;
  if (angle == 0 && flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(view.renderer, texture, &src, &dst);
  } else {
    // SDL takes the rotation centre relative to the corner of dst, not the target.
    const SDL_FPoint center{pivotX * w, (1 - pivotY) * h};
    SDL_RenderCopyExF(view.renderer, texture, &src, &dst, angle, &center,
                      static_cast<SDL_RendererFlip>(flip));
  }
}

}  // namespace engine::render
