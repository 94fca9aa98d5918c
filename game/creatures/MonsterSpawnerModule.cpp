/*
 * Keeps a server-side population of monsters around a point while players are inside its trigger.
 * Start sizes the slots, Update refills empty ones at an interval, and the trigger callbacks count
 * players. When the last one leaves, refilling stops and a delayed routine clears the monsters
 * unless the settings keep them; a player coming back stops that routine. started_ is set only
 * where the server runs, so elsewhere the rest does nothing.
 */
#include "game/creatures/MonsterSpawnerModule.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/creatures/MonsterCombatModule.h"
#include "game/creatures/SpawnFactory.h"
#include "game/world/PlayerTrigger.h"

namespace game {

namespace {

bool ServerRuns(const engine::Component& component) {
  return engine::net::NetworkServer::Of(component.engine()).active();
}

}  // namespace

void MonsterSpawnerModule::Start() {
  if (!ServerRuns(*this)) return;
  started_ = true;
  attempts_ = 0;
  // One slot per allowed monster; a negative maximum counts as none.
  for (MonsterPopulationData& row : populationConfig)
    row.SpawnedPopulation.assign(static_cast<std::size_t>(std::max(row.MaxPopulation, 0)),
                                 SpawnData{});
}

void MonsterSpawnerModule::Update() {
  if (!started_ || !active_) return;
  const double now = engine().time().time;
  if (now - respawnLoopTime_ < respawnLoopInterval) return;
  respawnLoopTime_ = now;
  RefillPopulation();
}

// Frees the spawn points of monsters that no longer exist, so that new ones may be placed there.
// Runs before each refill, ahead of the distance checks.
void MonsterSpawnerModule::ReleaseEmptySlots() {
  for (MonsterPopulationData& row : populationConfig)
    for (SpawnData& slot : row.SpawnedPopulation)
      if (!slot.SpawnedObject) slot.Position.reset();
}

void MonsterSpawnerModule::RefillPopulation() {
  if (!started_) return;
  const auto now = static_cast<float>(engine().time().time);
  ReleaseEmptySlots();
  for (MonsterPopulationData& row : populationConfig) {
    for (SpawnData& slot : row.SpawnedPopulation) {
      if (playerPopulation_ == 0) continue;
      if (slot.SpawnedObject) {
        // Renewed while the monster exists, so the respawn interval counts from the last loop that
        // saw it, not from its spawn.
        slot.AliveTime = now;
        continue;
      }
      if (now - slot.AliveTime < row.RespawnInterval) continue;
      const std::optional<engine::Vector2> at = GetSpawnPosition(row.RespawnRadius);
      // No room on the disc: the slot waits for a later loop.
      if (!at) continue;
      SpawnFactory* factory = SpawnFactory::Singleton();
      if (!factory) return;
      slot.AliveTime = now;
      slot.SpawnTime = now;
      slot.SpawnedObject = factory->SpawnMonster(row.MonsterId, *at, gameObject().scene());
      // Only randomly placed monsters reserve their point; those put on the centre would otherwise
      // block the area around it.
      if (slot.SpawnedObject && !isTrainingRespawn && row.RespawnRadius != 0) slot.Position = *at;
    }
  }
}

// Compares with reserved spawn points of all rows, not with where monsters have walked since. A
// distance of exactly minDistance is allowed.
bool MonsterSpawnerModule::IsTooCloseToOtherPositions(engine::Vector2 position) const {
  for (const MonsterPopulationData& row : populationConfig)
    for (const SpawnData& slot : row.SpawnedPopulation)
      if (slot.Position && engine::Vector2::Distance(*slot.Position, position) < minDistance)
        return true;
  return false;
}

bool MonsterSpawnerModule::HasCollision(engine::Vector2 start, engine::Vector2 end) {
  engine::Engine* current = engine::Engine::CurrentOrNull();
  if (!current) return false;
  const int32_t mask = engine::physics::PhysicsWorld::Of(*current).layers().GetMask(
      {"PathCollision", "FullCollision"});
  return static_cast<bool>(engine::physics::Physics2D::Linecast(*current, start, end, mask));
}

// Returns the centre for training or a zero radius, with no checks. Otherwise it draws points
// until one is far enough from the others and has a clear line to the centre, or the attempts run
// out and the result is empty.
std::optional<engine::Vector2> MonsterSpawnerModule::GetSpawnPosition(float radius) {
  const engine::Vector2 centre = transform().position();
  if (isTrainingRespawn || radius == 0) return centre;
  auto& random = engine().random();
  std::optional<engine::Vector2> found;
  do {
    ++attempts_;
    // A uniform distance favours the middle: half of the draws fall within half the radius, which
    // is a quarter of the area.
    const float distance = random.Range(0.0f, radius);
    const float angle = random.Range(0.0f, 6.2831855f);
    const engine::Vector2 candidate{centre.x + distance * std::cos(angle),
                                    centre.y + distance * std::sin(angle)};
    // In a do-while loop, continue goes to the condition, so a rejected point still counts against
    // maxSpawnAttempts.
    if (IsTooCloseToOtherPositions(candidate)) continue;
    if (HasCollision(centre, candidate) || HasCollision(candidate, centre)) continue;
    found = candidate;
  } while (!found && attempts_ < maxSpawnAttempts);
  attempts_ = 0;
  return found;
}

void MonsterSpawnerModule::OnTriggerEnter2D(engine::Collider2D& other) {
  if (PlayerOf(other)) PlayerEntered();
}

void MonsterSpawnerModule::OnTriggerExit2D(engine::Collider2D& other) {
  if (PlayerOf(other)) PlayerLeft();
}

void MonsterSpawnerModule::PlayerEntered() {
  if (!started_) return;
  ++playerPopulation_;
  active_ = true;
  if (destroyRoutine_) StopRoutine(*destroyRoutine_);
}

void MonsterSpawnerModule::PlayerLeft() {
  if (!started_) return;
  const int32_t before = playerPopulation_;
  playerPopulation_ = std::max(0, playerPopulation_ - 1);
  // Only the step from 1 to 0 goes on: with 2 players one leaving changes just the count, and a
  // stray exit at 0 doesn't restart the clearing.
  if (before != 1) return;
  active_ = false;
  if (destroyRoutine_) StopRoutine(*destroyRoutine_);
  if (!dontDestroyPopulation) destroyRoutine_ = StartRoutine(DestroySpawnedPopulation());
}

// Waits before each pass, which gives a returning player time to cancel. Monsters with a target
// are spared and cause another pass; the rest are destroyed at once, so a population can vanish in
// stages.
engine::Routine MonsterSpawnerModule::DestroySpawnedPopulation() {
  bool retry = true;
  while (retry) {
    co_await engine::WaitForSecondsRealtime(destroyPopulationInterval);
    retry = false;
    for (MonsterPopulationData& row : populationConfig) {
      for (SpawnData& slot : row.SpawnedPopulation) {
        engine::GameObject* monster = slot.SpawnedObject.Get();
        if (!monster) continue;
        auto* combat = monster->GetComponent<MonsterCombatModule>();
        if (combat && combat->CurrentTarget.Value() != 0) {
          retry = true;
          continue;
        }
        engine::net::NetworkServer::Of(engine()).Destroy(*monster);
        slot.SpawnedObject.Reset();
        slot.Position.reset();
        // Forgets the last time alive, so once the clock itself exceeds RespawnInterval the slot
        // can refill on the first loop after a player returns.
        slot.AliveTime = 0;
        slot.SpawnTime = 0;
      }
    }
  }
}

}  // namespace game
