#pragma once

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace game {

// The player object a collider that touched a trigger area belongs to (its body's object, so a
// collider on a child counts for the character), or null when it is not a player's.
engine::GameObject* PlayerOf(engine::Collider2D& other);

}  // namespace game
