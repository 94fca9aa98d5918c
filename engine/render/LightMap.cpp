/*
 * Lights a view that is already drawn. Apply fills a reduced target texture with the ambient
 * colour, adds a tinted disc for each point light in view, and stretches the result over the view,
 * multiplying what is there. It must therefore run after the world is drawn. The discs come from
 * Falloff, which makes them on first use and shares them between lights of similar inner share,
 * whatever their radius.
 */
#include "engine/render/LightMap.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/CameraView.h"
#include "engine/render/ColorBytes.h"
#include "engine/render/Image.h"
#include "engine/render/Light2D.h"
#include "engine/render/Texture.h"

namespace engine::render {

namespace {

constexpr int kFalloffSize = 64;

// White, its alpha the light's strength: 1 inside the inner share of the radius, easing to 0 at
// the edge.
Image FalloffImage(float innerShare) {
  Image image{kFalloffSize, kFalloffSize, {}};
  image.pixels.resize(kFalloffSize * kFalloffSize);
  const float half = kFalloffSize * 0.5f;
  for (int y = 0; y < kFalloffSize; ++y)
    for (int x = 0; x < kFalloffSize; ++x) {
      // Half a pixel is added to measure from pixel centres, which keeps the disc symmetric: x = 0
      // gives -63/64 and x = 63 gives 63/64.
      const float dx = (static_cast<float>(x) + 0.5f - half) / half;
      const float dy = (static_cast<float>(y) + 0.5f - half) / half;
      const float d = std::sqrt(dx * dx + dy * dy);
      float strength = 0;
      if (d <= innerShare) {
        strength = 1;
      } else if (d < 1) {
        // innerShare < d < 1 here, so the divisor is above zero. With an inner share of 0.5, d =
        // 0.75 gives t = 0.5 and a strength of 0.25 * 2 = 0.5.
        const float t = 1 - (d - innerShare) / (1 - innerShare);
        strength = t * t * (3 - 2 * t);
      }
      image.pixels[static_cast<size_t>(y) * kFalloffSize + x] =
          (static_cast<uint32_t>(ToByte(strength)) << 24) | 0x00ffffffu;
    }
  return image;
}

}  // namespace

LightMap::LightMap(SDL_Renderer* renderer, bool smooth) : renderer_(renderer), smooth_(smooth) {}

LightMap::~LightMap() = default;

const std::shared_ptr<Texture>& LightMap::Falloff(float innerShare) {
  // A share of 0.5 gives level 16. A share of 1 is held at level 31, so even that disc keeps a
  // thin soft rim.
  const int level =
      std::clamp(static_cast<int>(std::lround(innerShare * kFalloffLevels)), 0, kFalloffLevels - 1);
  auto& texture = falloffs_[level];
  if (!texture) {
    texture =
        Texture::FromImage(renderer_, FalloffImage(static_cast<float>(level) / kFalloffLevels));
    // On failure the slot stays null, and the next call tries again.
    if (texture) {
      texture->SetSmooth(true);
      SDL_SetTextureBlendMode(texture->sdl(), SDL_BLENDMODE_ADD);
    }
  }
  return texture;
}

void LightMap::Apply(const CameraView& view, const Color& ambient,
                     const std::vector<Light2D*>& lights) {
  // Rounds up: 1921 pixels with divisor 2 give 961. At least 1, so an empty view still gets a
  // valid texture size.
  const int width = std::max(1, (view.width + divisor_ - 1) / divisor_);
  const int height = std::max(1, (view.height + divisor_ - 1) / divisor_);
  if (!target_ || target_->width() != width || target_->height() != height) {
    target_ = Texture::CreateTarget(renderer_, width, height);
    if (!target_) return;
    target_->SetSmooth(smooth_);
    SDL_SetTextureBlendMode(target_->sdl(), SDL_BLENDMODE_MOD);
  }
  SDL_Texture* previousTarget = SDL_GetRenderTarget(renderer_);
  SDL_Rect previousViewport;
  SDL_RenderGetViewport(renderer_, &previousViewport);

  SDL_SetRenderTarget(renderer_, target_->sdl());
  SDL_RenderSetViewport(renderer_, nullptr);
  const ColorBytes base = ToBytes(ambient);
  SDL_SetRenderDrawColor(renderer_, base.r, base.g, base.b, 255);
  SDL_RenderClear(renderer_);

  // Light map pixels per view pixel.
  const float scaleX = static_cast<float>(width) / static_cast<float>(view.width);
  const float scaleY = static_cast<float>(height) / static_cast<float>(view.height);
  for (Light2D* light : lights) {
    if (light->Type != LightType::Point || light->OuterRadius <= 0 || light->Intensity <= 0)
      continue;
    const Vector2 at = light->transform().position();
    const float r = light->OuterRadius;
    if (!view.Overlaps({at.x - r, at.y - r, r * 2, r * 2})) continue;
    const auto& falloff = Falloff(std::clamp(light->InnerRadius / r, 0.0f, 1.0f));
    if (!falloff) continue;
    // ToBytes cuts bright products at full: intensity 2 turns 0.6 into 255 and 0.3 into 153.
    const ColorBytes tint =
        ToBytes({light->Color.r * light->Intensity, light->Color.g * light->Intensity,
                 light->Color.b * light->Intensity, 1});
    // Lights share these textures, so both the colour and the alpha must be set anew before each
    // copy.
    SDL_SetTextureColorMod(falloff->sdl(), tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(falloff->sdl(), ToByte(light->Color.a));
    const Vector2 centre = view.ToPixel(at);
    const float radius = r * view.pixelsPerUnit;
    const SDL_FRect dst{(centre.x - radius) * scaleX, (centre.y - radius) * scaleY,
                        radius * 2 * scaleX, radius * 2 * scaleY};
    SDL_RenderCopyF(renderer_, falloff->sdl(), nullptr, &dst);
  }

  SDL_SetRenderTarget(renderer_, previousTarget);
  // Restored after the target, because switching targets changes the viewport too.
  SDL_RenderSetViewport(renderer_, &previousViewport);
  const SDL_Rect all{0, 0, view.width, view.height};
  SDL_RenderCopy(renderer_, target_->sdl(), nullptr, &all);
}

}  // namespace engine::render
