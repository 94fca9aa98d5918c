#pragma once
#include <cmath>

#include "engine/core/Math.h"

namespace engine::ui {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty. Rectangles of the interface carry
// one from their own space to their canvas, and canvases one to the output.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  constexpr Vector2 Apply(Vector2 p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
  }
  constexpr Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // Identity-like for a map that flattens everything (a zero scale): nothing maps back.
  bool Invert(Affine2& out) const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1 / det;
    out = {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    return true;
  }
  // Translate, then rotate (degrees, anticlockwise), then scale: how a child sits in its parent.
  static Affine2 Place(Vector2 at, float degrees, Vector2 scale) {
    if (degrees == 0) return {scale.x, 0, 0, scale.y, at.x, at.y};
    const float r = degrees * math::kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, at.x, at.y};
  }
  constexpr bool operator==(const Affine2&) const = default;
};

}  // namespace engine::ui
