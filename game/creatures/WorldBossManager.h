#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/Identifiers.h"

namespace engine {
class GameObject;
}

namespace game {

// Strong monsters that turn up by chance (server only): each entry rolls at its intervals, grows
// its chance with every miss, places its boss at a named spot of the manager's map, tells every
// player, and takes the boss away again when its lifetime is over.
class WorldBossManager final : public engine::Component {
 public:
  struct WorldBoss {
    MonsterIdentifier MonsterId = MonsterIdentifier::None;
    float SpawnChance = 10;         // percent: the first roll and the one after each appearance
    float RespawnCooldown = 3600;   // seconds after an appearance before rolling again
    float ChanceIncrease = 1;       // percentage points added by a missed roll
    float BossLifetime = 7200;      // seconds; 0 keeps the boss until it is killed
    std::string BossSpawnSpot;      // name of a spot of the manager's map
    float NextSpawnAttempt = 3600;  // seconds before the first roll and between missed ones
    std::string SpawnMessage;       // translation keys; empty sends nothing
    std::string DestroyMessage;

    float CurrentChance = 0;
    float NextRespawnTime = 0;  // game clock
    bool IsRespawning = false;
    engine::Ref<engine::GameObject> SpawnedBoss;
  };

  static constexpr float kToastSeconds = 5;

  std::vector<WorldBoss> worldBosses;

  // The entries as a map carries them, a JSON list of objects with the designer's fields
  // ({"MonsterId": "Pupeto", "BossSpawnSpot": "lair", ...}, the rest at their defaults). Returns
  // what is wrong, or nothing.
  std::string SetWorldBosses(std::string_view json);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Roll(std::size_t entry, float now);
  // The boss placed at its spot, or null when it could not be.
  engine::GameObject* SpawnBoss(std::size_t entry);
  engine::Routine RemoveAfterLifetime(std::size_t entry, engine::Ref<engine::GameObject> boss);
  engine::GameObject* SpotOf(const WorldBoss& boss);
  void ToastEveryPlayer(const std::string& key);
  void PostServerLog(std::string line);

  bool started_ = false;
};

}  // namespace game
