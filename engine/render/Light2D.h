#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::render {

class RenderWorld;

enum class LightType : int32_t { Global = 0, Point = 1 };

// A 2D light. The global light's colour times its intensity is the ambient light of the whole
// world; a point light adds its colour around its object, fully within the inner radius and
// fading to nothing at the outer one. A world with no light at all is drawn unlit.
class Light2D final : public Component {
 public:
  LightType Type = LightType::Point;
  engine::Color Color{1, 1, 1, 1};
  float Intensity = 1;
  float InnerRadius = 0;  // world units
  float OuterRadius = 1;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderWorld;
  RenderWorld* world_ = nullptr;
};

}  // namespace engine::render
