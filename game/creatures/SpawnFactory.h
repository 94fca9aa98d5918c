#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/Identifiers.h"

namespace engine {
class GameObject;
}

namespace game {

// The one place where the server creates networked creatures. The server scene holds one; the
// latest created is the engine's singleton.
class SpawnFactory final : public engine::Component {
 public:
  std::string monsterTemplate = "Monster";

  static SpawnFactory* Singleton();

  // Server: a new monster at the position on the map, set up and spawned for every observer;
  // null where no server runs or the template cannot be built.
  engine::GameObject* SpawnMonster(MonsterIdentifier monsterId, engine::Vector2 position,
                                   std::string_view scene);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
