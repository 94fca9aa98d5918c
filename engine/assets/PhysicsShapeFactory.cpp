/*
 * Turns a shape description into a single collider component on the given object, and answers
 * layer lookups from settings it holds by reference, which must therefore outlive the factory.
 */
#include "engine/assets/PhysicsShapeFactory.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PolygonCollider2D.h"

namespace engine::assets {

int PhysicsShapeFactory::LayerIndex(std::string_view name) const {
  return layers_.NameToLayer(name);
}

std::string PhysicsShapeFactory::AddCollider(GameObject& object, const ShapeSpec& shape) {
  physics::Collider2D* collider = nullptr;
  switch (shape.kind) {
    case ShapeSpec::Kind::Box: {
      auto& box = object.AddComponent<physics::BoxCollider2D>();
      box.SetSize(shape.size);
      box.SetOffset(shape.offset);
      collider = &box;
      break;
    }
    case ShapeSpec::Kind::Circle: {
      auto& circle = object.AddComponent<physics::CircleCollider2D>();
      circle.SetRadius(shape.radius);
      circle.SetOffset(shape.offset);
      collider = &circle;
      break;
    }
    case ShapeSpec::Kind::Polygon: {
      // Checked before AddComponent, so a refused outline leaves no half-made collider on the
      // object; the caller gets the reason as text.
      if (shape.points.size() < 3) return "a polygon needs at least 3 points";
      auto& polygon = object.AddComponent<physics::PolygonCollider2D>();
      polygon.SetPoints(shape.points);
      collider = &polygon;
      break;
    }
    case ShapeSpec::Kind::Edge: {
      if (shape.points.size() < 2) return "an edge needs at least 2 points";
      auto& edge = object.AddComponent<physics::EdgeCollider2D>();
      edge.SetPoints(shape.points);
      collider = &edge;
      break;
    }
  }
  // Each of the four cases has set the pointer or returned, so it is not null here; a new Kind
  // needs a case of its own.
  collider->SetIsTrigger(shape.isTrigger);
  return {};
}

}  // namespace engine::assets
