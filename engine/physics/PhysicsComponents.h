#pragma once

namespace engine::physics {

// Registers Rigidbody2D, BoxCollider2D, CircleCollider2D, PolygonCollider2D and EdgeCollider2D
// with their fields in ComponentRegistry::Global(), so that maps and templates can name them.
void RegisterPhysicsComponents();

}  // namespace engine::physics
