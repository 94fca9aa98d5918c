/*
 * Offers each world query in two forms, told apart by whether the first argument is an Engine. The
 * class keeps no state, so the answer depends on the chosen engine's world alone. A search that
 * finds nothing gives a null pointer, an empty list or a hit without a collider, and callers must
 * check for that before using the result.
 */
#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {
class Collider2D;
class Engine;
}  // namespace engine

namespace engine::physics {

// Queries on the physics world of Engine::Current(), or of the engine given. Without a current
// engine they log an error and find nothing.
class Physics2D {
 public:
  // The world clamps a ray to its own longest distance, so infinity is a usable default; NaN is
  // refused with a warning.
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static Collider2D* OverlapPoint(Vector2 point, int32_t layerMask = kAllLayers);
  // A negative radius counts as 0.
  static Collider2D* OverlapCircle(Vector2 center, float radius, int32_t layerMask = kAllLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                   int32_t layerMask = kAllLayers);
  // `size` is the full width and height: {2, 1} reaches 1 and 0.5 from the center before turning.
  // Negative sizes count by their absolute value.
  static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angleDegrees,
                                int32_t layerMask = kAllLayers);
  // The direction is normalized, so {0, 5} and {0, 1} cast the same ray; its length does not
  // extend the distance.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                              int32_t layerMask = kAllLayers);
  static RaycastHit2D Linecast(Vector2 start, Vector2 end, int32_t layerMask = kAllLayers);

  static Collider2D* OverlapPoint(Engine& engine, Vector2 point, int32_t layerMask = kAllLayers);
  static Collider2D* OverlapCircle(Engine& engine, Vector2 center, float radius,
                                   int32_t layerMask = kAllLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Engine& engine, Vector2 center, float radius,
                                                   int32_t layerMask = kAllLayers);
  static Collider2D* OverlapBox(Engine& engine, Vector2 center, Vector2 size, float angleDegrees,
                                int32_t layerMask = kAllLayers);
  static RaycastHit2D Raycast(Engine& engine, Vector2 origin, Vector2 direction,
                              float distance = kInfinity, int32_t layerMask = kAllLayers);
  static RaycastHit2D Linecast(Engine& engine, Vector2 start, Vector2 end,
                               int32_t layerMask = kAllLayers);

  // The current engine's layers (the built-in ones without a current engine).
  static const LayerSettings& Layers();
};

}  // namespace engine::physics
