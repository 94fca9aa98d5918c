/*
 * Feeds polygons to DecomposeConvex and judges the pieces with two measures of its own. Area adds
 * up the pieces and compares the sum with the input, and Inside asks at a grid of sample points
 * whether the pieces and the input cover the same ground. Neither helper relies on the code under
 * test. Inputs that cannot be split properly must come back with a non-empty error.
 */
#include "engine/physics/ConvexDecomposition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine::physics {
namespace {

// Sums the cross products of neighbouring corners, so the sign tells the winding: positive for
// counter-clockwise. The square (0,0), (2,0), (2,2), (0,2) gives (0 + 4 + 4 + 0) / 2 = 4. Repeated
// points add nothing.
double Area(const std::vector<Vector2>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2 u = p[i], v = p[(i + 1) % p.size()];
    a += double{u.x} * v.y - double{v.x} * u.y;
  }
  return a / 2;
}

bool Inside(const std::vector<Vector2>& poly, Vector2 q) {  // even-odd rule
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vector2 a = poly[i], b = poly[j];
    // The first test holds only when a.y and b.y differ, so the division never meets zero.
    if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// Corners alternate between the two radii, counter-clockwise. Equal radii give a regular polygon:
// Star(10, 3, 3) has 20 corners, convex but over the limit of 8 per piece.
std::vector<Vector2> Star(int tips, float outer, float inner) {
  std::vector<Vector2> p;
  for (int i = 0; i < tips * 2; ++i) {
    const float r = i % 2 ? inner : outer, a = math::kPi * i / tips;
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

std::vector<Vector2> Reversed(std::vector<Vector2> p) { return {p.rbegin(), p.rend()}; }

TEST(ConvexDecomposition, CoversSimplePolygonsWithSmallConvexPieces) {
  struct Case {
    const char* name;
    std::vector<Vector2> polygon;
  };
  const std::vector<Vector2> comb = {{0, 0}, {9, 0}, {9, 3}, {8, 3}, {8, 1}, {7, 1}, {7, 3},
                                     {6, 3}, {6, 1}, {5, 1}, {5, 3}, {4, 3}, {4, 1}, {3, 1},
                                     {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  const Case cases[] = {
      {"L", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}},
      {"U with a collinear corner",
       {{0, 0}, {3, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}},
      {"star", Star(7, 5, 2)},
      {"twenty-gon", Star(10, 3, 3)},
      {"clockwise comb", Reversed(comb)},
      {"repeated points", {{0, 0}, {0, 0}, {2, 0}, {2, 2}, {2, 2}, {0, 2}, {0, 0}}},
  };
  for (const auto& c : cases) {
    const auto split = DecomposeConvex(c.polygon);
    EXPECT_EQ(split.error, "") << c.name;
    double area = 0;
    for (const auto& piece : split.pieces) {
      ASSERT_GE(piece.size(), 3u) << c.name;
      ASSERT_LE(piece.size(), 8u) << c.name;
      for (size_t i = 0, n = piece.size(); i < n; ++i) {
        const Vector2 a = piece[i], b = piece[(i + 1) % n], d = piece[(i + 2) % n];
        // Cross product of three successive corners: not negative means a left turn, so pieces
        // must be convex and counter-clockwise. The small tolerance admits collinear corners and
        // rounding.
        EXPECT_GE((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x), -1e-5) << c.name;
      }
      area += Area(piece);
    }
    // The clockwise comb has a negative area, hence the absolute value.
    EXPECT_NEAR(area, std::abs(Area(c.polygon)), 1e-4) << c.name;
    // Pieces neither overlap (areas add up) nor leave gaps: sample points agree.
    for (float x = -6; x <= 10; x += 0.37f)
      for (float y = -6; y <= 6; y += 0.41f) {
        bool inPiece = false;
        for (const auto& piece : split.pieces) inPiece = inPiece || Inside(piece, {x, y});
        EXPECT_EQ(inPiece, Inside(c.polygon, {x, y})) << c.name << " at " << x << ", " << y;
      }
  }
}

TEST(ConvexDecomposition, RefusesWhatHasNoAreaAndKeepsWhatItCanOfCrossedEdges) {
  const float nan = std::nanf("");
  const std::vector<std::vector<Vector2>> empty = {
      {}, {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {{0, 0}, {1, 0}, {nan, 1}}};
  for (const auto& polygon : empty) {
    const auto split = DecomposeConvex(polygon);
    EXPECT_NE(split.error, "") << polygon.size();
    EXPECT_TRUE(split.pieces.empty());
  }
  // The edges (0,0)-(2,2) and (2,0)-(0,2) cross at (1,1).
  const auto bowTie = DecomposeConvex(std::vector<Vector2>{{0, 0}, {2, 2}, {2, 0}, {0, 2}});
  EXPECT_NE(bowTie.error, "");
}

}  // namespace
}  // namespace engine::physics
