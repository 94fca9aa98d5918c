/*
 * Finds a centre near the wanted one at which the whole view stays inside the shape. A box needs
 * only a clamp on each axis. For a polygon, Confine asks Fits first, then starts from the nearest
 * of the fitting centres that Sample found on a grid and moves back towards the wanted centre by
 * bisection. The samples serve one view size at a time and are dropped when the points change.
 * With fewer than three points nothing is confined.
 */
#include "engine/render/CameraConfiner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::render {

namespace {

// The grid has 97 x 97 = 9409 centres, each tested with Fits, which is why the result is kept.
constexpr int kSamplesPerSide = 96;
// Each step halves the span, so 14 leave 1/16384 of the way as the error.
constexpr int kSearchSteps = 14;

Rect BoundsOf(const std::vector<Vector2>& points) {
  if (points.empty()) return {};
  float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
  for (Vector2 p : points) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Whether the segment passes through the open box (Liang-Barsky clipping).
bool SegmentCrossesBox(Vector2 a, Vector2 b, float x0, float y0, float x1, float y1) {
  // t0 to t1 is the part of the segment, from 0 at a to 1 at b, that lies within the axes handled
  // so far.
  float t0 = 0;
  float t1 = 1;
  const float d[2] = {b.x - a.x, b.y - a.y};
  const float lo[2] = {x0 - a.x, y0 - a.y};
  const float hi[2] = {x1 - a.x, y1 - a.y};
  for (int axis = 0; axis < 2; ++axis) {
    if (std::fabs(d[axis]) < 1e-9f) {
      // Nearly parallel to this axis's sides, so dividing is no use: the segment is between them
      // for its whole length or not at all. Lying on a side counts as outside.
      if (lo[axis] >= 0 || hi[axis] <= 0) return false;
      continue;
    }
    float ta = lo[axis] / d[axis];
    float tb = hi[axis] / d[axis];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 >= t1) return false;
  }
  return true;
}

float Clamp1D(float desired, float lo, float hi) {
  // lo exceeds hi when the view is larger than the shape: bounds 0 to 10 with half extent 6 give 6
  // and 4, so the middle, 5, is used. std::clamp needs lo <= hi.
  return lo > hi ? (lo + hi) * 0.5f : std::clamp(desired, lo, hi);
}

}  // namespace

CameraConfiner CameraConfiner::Box(Rect box) {
  CameraConfiner c;
  c.SetPoints({{box.x, box.y},
               {box.x + box.width, box.y},
               {box.x + box.width, box.y + box.height},
               {box.x, box.y + box.height}});
  // Must follow SetPoints, which resets box_ to false.
  c.box_ = true;
  return c;
}

CameraConfiner CameraConfiner::Polygon(std::vector<Vector2> points) {
  CameraConfiner c;
  c.SetPoints(std::move(points));
  return c;
}

void CameraConfiner::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  box_ = false;
  bounds_ = BoundsOf(points_);
  Invalidate();
}

void CameraConfiner::Invalidate() {
  fitting_.clear();
  // Half extents are not negative, so this matches no view and the next search samples again.
  sampledFor_ = {-1, -1};
}

bool CameraConfiner::Inside(Vector2 p) const {
  bool inside = false;
  for (size_t i = 0, j = points_.size() - 1; i < points_.size(); j = i++) {
    const Vector2 a = points_[i];
    const Vector2 b = points_[j];
    // Counts the edges to the right of p; an odd number means inside. The one-sided comparison of
    // y counts a corner shared by two edges once and skips level edges, which would divide by
    // zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

bool CameraConfiner::Fits(Vector2 c, Vector2 half) const {
  if (points_.size() < 3) return true;
  constexpr float kSlack = 1e-4f;  // a view touching an edge still fits
  const float x0 = c.x - half.x + kSlack, x1 = c.x + half.x - kSlack;
  const float y0 = c.y - half.y + kSlack, y1 = c.y + half.y - kSlack;
  if (x0 > x1 || y0 > y1) return false;
  if (box_)
    return x0 >= bounds_.x && y0 >= bounds_.y && x1 <= bounds_.x + bounds_.width &&
           y1 <= bounds_.y + bounds_.height;
  if (!Inside({x0, y0}) || !Inside({x1, y0}) || !Inside({x1, y1}) || !Inside({x0, y1}))
    return false;
  // Four corners inside are not enough for a concave shape, where a notch can cut into the view
  // between them.
  for (size_t i = 0, j = points_.size() - 1; i < points_.size(); j = i++)
    if (SegmentCrossesBox(points_[j], points_[i], x0, y0, x1, y1)) return false;
  return true;
}

void CameraConfiner::Sample(Vector2 half) {
  fitting_.clear();
  // Set even if no centre fits, so a view too large for the shape is not sampled again on each
  // call.
  sampledFor_ = half;
  const float stepX = bounds_.width / kSamplesPerSide;
  const float stepY = bounds_.height / kSamplesPerSide;
  for (int i = 0; i <= kSamplesPerSide; ++i)
    for (int j = 0; j <= kSamplesPerSide; ++j) {
      const Vector2 c{bounds_.x + stepX * static_cast<float>(i),
                      bounds_.y + stepY * static_cast<float>(j)};
      if (Fits(c, half)) fitting_.push_back(c);
    }
}

Vector2 CameraConfiner::Confine(Vector2 desired, Vector2 half) {
  if (points_.size() < 3) return desired;
  if (box_)
    return {Clamp1D(desired.x, bounds_.x + half.x, bounds_.x + bounds_.width - half.x),
            Clamp1D(desired.y, bounds_.y + half.y, bounds_.y + bounds_.height - half.y)};
  if (Fits(desired, half)) return desired;
  if (!(sampledFor_ == half)) Sample(half);
  if (fitting_.empty()) {
    // Too large for the shape: keep it centred on the axes where it cannot fit.
    return {Clamp1D(desired.x, bounds_.x + half.x, bounds_.x + bounds_.width - half.x),
            Clamp1D(desired.y, bounds_.y + half.y, bounds_.y + bounds_.height - half.y)};
  }
  Vector2 best = fitting_[0];
  float bestDistance = std::numeric_limits<float>::max();
  for (Vector2 c : fitting_)
    if (float d = (c - desired).SqrMagnitude(); d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  // From the nearest sample, as far towards the wanted centre as fits, then along each axis: the
  // view slides along the shape's edges instead of stopping on the sample grid.
  auto reach = [&](Vector2 from, Vector2 to) {
    // lo is a share that passed Fits, or 0 for the starting point, so the returned point never
    // comes from a failed test.
    float lo = 0;
    float hi = 1;
    for (int step = 0; step < kSearchSteps; ++step) {
      const float mid = (lo + hi) * 0.5f;
      if (Fits(Vector2::Lerp(from, to, mid), half))
        lo = mid;
      else
        hi = mid;
    }
    return Vector2::Lerp(from, to, lo);
  };
  Vector2 at = reach(best, desired);
  at = reach(at, {desired.x, at.y});
  at = reach(at, {at.x, desired.y});
  return at;
}

}  // namespace engine::render
