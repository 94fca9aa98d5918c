#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/Identifiers.h"

namespace engine {
class GameObject;
}

namespace game {

// One slot of a population: the monster in it and when it was last seen.
struct SpawnData {
  float AliveTime = 0;  // game clock
  float SpawnTime = 0;
  engine::Ref<engine::GameObject> SpawnedObject;
  // Where the slot's monster was placed; it keeps later spawns away while the slot is filled.
  std::optional<engine::Vector2> Position;
};

// One kind of monster a spawner keeps alive.
struct MonsterPopulationData {
  MonsterIdentifier MonsterId = MonsterIdentifier::None;
  int32_t MaxPopulation = 0;
  float RespawnInterval = 0;  // seconds
  float RespawnRadius = 0;    // world units; 0 spawns at the spawner
  std::vector<SpawnData> SpawnedPopulation;
};

// A populated place (server only): while players stand in its trigger area it refills its
// populations on a loop; some time after the last one left it removes them again, sparing the
// monsters still fighting. A spawn disc without room makes the slot wait for a later loop
// rather than stacking monsters.
class MonsterSpawnerModule final : public engine::Component {
 public:
  std::vector<MonsterPopulationData> populationConfig;
  float respawnLoopInterval = 1.0f;
  float destroyPopulationInterval = 30.0f;
  float minDistance = 1.0f;
  bool dontDestroyPopulation = false;
  bool isTrainingRespawn = false;
  int32_t maxSpawnAttempts = 10;

  int32_t PlayerPopulation() const { return playerPopulation_; }
  bool Active() const { return active_; }
  std::vector<MonsterPopulationData> Population() const { return populationConfig; }

  // A free place within the radius, or none when every try was too close to a filled slot or
  // behind a wall. The spawner's own position for training places and a radius of 0.
  std::optional<engine::Vector2> GetSpawnPosition(float radius);
  bool IsTooCloseToOtherPositions(engine::Vector2 position) const;
  static bool HasCollision(engine::Vector2 start, engine::Vector2 end);

  // One pass of the refill loop, as the update runs it.
  void RefillPopulation();
  // What the trigger area reports of player colliders.
  void PlayerEntered();
  void PlayerLeft();

 protected:
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  engine::Routine DestroySpawnedPopulation();
  // Slots whose monster is gone give their place back.
  void ReleaseEmptySlots();

  int32_t attempts_ = 0;
  int32_t playerPopulation_ = 0;
  double respawnLoopTime_ = 0;
  bool active_ = false;
  bool started_ = false;
  std::optional<engine::RoutineHandle> destroyRoutine_;
};

}  // namespace game
