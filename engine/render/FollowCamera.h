#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/CameraConfiner.h"

namespace engine::render {

class Camera;

// Moves its camera onto a target after everything else has moved (LateUpdate), keeping the view
// inside the confiner when there is one. Changing the confiner's points needs InvalidateCache;
// a change of the camera's size is noticed by itself.
class FollowCamera final : public Component {
 public:
  engine::Ref<engine::GameObject> Target;
  Vector2 Offset;
  CameraConfiner Confiner;

  void InvalidateCache() { Confiner.Invalidate(); }
  // Follows at once, without waiting for the frame's LateUpdate.
  void Snap();

 protected:
  void LateUpdate() override;
};

}  // namespace engine::render
