#pragma once
#include "engine/assets/ShapeFactory.h"

namespace engine::physics {
class LayerSettings;
}

namespace engine::assets {

// Map colliders as the physics components: boxes, circles, polygons and edges on the layers of
// the given settings.
class PhysicsShapeFactory final : public ShapeFactory {
 public:
  explicit PhysicsShapeFactory(const physics::LayerSettings& layers) : layers_(layers) {}

  int LayerIndex(std::string_view name) const override;
  std::string AddCollider(GameObject& object, const ShapeSpec& shape) override;

 private:
  const physics::LayerSettings& layers_;
};

}  // namespace engine::assets
