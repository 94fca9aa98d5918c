#pragma once
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::physics {

struct ConvexDecomposition {
  std::vector<std::vector<Vector2>> pieces;  // counter-clockwise, 3 to maxCorners corners each
  std::string error;                         // empty when the whole polygon was covered
};

// Splits a simple polygon (either winding, convex or not) into convex pieces: ear clipping, then
// merging neighbouring triangles while the result stays convex and small enough. Repeated and
// collinear corners are dropped. A polygon with crossing edges keeps the pieces found before
// clipping got stuck, and says so in `error`.
ConvexDecomposition DecomposeConvex(std::span<const Vector2> polygon, int maxCorners = 8);

}  // namespace engine::physics
