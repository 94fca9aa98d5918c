/*
 * Lifts a chat line in steps, comparing the whole second of the game clock with the last one seen.
 * Start records the current second, so the first step waits for the next one, and schedules the
 * removal.
 */
#include "game/presentation/ChatTextModule.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

void ChatTextModule::Start() {
  auto& engine = gameObject().engine();
  lastUpdateTime = static_cast<int64_t>(std::floor(engine.time().time));
  engine.Destroy(gameObject(), lifetime);
}

void ChatTextModule::Update() {
  const auto second = static_cast<int64_t>(std::floor(gameObject().engine().time().time));
  // A long frame that skips several seconds still gives a single step.
  if (second == lastUpdateTime) return;
  lastUpdateTime = second;
  auto& transform = gameObject().transform();
  transform.SetPosition(transform.position() + engine::Vector3{0, step, 0});
}

}  // namespace game
