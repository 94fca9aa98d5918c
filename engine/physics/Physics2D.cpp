/*
 * Passes each static query on to a PhysicsWorld and returns its answer unchanged. The forms
 * without an engine find the world through CurrentWorld and turn a null into the same empty result
 * as a miss; the others go straight to the given engine's world. PhysicsWorld::Of adds a world to
 * an engine that has none, so even a query can create one. Nothing on this path syncs transforms:
 * an object moved since the last sync is still found where it was then.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {
namespace {

// `query` only names the caller in the log. The error is logged on every call, so a query repeated
// without an engine repeats it.
PhysicsWorld* CurrentWorld(const char* query) {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) {
    Log::Error("Physics2D.{}: no engine is current on this thread", query);
    return nullptr;
  }
  return &PhysicsWorld::Of(*engine);
}

}  // namespace

// The world stops at the first fixture that holds the point; among several overlapping colliders,
// which one comes back is not a matter of distance.
Collider2D* Physics2D::OverlapPoint(Vector2 point, int32_t layerMask) {
  auto* world = CurrentWorld("OverlapPoint");
  return world ? world->OverlapPoint(point, layerMask) : nullptr;
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int32_t layerMask) {
  auto* world = CurrentWorld("OverlapCircle");
  return world ? world->OverlapCircle(center, radius, layerMask) : nullptr;
}

// A collider built of several fixtures is listed once, however many of them the circle meets.
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius,
                                                     int32_t layerMask) {
  auto* world = CurrentWorld("OverlapCircleAll");
  return world ? world->OverlapCircleAll(center, radius, layerMask) : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angleDegrees,
                                  int32_t layerMask) {
  auto* world = CurrentWorld("OverlapBox");
  return world ? world->OverlapBox(center, size, angleDegrees, layerMask) : nullptr;
}

// A ray that starts inside a collider returns that one at distance 0, with the reversed direction
// as its normal.
RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                int32_t layerMask) {
  auto* world = CurrentWorld("Raycast");
  return world ? world->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

// The world casts this as a ray of the segment's own length, so a hit at fraction 0.25 between
// (0,0) and (4,0) has distance 1.
RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int32_t layerMask) {
  auto* world = CurrentWorld("Linecast");
  return world ? world->Linecast(start, end, layerMask) : RaycastHit2D{};
}

Collider2D* Physics2D::OverlapPoint(Engine& engine, Vector2 point, int32_t layerMask) {
  return PhysicsWorld::Of(engine).OverlapPoint(point, layerMask);
}

Collider2D* Physics2D::OverlapCircle(Engine& engine, Vector2 center, float radius,
                                     int32_t layerMask) {
  return PhysicsWorld::Of(engine).OverlapCircle(center, radius, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Engine& engine, Vector2 center, float radius,
                                                     int32_t layerMask) {
  return PhysicsWorld::Of(engine).OverlapCircleAll(center, radius, layerMask);
}

Collider2D* Physics2D::OverlapBox(Engine& engine, Vector2 center, Vector2 size, float angleDegrees,
                                  int32_t layerMask) {
  return PhysicsWorld::Of(engine).OverlapBox(center, size, angleDegrees, layerMask);
}

RaycastHit2D Physics2D::Raycast(Engine& engine, Vector2 origin, Vector2 direction, float distance,
                                int32_t layerMask) {
  return PhysicsWorld::Of(engine).Raycast(origin, direction, distance, layerMask);
}

RaycastHit2D Physics2D::Linecast(Engine& engine, Vector2 start, Vector2 end, int32_t layerMask) {
  return PhysicsWorld::Of(engine).Linecast(start, end, layerMask);
}

// Unlike the queries, this logs nothing without an engine. The fallback is static because a
// reference is returned; it is built once, at the first call.
const LayerSettings& Physics2D::Layers() {
  static const LayerSettings kBuiltIn;
  Engine* engine = Engine::CurrentOrNull();
  return engine ? PhysicsWorld::Of(*engine).layers() : kBuiltIn;
}

}  // namespace engine::physics
