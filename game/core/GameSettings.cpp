/*
 * Looks up the engine's changeable settings and adds them when absent, so later calls share them.
 */
#include "game/core/GameSettings.h"

#include "engine/core/Engine.h"

namespace game {

GameSettingsRuntime& GameSettings::Runtime(engine::Engine& engine) {
  if (auto* found = engine.FindSubsystem<GameSettingsRuntime>()) return *found;
  return engine.AddSubsystem<GameSettingsRuntime>();
}

}  // namespace game
