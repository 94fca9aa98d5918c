#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/world/PathSearch.h"

namespace {

using engine::Vector2;
using game::PathSearch;
using game::PathSearchOutcome;

// A grid drawn in text, top row first, one unit a cell: '.' walkable, '#' wall (no point),
// 'S' the origin and 'G' the target on walkable cells, 's' and 'g' the same inside a wall.
struct Grid {
  std::vector<Vector2> points;
  Vector2 origin;
  Vector2 target;
};

Grid Parse(const std::vector<std::string>& rows) {
  Grid grid;
  const int height = static_cast<int>(rows.size());
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
      const char cell = rows[r][c];
      const Vector2 at{static_cast<float>(c), static_cast<float>(height - 1 - r)};
      if (cell == 'S' || cell == 's') grid.origin = at;
      if (cell == 'G' || cell == 'g') grid.target = at;
      if (cell == '.' || cell == 'S' || cell == 'G') grid.points.push_back(at);
    }
  return grid;
}

float Length(const std::vector<Vector2>& path) {
  float total = 0;
  for (size_t i = 1; i < path.size(); ++i) total += Vector2::Distance(path[i - 1], path[i]);
  return total;
}

const float kDiagonal = std::sqrt(2.0f);

struct Case {
  const char* name;
  std::vector<std::string> rows;
  PathSearchOutcome outcome;
  float length;   // of the path found
  Vector2 first;  // where the path starts
  Vector2 last;   // and ends
};

const std::vector<Case> kCases = {
    {"open",
     {"S....", ".....", "....G"},
     PathSearchOutcome::Found,
     2 * kDiagonal + 2,
     {0, 2},
     {4, 0}},
    {"wall across", {"S.#..", "..#..", "..#.G"}, PathSearchOutcome::Unreachable, 0, {}, {}},
    {"narrow pass",
     {"S.#..", "..#..", ".....", "..#.G"},
     PathSearchOutcome::Found,
     3 * kDiagonal + 1,
     {0, 3},
     {4, 0}},
    {"goal walled in",
     {"S.....", "..###.", "..#G#.", "..###."},
     PathSearchOutcome::Unreachable,
     0,
     {},
     {}},
    {"start inside a wall",
     {"#s#..", "#.#..", ".....", "....G"},
     PathSearchOutcome::Found,
     2 * kDiagonal + 1,
     {1, 2},
     {4, 0}},
    {"goal inside a wall",
     {"S...#", "....g"},
     PathSearchOutcome::Found,
     kDiagonal + 2,
     {0, 1},
     {3, 0}},
    {"start is the goal", {"...", ".S.", "..."}, PathSearchOutcome::Found, 0, {1, 1}, {1, 1}},
};

TEST(PathSearch, FindsTheShortestWayOnSmallGrids) {
  for (const Case& c : kCases) {
    Grid grid = Parse(c.rows);
    if (std::string(c.name) == "start is the goal") grid.target = grid.origin;
    const auto result = PathSearch::Find(grid.points, grid.origin, grid.target, 1.0f, 0.32f);
    EXPECT_EQ(result.outcome, c.outcome) << c.name;
    if (c.outcome != PathSearchOutcome::Found) {
      EXPECT_TRUE(result.path.empty()) << c.name;
      continue;
    }
    ASSERT_FALSE(result.path.empty()) << c.name;
    EXPECT_NEAR(Length(result.path), c.length, 1e-4f) << c.name;
    EXPECT_EQ(result.path.front(), c.first) << c.name;
    EXPECT_EQ(result.path.back(), c.last) << c.name;
    for (size_t i = 1; i < result.path.size(); ++i)
      EXPECT_LE(Vector2::Distance(result.path[i - 1], result.path[i]), 1.5f)
          << c.name << " step " << i;
  }
}

TEST(PathSearch, WorksOnTheBeaconsSpacingAndStopsNearTheGoal) {
  // A half-unit grid: neighbours are one spacing or one diagonal apart, never two spacings.
  Grid grid = Parse({"S......G"});
  for (Vector2& p : grid.points) p = p * 0.5f;
  const auto result =
      PathSearch::Find(grid.points, grid.origin * 0.5f, grid.target * 0.5f, 0.5f, 1.1f);
  ASSERT_EQ(result.outcome, PathSearchOutcome::Found);
  // Within 1.1 of the goal's point the search ends: two points short of it.
  EXPECT_EQ(result.path.back(), Vector2(2.5f, 0));
  EXPECT_EQ(result.path.size(), 6u);
}

TEST(PathSearch, AnEmptyCloudGivesNoPathAndLogsNothing) {
  engine::ScopedLogCapture log;
  const auto result = PathSearch::Find({}, {0, 0}, {3, 3}, 0.5f, 0.32f);
  EXPECT_EQ(result.outcome, PathSearchOutcome::EmptyCloud);
  EXPECT_TRUE(result.path.empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST(PathSearch, AnOriginOffEveryPointIsRefusedWithTheWarning) {
  engine::ScopedLogCapture log;
  const std::vector<Vector2> points{{0, 0}, {1, 0}};
  const auto result = PathSearch::Find(points, {NAN, 0}, {1, 0}, 1.0f, 0.32f);
  EXPECT_EQ(result.outcome, PathSearchOutcome::OffCloud);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Warning, "Pontos de início ou fim não estão na malha!"));
}

TEST(PathSearch, GivesUpPastItsBudget) {
  // A long open corridor whose goal is far: a budget of a few points cannot reach it, and an
  // unreachable goal in a large cloud ends at the budget rather than after every point.
  std::vector<Vector2> points;
  for (int x = 0; x < 300; ++x)
    for (int y = 0; y < 300; ++y) points.push_back({static_cast<float>(x), static_cast<float>(y)});
  points.push_back({1000, 1000});  // an island
  const game::PathSearchLimits tight{.maxRounds = 50, .maxSeconds = 10};
  auto far = PathSearch::Find(points, {0, 0}, {299, 299}, 1.0f, 0.32f, tight);
  EXPECT_EQ(far.outcome, PathSearchOutcome::OverBudget);
  EXPECT_TRUE(far.path.empty());
  EXPECT_EQ(far.rounds, 50);

  const game::PathSearchLimits rounds{.maxRounds = 5000, .maxSeconds = 10};
  auto island = PathSearch::Find(points, {0, 0}, {1000, 1000}, 1.0f, 0.32f, rounds);
  EXPECT_EQ(island.outcome, PathSearchOutcome::OverBudget);
  EXPECT_LE(island.rounds, 5000);

  const game::PathSearchLimits brief{.maxRounds = 1 << 30, .maxSeconds = 0};
  auto timed = PathSearch::Find(points, {0, 0}, {1000, 1000}, 1.0f, 0.32f, brief);
  EXPECT_EQ(timed.outcome, PathSearchOutcome::OverBudget);
  EXPECT_LT(timed.rounds, 1000);
}

}  // namespace
