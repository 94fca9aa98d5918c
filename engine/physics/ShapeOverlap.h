#pragma once

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_shape.h>

#include <algorithm>

namespace engine::physics {

namespace shape_overlap {

// Farther than this from the edge of a polygon, whether a circle meets it is certain, whatever
// the rounding of Box2D's own test: it is asked only nearer.
inline constexpr float kSure = 1e-2f;

// 1 or 0 when the circle surely meets or misses the polygon, -1 when only Box2D's test can tell.
// The centre's distance out of the polygon's nearest side is never more than its distance to
// the polygon, and inside, the farthest it is below a side is how deep it lies. Over the side it
// is farthest out of, that is its distance; and a corner inside the circle meets it (a wall tile
// under a monster's detection area).
inline int CircleOnPolygon(const b2CircleShape& circle, const b2Transform& ct,
                           const b2PolygonShape& polygon, const b2Transform& pt) {
  const b2Vec2 centre = b2MulT(pt, b2Mul(ct, circle.m_p));
  float out = -b2_maxFloat;
  int32 side = 0;
  for (int32 i = 0; i < polygon.m_count; ++i) {
    const float away = b2Dot(polygon.m_normals[i], centre - polygon.m_vertices[i]);
    if (away > out) {
      out = away;
      side = i;
    }
  }
  const float reach = circle.m_radius + polygon.m_radius;
  if (out < -kSure) return 1;
  if (out > reach + kSure) return 0;
  const b2Vec2 from = polygon.m_vertices[side];
  const b2Vec2 edge = polygon.m_vertices[side + 1 < polygon.m_count ? side + 1 : 0] - from;
  const float along = b2Dot(centre - from, edge);
  if (along >= 0 && along <= b2Dot(edge, edge)) return out < reach - kSure ? 1 : -1;
  const float inner = reach - kSure;
  if (inner > 0)
    for (int32 i = 0; i < polygon.m_count; ++i)
      if (b2DistanceSquared(polygon.m_vertices[i], centre) < inner * inner) return 1;
  return -1;
}

}  // namespace shape_overlap

// Box2D's overlap test of two one-child shapes placed at `at` and `bt`, with circles against
// circles (the common case in a crowd) worked out directly, and a circle well inside or well
// clear of a polygon (a zone over a crowd, a wall beside a look) told without it.
inline bool ShapesOverlap(const b2Shape& a, const b2Transform& at, const b2Shape& b,
                          const b2Transform& bt) {
  if (a.m_type == b2Shape::e_circle && b.m_type == b2Shape::e_circle) {
    const b2Vec2 ca = b2Mul(at, static_cast<const b2CircleShape&>(a).m_p);
    const b2Vec2 cb = b2Mul(bt, static_cast<const b2CircleShape&>(b).m_p);
    const float reach = a.m_radius + b.m_radius + 10.0f * b2_epsilon;
    return b2DistanceSquared(ca, cb) < reach * reach;
  }
  int sure = -1;
  if (a.m_type == b2Shape::e_circle && b.m_type == b2Shape::e_polygon)
    sure = shape_overlap::CircleOnPolygon(static_cast<const b2CircleShape&>(a), at,
                                          static_cast<const b2PolygonShape&>(b), bt);
  else if (a.m_type == b2Shape::e_polygon && b.m_type == b2Shape::e_circle)
    sure = shape_overlap::CircleOnPolygon(static_cast<const b2CircleShape&>(b), bt,
                                          static_cast<const b2PolygonShape&>(a), at);
  if (sure >= 0) return sure == 1;
  return b2TestOverlap(&a, 0, &b, 0, at, bt);
}

}  // namespace engine::physics
