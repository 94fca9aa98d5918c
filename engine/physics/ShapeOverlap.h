#pragma once

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_shape.h>

namespace engine::physics {

// Box2D's overlap test of two one-child shapes placed at `at` and `bt`, with circles against
// circles (the common case in a crowd) worked out directly.
inline bool ShapesOverlap(const b2Shape& a, const b2Transform& at, const b2Shape& b,
                          const b2Transform& bt) {
  if (a.m_type == b2Shape::e_circle && b.m_type == b2Shape::e_circle) {
    const b2Vec2 ca = b2Mul(at, static_cast<const b2CircleShape&>(a).m_p);
    const b2Vec2 cb = b2Mul(bt, static_cast<const b2CircleShape&>(b).m_p);
    const float reach = a.m_radius + b.m_radius + 10.0f * b2_epsilon;
    return b2DistanceSquared(ca, cb) < reach * reach;
  }
  return b2TestOverlap(&a, 0, &b, 0, at, bt);
}

}  // namespace engine::physics
