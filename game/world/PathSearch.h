#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace game {

enum class PathSearchOutcome : int32_t {
  Found = 0,
  EmptyCloud = 1,   // no points: no path, nothing logged
  OffCloud = 2,     // no start or goal point could be picked (logged)
  Unreachable = 3,  // the goal's point is cut off from the start's
  OverBudget = 4,   // the search gave up before it ended
};

// A search stops there so that a huge cloud or a far target cannot hold a worker for long.
struct PathSearchLimits {
  int32_t maxRounds = 50000;  // points taken from the open list
  double maxSeconds = 0.05;   // wall time
};

struct PathSearchResult {
  std::vector<engine::Vector2> path;  // start point first; empty without a path
  PathSearchOutcome outcome = PathSearchOutcome::EmptyCloud;
  int32_t rounds = 0;
};

// A* over a cloud of walkable points on a grid of the given spacing: the start is the point
// nearest the origin, the goal the point nearest the target; neighbours are the points within
// 1.5 spacings, found through a spatial hash. Touches nothing shared: runs on a worker.
class PathSearch {
 public:
  static PathSearchResult Find(std::span<const engine::Vector2> points, engine::Vector2 origin,
                               engine::Vector2 target, float spacing, float stopDistance,
                               const PathSearchLimits& limits = {});
};

}  // namespace game
