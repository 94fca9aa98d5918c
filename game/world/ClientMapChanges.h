#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "game/core/IMapChanges.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

// The client keeps only its own character's map loaded. A change of that map waits the
// character, hides the world behind the HUD's pictures, loads the new map where the server has
// it, unloads every other one, bounds the follow camera by the map's "Confiner" object (the one
// the character stands in, where a map tags several) and lets the character go again. A map that cannot be loaded or has no confiner is logged and the
// character is let go all the same: it is never left frozen.
class ClientMapChanges final : public engine::Subsystem, public IMapChanges {
 public:
  static constexpr double kFadeDelay = 1.0;     // seconds behind the fade before the load
  static constexpr double kCameraSettle = 0.1;  // seconds before the camera's bounds are rebuilt
  static constexpr const char* kConfinerTag = "Confiner";

  // Made and registered as the engine's map changes on first use.
  static ClientMapChanges& Of(engine::Engine& engine);
  explicit ClientMapChanges(engine::Engine& engine);
  ~ClientMapChanges() override;

  // Brings a map in; false (logged) when it cannot. By default the world root's map list, each
  // map at the place the server puts it, files under `content`.
  std::function<bool(const std::string& sceneName)> load;
  std::filesystem::path content;
  // Called with each new map's root: the client's drawing of its tiles.
  std::function<void(engine::GameObject& mapRoot)> onLoaded;
  // Applies the camera-distance preference to the follow camera, once it is on again inside the
  // new map's bounds.
  std::function<void()> applyCameraDistance;

  // The HUD's pictures; none is shown when unset. The background covers the first load.
  engine::Ref<engine::GameObject> background;
  engine::Ref<engine::GameObject> fadeOutPicture;
  engine::Ref<engine::GameObject> fadeInPicture;

  bool firstSceneLoaded() const { return firstSceneLoaded_; }

  engine::Routine ChangeMap(PlayerMapModule& player, std::string sceneName) override;

 private:
  bool LoadFromWorld(const std::string& sceneName);
  void UnloadAllBut(const std::string& sceneName);
  // The follow camera on the player inside the map's confiner; false without a confiner.
  bool BoundCamera(PlayerMapModule& player, const std::string& sceneName);
  void ShowPictures(bool changing);

  engine::Engine& engine_;
  bool firstSceneLoaded_ = false;
};

}  // namespace game
