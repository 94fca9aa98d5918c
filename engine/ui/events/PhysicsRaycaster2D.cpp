/*
 * Stays registered with the event system for its whole lifetime and, when asked, turns the screen
 * point into a world point and reports the enabled colliders there.
 */
#include "engine/ui/events/PhysicsRaycaster2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/events/EventSystem.h"

namespace engine::ui {

namespace {
// Small against any collider, so that the circle stands for the point and finds every collider
// there, not only the first.
constexpr float kPointRadius = 0.001f;
}  // namespace

PhysicsRaycaster2D::PhysicsRaycaster2D(Engine& engine, ScreenToWorld screenToWorld, int32_t mask)
    : layerMask(mask), engine_(engine), screenToWorld_(std::move(screenToWorld)) {
  EventSystem::Of(engine_).AddRaycaster(*this);
}

PhysicsRaycaster2D::~PhysicsRaycaster2D() {
  // Find may return null, and then there is no list to leave; Of would add an event system during
  // teardown.
  if (auto* events = EventSystem::Find(engine_)) events->RemoveRaycaster(*this);
}

void PhysicsRaycaster2D::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& hits) const {
  if (!screenToWorld_) return;
  const std::optional<Vector2> world = screenToWorld_(screenPoint);
  if (!world) return;
  const auto colliders =
      physics::Physics2D::OverlapCircleAll(engine_, *world, kPointRadius, layerMask);
  float order = 0;
  for (physics::Collider2D* collider : colliders) {
    if (!collider || !collider->isActiveAndEnabled()) continue;
    RaycastResult& hit = hits.emplace_back();
    hit.gameObject = &collider->gameObject();
    hit.module = this;
    // A rank, not a measured distance: the first enabled collider gets 0, the next 1, so sorting
    // by nearness keeps the order of the physics query.
    hit.distance = order++;
    hit.screenPosition = screenPoint;
    hit.worldPosition = *world;
  }
}

}  // namespace engine::ui
