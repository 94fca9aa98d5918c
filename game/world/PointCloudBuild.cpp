#include "game/world/PointCloudBuild.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

namespace {
// The coarse circles are this many grid spacings apart.
constexpr float kCoarseSpacings = 40.0f;
// Neighbours in the path search are up to 1.5 spacings apart: a clearance of at least half of
// that keeps every edge between two kept points off the obstacles, however thin a wall is.
constexpr float kEdgeClearance = 0.75f;
}  // namespace

PointCloudBuild::PointCloudBuild(const engine::physics::PhysicsWorld& world, int32_t obstacleMask,
                                 engine::Vector2 center, float area, float spacing, float pointSize)
    : world_(world), mask_(obstacleMask), center_(center), area_(area), spacing_(spacing) {
  if (!(area_ >= 0)) area_ = 0;
  const int32_t maxHalf = (kMaxSide - 1) / 2;
  if (std::ceil(area_ / spacing_) > static_cast<float>(maxHalf)) {
    engine::Log::Warning("Beacon area {} is too wide for spacing {}: cut to {}", area_, spacing_,
                         spacing_ * static_cast<float>(maxHalf));
    area_ = spacing_ * static_cast<float>(maxHalf);
  }
  clearance_ = std::max(pointSize, kEdgeClearance * spacing_);
  side_ = 2 * static_cast<int32_t>(std::ceil(area_ / spacing_)) + 1;
  near_.assign(static_cast<size_t>(side_) * static_cast<size_t>(side_), 0);
  MarkNearObstacles();
}

bool PointCloudBuild::Blocked(engine::Vector2 at, float radius) const {
  engine::Collider2D* hit = world_.OverlapCircle(at, radius, mask_);
  if (!hit) return false;
  if (!hit->isTrigger()) return true;
  // Trigger areas on an obstacle layer block nothing; look past them.
  for (engine::Collider2D* other : world_.OverlapCircleAll(at, radius, mask_))
    if (!other->isTrigger()) return true;
  return false;
}

int32_t PointCloudBuild::Clamp(int32_t index) const { return std::clamp(index, 0, side_ - 1); }

// Every grid point lies within R/sqrt(2) of some coarse centre. A coarse circle of R plus the
// clearance therefore overlaps an obstacle whenever one of the points it stands for would, and
// each such circle marks every cell it touches.
void PointCloudBuild::MarkNearObstacles() {
  const float r = spacing_ * kCoarseSpacings;
  const float reach = r + clearance_;
  const int32_t n = static_cast<int32_t>(std::ceil(area_ / r));
  for (int32_t j = -n; j <= n; ++j)
    for (int32_t k = -n; k <= n; ++k) {
      const engine::Vector2 offset{r * static_cast<float>(j), r * static_cast<float>(k)};
      if (offset.Magnitude() > reach + area_) continue;
      if (!Blocked(center_ + offset, reach)) continue;
      const int32_t c0 =
          Clamp(static_cast<int32_t>(std::floor((offset.x - reach + area_) / spacing_)));
      const int32_t c1 =
          Clamp(static_cast<int32_t>(std::ceil((offset.x + reach + area_) / spacing_)));
      const int32_t r0 =
          Clamp(static_cast<int32_t>(std::floor((offset.y - reach + area_) / spacing_)));
      const int32_t r1 =
          Clamp(static_cast<int32_t>(std::ceil((offset.y + reach + area_) / spacing_)));
      for (int32_t c = c0; c <= c1; ++c)
        std::fill_n(near_.begin() + static_cast<ptrdiff_t>(c) * side_ + r0, r1 - r0 + 1, 1);
    }
}

void PointCloudBuild::BuildColumn(int32_t column) {
  if (column < 0 || column >= side_) return;
  for (int32_t row = 0; row < side_; ++row) {
    const engine::Vector2 p{spacing_ * static_cast<float>(column) - area_ + center_.x,
                            spacing_ * static_cast<float>(row) - area_ + center_.y};
    if (engine::Vector2::Distance(p, center_) > area_) continue;
    const bool near = near_[static_cast<size_t>(column) * side_ + row] != 0;
    if (!near || !Blocked(p, clearance_)) points_.push_back(p);
  }
}

void PointCloudBuild::BuildAll() {
  for (int32_t column = 0; column < side_; ++column) BuildColumn(column);
}

}  // namespace game
