#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

// The world root: on the server it loads every map of the world, side by side, and tells the
// world's other parts (the teleport validator) once all of them are in. Nothing on a client.
class WorldModule final : public engine::Component {
 public:
  static constexpr float kMapSpacing = 1000;  // world units between two maps' corners

  // The map files of the world, in order; a map's scene is named after its file.
  std::vector<std::string> worldScenes;
  // Templates of the world's networked objects (the clock and rain), made and spawned on the
  // server once the maps are in.
  std::vector<std::string> worldObjects;
  // True once every map of worldScenes has finished loading; never when one failed.
  bool WorldIsLoaded = false;

  // A map could not be loaded (logged with its problems): the server should not run.
  bool failed() const { return failed_; }

 protected:
  void Start() override;

 private:
  engine::Routine LoadWhenServer();
  void LoadWorld();

  bool failed_ = false;
};

}  // namespace game
