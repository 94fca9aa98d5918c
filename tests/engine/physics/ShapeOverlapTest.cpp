#include "engine/physics/ShapeOverlap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::physics::ShapesOverlap;

// The shortcuts for a circle and a polygon must answer as Box2D's own test everywhere: circles
// of several sizes (up to one that holds the whole shape) swept across a turned box and a
// triangle, through their sides and corners, both ways round, and placed on the sides' very edge.
TEST(ShapesOverlap, ACircleAndAPolygonAnswerAsBox2D) {
  b2PolygonShape box;
  box.SetAsBox(2, 1, b2Vec2(0.5f, -0.25f), 0.3f);
  b2PolygonShape triangle;
  const b2Vec2 corners[] = {{0, 0}, {3, 0}, {0.5f, 2}};
  triangle.Set(corners, 3);
  const b2Transform place(b2Vec2(40.25f, -17.5f), b2Rot(1.1f));
  int checked = 0, touching = 0;
  for (const b2PolygonShape* polygon : {&box, &triangle}) {
    for (float radius : {0.05f, 0.25f, 1.5f, 6.0f}) {
      b2CircleShape circle;
      circle.m_radius = radius;
      circle.m_p.Set(0.1f, -0.2f);  // off its body's origin
      for (float x = -5; x <= 5; x += 0.125f)
        for (float y = -5; y <= 5; y += 0.125f) {
          const b2Transform at(b2Mul(place, b2Vec2(x, y)), b2Rot(0.4f));
          const bool box2d = b2TestOverlap(&circle, 0, polygon, 0, at, place);
          ASSERT_EQ(ShapesOverlap(circle, at, *polygon, place), box2d) << x << ", " << y;
          ASSERT_EQ(ShapesOverlap(*polygon, place, circle, at), box2d) << x << ", " << y;
          touching += box2d;
          ++checked;
        }
      // On each side's edge, a hair either way.
      for (int32 i = 0; i < polygon->m_count; ++i) {
        const b2Vec2 mid =
            0.5f * (polygon->m_vertices[i] + polygon->m_vertices[(i + 1) % polygon->m_count]);
        for (float off : {-1e-3f, -1e-5f, 0.0f, 1e-5f, 1e-3f}) {
          const float reach = radius + polygon->m_radius + off;
          const b2Vec2 centre = b2Mul(place, mid + reach * polygon->m_normals[i]);
          const b2Transform at(centre - b2Mul(b2Rot(0.4f), circle.m_p), b2Rot(0.4f));
          ASSERT_EQ(ShapesOverlap(circle, at, *polygon, place),
                    b2TestOverlap(&circle, 0, polygon, 0, at, place))
              << "side " << i << " off " << off;
        }
      }
    }
  }
  EXPECT_GT(touching, checked / 10);  // the sweep met the shapes, not only missed them
}

}  // namespace
