#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine::physics {
class PhysicsWorld;
}

namespace game {

// One build of a beacon's walkable points: a square grid around a centre, cut to a disc, keeping
// the points whose clearance circle touches no obstacle. A coarse pass first finds the parts of
// the grid near an obstacle, so that only their points are tested one by one. Built a column at a
// time so that the caller can spread it over frames.
class PointCloudBuild {
 public:
  // Grids wider than this many points a side are cut to it (a smaller area), and said so.
  static constexpr int32_t kMaxSide = 401;

  PointCloudBuild(const engine::physics::PhysicsWorld& world, int32_t obstacleMask,
                  engine::Vector2 center, float area, float spacing, float pointSize);

  int32_t Side() const { return side_; }
  // Tests and keeps the points of one column, 0 to Side() - 1.
  void BuildColumn(int32_t column);
  void BuildAll();
  std::vector<engine::Vector2> TakePoints() { return std::move(points_); }

 private:
  bool Blocked(engine::Vector2 at, float radius) const;
  void MarkNearObstacles();
  int32_t Clamp(int32_t index) const;

  const engine::physics::PhysicsWorld& world_;
  int32_t mask_;
  engine::Vector2 center_;
  float area_;
  float spacing_;
  float clearance_;
  int32_t side_;
  std::vector<char> near_;  // side_ x side_, column major
  std::vector<engine::Vector2> points_;
};

}  // namespace game
