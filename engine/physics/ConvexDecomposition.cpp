#include "engine/physics/ConvexDecomposition.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace engine::physics {
namespace {

struct P {
  double x, y;
};

double Cross(P o, P a, P b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

double SignedArea(const std::vector<P>& p) {
  double area = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    const P& a = p[i];
    const P& b = p[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  return area / 2;
}

// Drops repeated corners and corners on a straight line, until none is left to drop.
std::vector<P> Clean(std::vector<P> p, double eps) {
  bool changed = true;
  while (changed && p.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      const size_t n = p.size();
      const P& prev = p[(i + n - 1) % n];
      const P& next = p[(i + 1) % n];
      const double dx = p[i].x - prev.x, dy = p[i].y - prev.y;
      const double len = std::hypot(next.x - prev.x, next.y - prev.y);
      const bool repeated = dx * dx + dy * dy <= eps * eps;
      const bool straight = std::abs(Cross(prev, p[i], next)) <= eps * std::max(len, 1.0);
      if (repeated || straight) {
        p.erase(p.begin() + static_cast<long>(i));
        changed = true;
        --i;
      }
    }
  }
  return p;
}

// Proper crossings and touches of two edges that share no corner.
bool EdgesMeet(P a, P b, P c, P d, double eps) {
  const double d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
  if (((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) &&
      ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps)))
    return true;
  auto onSegment = [&](P p, P q, P r, double cross) {  // r on pq
    return std::abs(cross) <= eps && std::min(p.x, q.x) - eps <= r.x &&
           r.x <= std::max(p.x, q.x) + eps && std::min(p.y, q.y) - eps <= r.y &&
           r.y <= std::max(p.y, q.y) + eps;
  };
  return onSegment(a, b, c, d1) || onSegment(a, b, d, d2) || onSegment(c, d, a, d3) ||
         onSegment(c, d, b, d4);
}

bool Simple(const std::vector<P>& p, double eps) {
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (EdgesMeet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n], eps)) return false;
    }
  return true;
}

bool InTriangle(P p, P a, P b, P c, double eps) {
  return Cross(a, b, p) > -eps && Cross(b, c, p) > -eps && Cross(c, a, p) > -eps;
}

bool Convex(const std::vector<int>& ring, const std::vector<P>& p, double eps) {
  const size_t n = ring.size();
  for (size_t i = 0; i < n; ++i)
    if (Cross(p[ring[(i + n - 1) % n]], p[ring[i]], p[ring[(i + 1) % n]]) < -eps) return false;
  return true;
}

// Rotates the ring so that it starts at `first`.
std::vector<int> StartAt(const std::vector<int>& ring, int first) {
  auto at = std::find(ring.begin(), ring.end(), first);
  std::vector<int> out(at, ring.end());
  out.insert(out.end(), ring.begin(), at);
  return out;
}

}  // namespace

ConvexDecomposition DecomposeConvex(std::span<const Vector2> polygon, int maxCorners) {
  ConvexDecomposition result;
  maxCorners = std::max(maxCorners, 3);
  std::vector<P> p;
  p.reserve(polygon.size());
  double extent = 0;
  for (const Vector2& v : polygon) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
      result.error = "a point is not a finite number";
      return result;
    }
    p.push_back({v.x, v.y});
    extent = std::max({extent, std::abs(static_cast<double>(v.x)), std::abs(double{v.y})});
  }
  const double eps = 1e-7 * std::max(extent, 1.0);
  p = Clean(std::move(p), eps);
  if (p.size() < 3) {
    result.error = fmt::format("{} points make no area", polygon.size());
    return result;
  }
  if (!Simple(p, eps)) result.error = "edges cross or touch: the polygon is not simple";
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());

  // Ear clipping on indices into p.
  std::vector<std::vector<int>> pieces;
  std::vector<int> ring(p.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
  while (ring.size() > 3) {
    const size_t n = ring.size();
    bool clipped = false;
    for (size_t i = 0; i < n && !clipped; ++i) {
      const int a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
      if (Cross(p[a], p[b], p[c]) <= eps) continue;  // reflex or flat: not an ear
      bool empty = true;
      for (int other : ring) {
        if (other == a || other == b || other == c) continue;
        if (InTriangle(p[other], p[a], p[b], p[c], eps)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      pieces.push_back({a, b, c});
      ring.erase(ring.begin() + static_cast<long>(i));
      clipped = true;
    }
    if (!clipped) {
      result.error = "edges cross or touch: the polygon is not simple";
      break;
    }
  }
  if (ring.size() == 3 && Cross(p[ring[0]], p[ring[1]], p[ring[2]]) > eps) pieces.push_back(ring);

  // Merge neighbours across shared edges while the union stays convex and small enough.
  bool merged = true;
  while (merged) {
    merged = false;
    std::map<std::pair<int, int>, size_t> edgeOwner;
    for (size_t k = 0; k < pieces.size(); ++k)
      for (size_t i = 0, n = pieces[k].size(); i < n; ++i)
        edgeOwner[{pieces[k][i], pieces[k][(i + 1) % n]}] = k;
    for (size_t k = 0; k < pieces.size() && !merged; ++k) {
      const auto& piece = pieces[k];
      for (size_t i = 0, n = piece.size(); i < n && !merged; ++i) {
        const int a = piece[i], b = piece[(i + 1) % n];
        auto twin = edgeOwner.find({b, a});
        if (twin == edgeOwner.end() || twin->second == k) continue;
        const auto& other = pieces[twin->second];
        if (piece.size() + other.size() - 2 > static_cast<size_t>(maxCorners)) continue;
        // piece from b round to a, then other from a round to b without its ends.
        std::vector<int> joined = StartAt(piece, b);
        std::vector<int> rest = StartAt(other, a);
        joined.insert(joined.end(), rest.begin() + 1, rest.end() - 1);
        if (!Convex(joined, p, eps)) continue;
        const size_t drop = twin->second;
        pieces[k] = std::move(joined);
        pieces.erase(pieces.begin() + static_cast<long>(drop));
        merged = true;
      }
    }
  }

  for (const auto& piece : pieces) {
    std::vector<Vector2> corners;
    corners.reserve(piece.size());
    for (int i : piece) corners.push_back({static_cast<float>(p[i].x), static_cast<float>(p[i].y)});
    result.pieces.push_back(std::move(corners));
  }
  return result;
}

}  // namespace engine::physics
