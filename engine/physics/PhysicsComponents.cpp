/*
 * Ties field names to component setters, so that physics components can be filled in from named
 * values. Each field is a function that converts the value into a local first and calls the setter
 * only if that worked; it returns an empty string on success and the error text otherwise, so a
 * refused value leaves the component as it was. The templates build these functions, and
 * RegisterPhysicsComponents hands them to the global registry, with ColliderFields adding what the
 * four collider types share.
 */
#include "engine/physics/PhysicsComponents.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::physics {
namespace {

using Registry = ComponentRegistry;

// A float field written through the component's setter, which rebuilds the shape.
template <typename T, typename Set>
std::function<std::string(T&, const PropertyValue&)> FloatField(Set set) {
  return [set](T& component, const PropertyValue& value) {
    float f = 0;
    std::string error = Registry::Assign(f, value);
    if (error.empty()) set(component, f);
    return error;
  };
}

template <typename T>
void ColliderFields(Registry::Builder<T>& b) {
  b.Field("isTrigger",
          std::function<std::string(T&, const PropertyValue&)>([](T& c, const PropertyValue& v) {
            bool flag = false;
            std::string error = Registry::Assign(flag, v);
            if (error.empty()) c.SetIsTrigger(flag);
            return error;
          }));
  // The setter takes both halves, so each field reads the other one back: with offset {1, 2},
  // offsetX = 5 gives {5, 2}. The two can therefore be written in either order.
  b.Field("offsetX", FloatField<T>([](T& c, float f) { c.SetOffset({f, c.offset().y}); }));
  b.Field("offsetY", FloatField<T>([](T& c, float f) { c.SetOffset({c.offset().x, f}); }));
}

std::string SetBodyType(Rigidbody2D& rb, const PropertyValue& value) {
  // Text is matched as a name, exactly and with its case: "dynamic" is an error, and so is "1",
  // which never reaches the number branch.
  if (const auto* name = std::get_if<std::string>(&value)) {
    if (*name == "Dynamic")
      rb.SetBodyType(RigidbodyType2D::Dynamic);
    else if (*name == "Kinematic")
      rb.SetBodyType(RigidbodyType2D::Kinematic);
    else if (*name == "Static")
      rb.SetBodyType(RigidbodyType2D::Static);
    else
      return "expected Dynamic, Kinematic or Static, got \"" + *name + "\"";
    return {};
  }
  int32_t number = 0;
  std::string error = Registry::Assign(number, value);
  if (!error.empty()) return error;
  // The cast below checks nothing, so the range is settled here. It also ties the enumerators of
  // RigidbodyType2D to these numbers: reordering them would change what stored numbers mean.
  if (number < 0 || number > 2) return "bodyType must be 0 (Dynamic), 1 (Kinematic) or 2 (Static)";
  rb.SetBodyType(static_cast<RigidbodyType2D>(number));
  return {};
}

// T is deduced from the member pointer. A setter inherited from a base class would deduce the
// base, and the function would then take the wrong component type.
template <typename T>
std::function<std::string(T&, const PropertyValue&)> BoolField(void (T::*set)(bool)) {
  return [set](T& component, const PropertyValue& value) {
    bool flag = false;
    std::string error = Registry::Assign(flag, value);
    if (error.empty()) (component.*set)(flag);
    return error;
  };
}

}  // namespace

void RegisterPhysicsComponents() {
  Registry& registry = Registry::Global();

  auto rb = registry.Register<Rigidbody2D>("Rigidbody2D");
  rb.Field("bodyType", std::function<std::string(Rigidbody2D&, const PropertyValue&)>(SetBodyType));
  rb.Field("simulated", BoolField(&Rigidbody2D::SetSimulated));
  rb.Field("freezeRotation", BoolField(&Rigidbody2D::SetFreezeRotation));

  auto box = registry.Register<BoxCollider2D>("BoxCollider2D");
  ColliderFields(box);
  // As with the offset, one side is replaced and the other read back: {2, 3} with sizeX = 4
  // becomes {4, 3}.
  box.Field("sizeX", FloatField<BoxCollider2D>([](auto& c, float f) {
              c.SetSize({f, c.size().y});
            }));
  box.Field("sizeY", FloatField<BoxCollider2D>([](auto& c, float f) {
              c.SetSize({c.size().x, f});
            }));

  auto circle = registry.Register<CircleCollider2D>("CircleCollider2D");
  ColliderFields(circle);
  // No range is checked here. When the world builds the fixtures, it leaves out a circle whose
  // scaled radius is not above 0 and logs a warning.
  circle.Field("radius", FloatField<CircleCollider2D>([](auto& c, float f) { c.SetRadius(f); }));

  // Polygon and edge colliders get the shared fields alone; their points cannot be set by name
  // through this registration.
  auto polygon = registry.Register<PolygonCollider2D>("PolygonCollider2D");
  ColliderFields(polygon);

  auto edge = registry.Register<EdgeCollider2D>("EdgeCollider2D");
  ColliderFields(edge);
}

}  // namespace engine::physics
