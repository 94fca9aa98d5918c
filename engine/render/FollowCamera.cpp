/*
 * Each LateUpdate puts the object at its target plus Offset, confined when it has a Camera and a
 * shape; without a target it stays put.
 */
#include "engine/render/FollowCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace engine::render {

void FollowCamera::LateUpdate() { Snap(); }

void FollowCamera::Snap() {
  GameObject* target = Target.Get();
  if (!target) return;
  Vector2 desired = Vector2(target->transform().position()) + Offset;
  if (auto* camera = GetComponent<Camera>(); camera && !Confiner.empty()) {
    const Vector2 half{camera->OrthographicSize * camera->aspect(), camera->OrthographicSize};
    desired = Confiner.Confine(desired, half);
  }
  const Vector3 now = transform().position();
  // Only x and y follow; z is kept.
  transform().SetPosition({desired.x, desired.y, now.z});
}

}  // namespace engine::render
