/*
 * Runs an A* search over a cloud of points that has no stored edges: two points are neighbours
 * when they lie within 1.5 spacings of each other. Find snaps origin and target to their nearest
 * points, sorts the cloud into a grid so that neighbours are found without scanning it all, and
 * then expands the open point with the lowest estimate. It ends within the stop distance of the
 * goal point, when no open point is left, or when the round or time budget is spent. All working
 * state is local to the call.
 */
#include "game/world/PathSearch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <queue>
#include <unordered_map>

#include "engine/core/Log.h"

namespace game {

namespace {

using engine::Vector2;

constexpr float kMinSpacing = 0.01f;
constexpr float kInfinity = std::numeric_limits<float>::max();
constexpr int32_t kClockEvery = 256;  // rounds between two looks at the clock

// Cell coordinates kept far inside int32 whatever a point holds.
int32_t CellOf(float v, float cellSize) {
  const float cell = std::floor(v / cellSize);
  // Written negated so that NaN lands here too. The clamp also leaves room for the cell offsets of
  // -1 and +1 that ForEachAround adds.
  if (!(cell > -1e9f)) return -1000000000;
  if (cell > 1e9f) return 1000000000;
  return static_cast<int32_t>(cell);
}

uint64_t Key(int32_t x, int32_t y) {
  // The cast to uint32_t keeps a negative y from spreading its sign bits over x: (0, -1) gives
  // 0x00000000FFFFFFFF.
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

// The points of each cell, in cloud order, as runs of one sorted index list.
class SpatialHash {
 public:
  SpatialHash(std::span<const Vector2> points, float cellSize) : cellSize_(cellSize) {
    order_.resize(points.size());
    std::vector<uint64_t> keys(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      keys[i] = Key(CellOf(points[i].x, cellSize), CellOf(points[i].y, cellSize));
      order_[i] = static_cast<int32_t>(i);
    }
    // Stable, so points of one cell keep their cloud order. Keys 5, 9, 5 give the order 0, 2, 1
    // and the runs [0, 2) and [2, 3).
    std::stable_sort(order_.begin(), order_.end(),
                     [&](int32_t a, int32_t b) { return keys[a] < keys[b]; });
    runs_.reserve(points.size());
    for (size_t i = 0; i < order_.size();) {
      size_t end = i;
      while (end < order_.size() && keys[order_[end]] == keys[order_[i]]) ++end;
      runs_.emplace(keys[order_[i]], Run{static_cast<int32_t>(i), static_cast<int32_t>(end)});
      i = end;
    }
  }

  template <typename Visit>
  void ForEachAround(Vector2 p, Visit&& visit) const {
    const int32_t cx = CellOf(p.x, cellSize_);
    const int32_t cy = CellOf(p.y, cellSize_);
    for (int32_t dx = -1; dx <= 1; ++dx)
      for (int32_t dy = -1; dy <= 1; ++dy) {
        auto found = runs_.find(Key(cx + dx, cy + dy));
        if (found == runs_.end()) continue;
        for (int32_t i = found->second.begin; i < found->second.end; ++i) visit(order_[i]);
      }
  }

 private:
  struct Run {
    int32_t begin;
    int32_t end;
  };
  float cellSize_;
  std::vector<int32_t> order_;
  std::unordered_map<uint64_t, Run> runs_;
};

// The first of equals wins, as in a scan of the points.
int32_t Nearest(std::span<const Vector2> points, Vector2 to) {
  int32_t best = -1;
  float bestDistance = kInfinity;
  for (size_t i = 0; i < points.size(); ++i) {
    const float d = Vector2::Distance(points[i], to);
    // A NaN distance fails this test; if no point passes it, the result is -1 and Find reports
    // OffCloud.
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

// An open-list entry. Lowest f first, then the point that joined the open list earliest, as a
// scan of the list in order would pick; an entry whose point has moved on since is stale.
struct Open {
  float f;
  uint32_t joined;
  uint32_t version;
  int32_t point;
  bool operator>(const Open& o) const { return f != o.f ? f > o.f : joined > o.joined; }
};

}  // namespace

PathSearchResult PathSearch::Find(std::span<const Vector2> points, Vector2 origin, Vector2 target,
                                  float spacing, float stopDistance,
                                  const PathSearchLimits& limits) {
  PathSearchResult result;
  if (points.empty()) return result;
  // The negated test also replaces a NaN spacing, and the floor keeps the cell size above zero for
  // the division in CellOf.
  if (!(spacing >= kMinSpacing)) spacing = kMinSpacing;

  const int32_t start = Nearest(points, origin);
  const int32_t goal = Nearest(points, target);
  if (start < 0 || goal < 0) {
    engine::Log::Warning("Pontos de início ou fim não estão na malha!");
    result.outcome = PathSearchOutcome::OffCloud;
    return result;
  }

  const SpatialHash hash(points, 1.5f * spacing);
  // The square of 1.5 spacings, compared with squared lengths. At spacing 0.5 the cells are 0.75
  // wide and the limit is 0.5625: a grid neighbour (0.25) and a diagonal one (0.5) pass, a point
  // two steps away (1.0) does not. Cell size and reach must change together, since only the nine
  // cells around a point are visited.
  const float reach = 2.25f * spacing * spacing;
  const size_t n = points.size();
  std::vector<float> g(n, kInfinity);
  std::vector<float> f(n, kInfinity);
  std::vector<int32_t> from(n, -1);
  std::vector<uint32_t> version(n, 0);
  std::vector<uint32_t> joined(n, 0);
  std::vector<char> open(n, 0);
  std::priority_queue<Open, std::vector<Open>, std::greater<>> queue;
  uint32_t joins = 0;

  const Vector2 goalPoint = points[goal];
  g[start] = 0;
  f[start] = Vector2::Distance(points[start], goalPoint);
  open[start] = 1;
  joined[start] = joins++;
  queue.push({f[start], joined[start], version[start], start});

  const auto began = std::chrono::steady_clock::now();
  int32_t reached = -1;
  result.outcome = PathSearchOutcome::Unreachable;
  while (!queue.empty()) {
    const Open top = queue.top();
    queue.pop();
    // A better way to a point pushes a second entry instead of changing the first, so outdated
    // ones surface here. They are dropped before the round is counted and use up no budget.
    if (!open[top.point] || top.version != version[top.point]) continue;
    if (result.rounds >= limits.maxRounds) {
      result.outcome = PathSearchOutcome::OverBudget;
      break;
    }
    if (++result.rounds % kClockEvery == 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() >
            limits.maxSeconds) {
      result.outcome = PathSearchOutcome::OverBudget;
      break;
    }
    const int32_t current = top.point;
    open[current] = 0;
    const Vector2 at = points[current];
    // The path may therefore end at a point short of the goal point.
    if (Vector2::Distance(at, goalPoint) <= stopDistance) {
      reached = current;
      result.outcome = PathSearchOutcome::Found;
      break;
    }
    hash.ForEachAround(at, [&](int32_t next) {
      const Vector2 to = points[next];
      if ((to - at).SqrMagnitude() > reach) return;
      const float tentative = g[current] + Vector2::Distance(at, to);
      // Strictly shorter only, so a point never becomes its own predecessor. A point already
      // expanded can pass too; it then joins the open list again with a new place in the order of
      // ties.
      if (!(tentative < g[next])) return;
      from[next] = current;
      g[next] = tentative;
      f[next] = tentative + Vector2::Distance(to, goalPoint);
      if (!open[next]) {
        open[next] = 1;
        joined[next] = joins++;
      }
      queue.push({f[next], joined[next], ++version[next], next});
    });
  }
  if (reached < 0) return result;

  // The chain runs backwards and ends at the start, whose predecessor stays -1; the size test
  // bounds the walk, and the reverse below puts the start first.
  for (int32_t p = reached; p >= 0 && result.path.size() <= n; p = from[p])
    result.path.push_back(points[p]);
  std::reverse(result.path.begin(), result.path.end());
  return result;
}

}  // namespace game
