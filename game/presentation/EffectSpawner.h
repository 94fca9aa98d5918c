#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/core/Subsystem.h"
#include "game/core/definitions/IEffectSpawner.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

// The client's maker of effect objects. A prefab name "prefabs/effects/<name>.prefab" stands for
// the strip sprites/effects/<name>.png (square frames as tall as the strip, left to right),
// except the two text templates; there are no prefab files to read, so an effect's sounds come
// with its definition. A name that resolves to nothing (another folder, odd characters, a missing
// strip) is logged once and shows nothing.
class EffectSpawner final : public engine::Subsystem, public IEffectSpawner {
 public:
  static constexpr float kFrameSeconds = 0.1f;

  struct Template {
    enum class Kind { Strip, CombatText, ChatText };
    Kind kind = Kind::Strip;
    std::string strip;  // the texture's content path, for a strip
  };
  // What a prefab name stands for, without loading anything.
  static std::optional<Template> Resolve(std::string_view prefab);

  // Made and registered as the engine's effect spawner on first use.
  static EffectSpawner& Of(engine::Engine& engine);
  explicit EffectSpawner(engine::Engine& engine);
  ~EffectSpawner() override;

  // The folder the effects' sounds are read from (the strips come through the render world's
  // textures).
  std::filesystem::path content = "content";

  // A strip plays once and goes after its last frame when the definition's lifetime is no longer
  // than one pass, and loops until the lifetime ends otherwise. Null when nothing was made.
  engine::GameObject* Spawn(const EffectSpawn& spawn);
  engine::GameObject* Text(std::string_view prefab, engine::Vector3 position, engine::Color colour,
                           std::string_view text);

  void SpawnEffect(const EffectSpawn& spawn) override { Spawn(spawn); }
  void SpawnText(std::string_view prefab, engine::Vector3 position, engine::Color colour,
                 std::string_view text) override {
    Text(prefab, position, colour, text);
  }

 private:
  void Unknown(std::string_view prefab, std::string_view reason);

  engine::Engine& engine_;
  std::unordered_set<std::string> reported_;
};

}  // namespace game
