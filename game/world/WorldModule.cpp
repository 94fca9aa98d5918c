#include "game/world/WorldModule.h"

#include <exception>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/SideGuards.h"
#include "game/core/GameUtilities.h"
#include "game/world/WorldMap.h"

namespace game {

void WorldModule::Start() { StartRoutine(LoadWhenServer()); }

engine::Routine WorldModule::LoadWhenServer() {
  // The root may start before the engine's side is up; the side decides once it is.
  if (!engine::net::ServerActive(*this) && !engine::net::ClientActive(*this)) {
    engine::WaitUntil sideUp(
        [this] { return engine::net::ServerActive(*this) || engine::net::ClientActive(*this); });
    co_await sideUp;
  }
  if (engine::net::ServerActive(*this)) LoadWorld();
}

void WorldModule::LoadWorld() {
  SERVER_ONLY();
  engine::Engine::Scope scope(engine());
  float offsetX = 0;
  for (const std::string& file : worldScenes) {
    const std::string scene = std::filesystem::path(file).stem().string();
    if (!GameUtilities::IsSceneLoaded(scene)) {
      try {
        LoadWorldMap(engine(), file, {.offset = {offsetX, 0}, .server = true});
      } catch (const std::exception& e) {
        engine::Log::Error("World: {}", e.what());
        failed_ = true;
      }
    }
    offsetX += kMapSpacing;  // maps never overlap in the shared world
  }
  // Each load above has built its map whole before it returns.
  if (failed_) return;
  for (const std::string& name : worldObjects) {
    std::string error;
    engine::GameObject* object = engine().templates().Instantiate(name, &error);
    if (!object) {
      engine::Log::Error("World: cannot make '{}': {}", name, error);
      failed_ = true;
      return;
    }
    engine::net::NetworkServer::Of(engine()).Spawn(*object);
  }
  WorldIsLoaded = true;
  engine::Log::Info("World: {} maps loaded", worldScenes.size());
}

}  // namespace game
