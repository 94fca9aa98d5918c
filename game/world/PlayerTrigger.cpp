/*
 * Finds the player by the tag of the rigidbody's object, or of the collider's own object without a
 * rigidbody.
 */
#include "game/world/PlayerTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

engine::GameObject* PlayerOf(engine::Collider2D& other) {
  engine::GameObject& body =
      other.attachedRigidbody() ? other.attachedRigidbody()->gameObject() : other.gameObject();
  return body.tag() == "Player" ? &body : nullptr;
}

}  // namespace game
