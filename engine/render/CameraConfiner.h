#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

// The shape a follow camera's view must stay inside: a box or a polygon (any simple polygon,
// counter-clockwise or not). For a polygon the centres where the view fits are sampled once per
// view size and kept; Invalidate drops them after the points change.
class CameraConfiner {
 public:
  CameraConfiner() = default;
  static CameraConfiner Box(Rect box);
  static CameraConfiner Polygon(std::vector<Vector2> points);

  bool empty() const { return points_.empty(); }
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);
  void Invalidate();

  // The centre nearest `desired` at which a view of these half extents lies inside the shape:
  // `desired` itself when it fits. A view larger than the shape sits at the shape's centre along
  // the axes where it does not fit.
  Vector2 Confine(Vector2 desired, Vector2 halfExtents);
  bool Fits(Vector2 center, Vector2 halfExtents) const;

 private:
  bool Inside(Vector2 point) const;
  void Sample(Vector2 halfExtents);

  std::vector<Vector2> points_;
  bool box_ = false;
  Rect bounds_;
  // Centres where the view fits, on a grid over the bounds, for the half extents they were made
  // for.
  std::vector<Vector2> fitting_;
  Vector2 sampledFor_{-1, -1};
};

}  // namespace engine::render
