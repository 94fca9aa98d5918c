#include "engine/physics/Collider2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider2D::~Collider2D() {
  if (world_) world_->Forget(*this);
}

void Collider2D::OnEnable() { physics::PhysicsWorld::Of(engine()).Add(*this); }

void Collider2D::OnDisable() {
  if (world_) world_->Remove(*this);
}

void Collider2D::SetIsTrigger(bool isTrigger) {
  if (isTrigger_ == isTrigger) return;
  isTrigger_ = isTrigger;
  ShapeChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
  if (offset_ == offset) return;
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::ShapeChanged() {
  if (world_) world_->Rebuild(*this);
}

void Collider2D::SetIgnoreLayer(int layer, bool ignore) {
  if (layer < 0 || layer >= 32) return;
  const uint32_t bit = 1u << layer;
  const uint32_t ignored = ignore ? ignoredLayers_ | bit : ignoredLayers_ & ~bit;
  if (ignored == ignoredLayers_) return;
  ignoredLayers_ = ignored;
  if (world_) world_->Refilter(*this);
}

bool Collider2D::IsIgnoringLayer(int layer) const {
  return layer >= 0 && layer < 32 && (ignoredLayers_ >> layer & 1u) != 0;
}

Rect Collider2D::bounds() const {
  if (fixtures_.empty()) return {};
  b2AABB box;
  bool first = true;
  for (const b2Fixture* fixture : fixtures_) {
    const b2Shape* shape = fixture->GetShape();
    b2AABB piece;
    shape->ComputeAABB(&piece, fixture->GetBody()->GetTransform(), 0);
    if (shape->GetType() == b2Shape::e_polygon) {
      // Box2D pads polygons with a skin; the bounds are of the shape itself.
      const b2Vec2 skin(shape->m_radius, shape->m_radius);
      piece.lowerBound += skin;
      piece.upperBound -= skin;
    }
    if (first) {
      box = piece;
      first = false;
    } else {
      box.Combine(piece);
    }
  }
  return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
          box.upperBound.y - box.lowerBound.y};
}

}  // namespace engine
