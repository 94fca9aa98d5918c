/*
 * Switches InputsEnabled off on Take; Release does nothing unless this lock is held, so callers
 * may repeat it.
 */
#include "game/hud/InputsLock.h"

#include "game/core/GameSettings.h"

namespace game {

void InputsLock::Take(engine::Engine& engine) {
  held_ = true;
  GameSettings::Runtime(engine).InputsEnabled = false;
}

void InputsLock::Release(engine::Engine& engine) {
  if (!held_) return;
  held_ = false;
  GameSettings::Runtime(engine).InputsEnabled = true;
}

}  // namespace game
