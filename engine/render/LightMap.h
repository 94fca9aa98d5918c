#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;

namespace engine::render {

class Light2D;
class Texture;
struct CameraView;

// The light falling on one camera's view, drawn without shaders: a texture cleared to the
// ambient colour, each point light added over it as a soft disc (additive blending), then laid
// over the drawn world by multiplying (modulate blending).
class LightMap {
 public:
  // Smooth stretching costs the software renderer a third of a full-HD frame; it keeps to
  // nearest sampling, where the soft discs hide the blocks.
  LightMap(SDL_Renderer* renderer, bool smooth);
  ~LightMap();

  void SetDivisor(int divisor) { divisor_ = divisor > 0 ? divisor : 1; }
  // Into the renderer's current target and viewport, which it leaves as it found them.
  void Apply(const CameraView& view, const Color& ambient, const std::vector<Light2D*>& lights);

 private:
  static constexpr int kFalloffLevels = 32;
  const std::shared_ptr<Texture>& Falloff(float innerShare);

  SDL_Renderer* renderer_;
  bool smooth_;
  int divisor_ = 2;
  std::shared_ptr<Texture> target_;
  std::array<std::shared_ptr<Texture>, kFalloffLevels + 1> falloffs_;
};

}  // namespace engine::render
