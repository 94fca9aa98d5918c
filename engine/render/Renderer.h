#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine::render {

class RenderWorld;
struct CameraView;

// Something drawn in the world. Cameras draw renderers by sorting layer, then order in the layer,
// then from the top of the world down (higher y first, so that a character in front, lower on
// the screen, covers one behind), then by when they were enabled.
class Renderer : public Component {
 public:
  std::string SortingLayer = "Default";
  int32_t SortingOrder = 0;

  virtual void Draw(const CameraView& view) = 0;

 protected:
  // The world drawing this renderer while it is enabled in one; null otherwise.
  RenderWorld* world() const { return world_; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderWorld;
  RenderWorld* world_ = nullptr;
  size_t slot_ = 0;
  uint64_t sequence_ = 0;
};

}  // namespace engine::render
