#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "engine/core/Math.h"
#include "game/core/definitions/EffectSound.h"

namespace engine {
class GameObject;
}

namespace game {

// One effect object to create on a client.
struct EffectSpawn {
  std::string_view Prefab;                   // the visual template's asset path
  engine::Vector3 Position;                  // used when there is no parent
  engine::GameObject* Parent;                // when set, the object goes under it at its origin
  float SimulationSpeed;                     // for every particle system in the object
  std::optional<engine::Color> SpriteColor;  // for every sprite in the object, when given
  float Lifetime;                            // seconds until the object is destroyed
  std::span<const EffectSound> Sounds = {};  // played by the object, each after its delay
};

// Creates the objects that effect definitions play. The client's presentation registers one as
// the engine's singleton; where none is registered (the server) effects show nothing.
class IEffectSpawner {
 public:
  virtual ~IEffectSpawner() = default;
  virtual void SpawnEffect(const EffectSpawn& spawn) = 0;
  // A floating text object made from the template.
  virtual void SpawnText(std::string_view prefab, engine::Vector3 position, engine::Color colour,
                         std::string_view text) = 0;
};

}  // namespace game
