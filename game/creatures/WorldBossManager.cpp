/*
 * Runs the server's bosses as a list of entries that wait, roll and then stand in the world.
 * SetWorldBosses fills the list, Start sets the clocks, and Update calls Roll for an entry whose
 * time has come and whose boss is gone. A hit goes through SpawnBoss to the SpawnFactory, which
 * may leave a timer routine running to remove that boss. Entries are passed by index, and
 * SpawnedBoss is the state that rolls and timer share.
 */
#include "game/creatures/WorldBossManager.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/net/SideGuards.h"
#include "game/core/DiscordModule.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerModule.h"
#include "game/core/ServerSettings.h"
#include "game/creatures/SpawnFactory.h"
#include "game/world/MapSpots.h"

namespace game {

// Rows are collected in a local list that replaces worldBosses only at the end, so a returned
// message means the current bosses are unchanged. Text that is not JSON parses to a discarded
// value, which is no array and gets the first message.
std::string WorldBossManager::SetWorldBosses(std::string_view json) {
  const nlohmann::json rows = nlohmann::json::parse(json, nullptr, false);
  if (!rows.is_array()) return "expected a JSON list of world bosses";
  std::vector<WorldBoss> parsed;
  for (const nlohmann::json& row : rows) {
    if (!row.is_object()) return "a world boss is not an object";
    WorldBoss boss;
    if (!TryParse(row.value("MonsterId", std::string()), boss.MonsterId) ||
        boss.MonsterId == MonsterIdentifier::None)
      return "unknown monster in a world boss";
    try {
      // A missing key keeps the default from WorldBoss; a value of the wrong type throws and is
      // reported below with the boss's name.
      boss.SpawnChance = row.value("SpawnChance", boss.SpawnChance);
      boss.RespawnCooldown = row.value("RespawnCooldown", boss.RespawnCooldown);
      boss.ChanceIncrease = row.value("ChanceIncrease", boss.ChanceIncrease);
      boss.BossLifetime = row.value("BossLifetime", boss.BossLifetime);
      boss.BossSpawnSpot = row.value("BossSpawnSpot", boss.BossSpawnSpot);
      boss.NextSpawnAttempt = row.value("NextSpawnAttempt", boss.NextSpawnAttempt);
      boss.SpawnMessage = row.value("SpawnMessage", boss.SpawnMessage);
      boss.DestroyMessage = row.value("DestroyMessage", boss.DestroyMessage);
    } catch (const nlohmann::json::exception&) {
      return fmt::format("a field of world boss {} has the wrong kind", NameOf(boss.MonsterId));
    }
    parsed.push_back(std::move(boss));
  }
  worldBosses = std::move(parsed);
  return {};
}

void WorldBossManager::Start() {
  // Without an active server started_ stays false, which keeps Update idle.
  if (!engine::net::ServerActive(*this)) return;
  started_ = true;
  const auto now = static_cast<float>(engine().time().time);
  for (WorldBoss& boss : worldBosses) {
    boss.CurrentChance = boss.SpawnChance;
    boss.IsRespawning = false;
    // The first roll waits a whole attempt interval, 3600 seconds after the start with the
    // default.
    boss.NextRespawnTime = now + boss.NextSpawnAttempt;
    if (!SpotOf(boss))
      engine::Log::Error("World boss {}: map '{}' has no spot '{}'; it will not appear",
                         NameOf(boss.MonsterId), gameObject().scene(), boss.BossSpawnSpot);
  }
}

void WorldBossManager::Update() {
  if (!started_) return;
  const auto now = static_cast<float>(engine().time().time);
  for (std::size_t entry = 0; entry < worldBosses.size(); ++entry) {
    const WorldBoss& boss = worldBosses[entry];
    // The cooldown counts from the appearance, so it can end while the boss still stands. With the
    // defaults it is over after 3600 seconds and the lifetime after 7200; the next roll then waits
    // until SpawnedBoss is empty.
    if (now < boss.NextRespawnTime || boss.IsRespawning || boss.SpawnedBoss) continue;
    Roll(entry, now);
  }
}

void WorldBossManager::Roll(std::size_t entry, float now) {
  WorldBoss& boss = worldBosses[entry];
  // With the defaults a draw above 10 misses and the next attempt hits at 11 or less, then at 12.
  // From 100 upwards a roll cannot miss.
  if (engine().random().Range(0.0f, 100.0f) > boss.CurrentChance) {
    boss.CurrentChance += boss.ChanceIncrease;
    boss.NextRespawnTime = now + boss.NextSpawnAttempt;
    return;
  }
  boss.IsRespawning = true;
  // Only a boss that stands in the world is announced; the cooldown runs either way, so a
  // content fault costs one log line per cooldown rather than one per frame.
  if (SpawnBoss(entry)) {
    PostServerLog(fmt::format("World Boss {} respawned!", NameOf(boss.MonsterId)));
    if (!boss.SpawnMessage.empty()) ToastEveryPlayer(boss.SpawnMessage);
  } else {
    engine::Log::Warning("World Boss {} not placed", NameOf(boss.MonsterId));
  }
  boss.IsRespawning = false;
  boss.CurrentChance = boss.SpawnChance;
  boss.NextRespawnTime = now + boss.RespawnCooldown;
}

engine::GameObject* WorldBossManager::SpawnBoss(std::size_t entry) {
  WorldBoss& boss = worldBosses[entry];
  if (boss.SpawnedBoss) return nullptr;
  engine::GameObject* spot = SpotOf(boss);
  SpawnFactory* factory = SpawnFactory::Singleton();
  if (!spot || !factory) return nullptr;
  const engine::Vector2 at = spot->transform().position();
  engine::GameObject* monster = factory->SpawnMonster(boss.MonsterId, at, spot->scene());
  if (!monster) return nullptr;
  boss.SpawnedBoss = monster;
  if (boss.BossLifetime != 0) StartRoutine(RemoveAfterLifetime(entry, monster));
  return monster;
}

// The Ref is a parameter by value, so the suspended routine keeps its own copy and can still tell
// after the wait whether that boss exists.
engine::Routine WorldBossManager::RemoveAfterLifetime(std::size_t entry,
                                                      engine::Ref<engine::GameObject> boss) {
  const float lifetime = worldBosses[entry].BossLifetime;
  co_await engine::WaitForSeconds(lifetime);
  // The timer belongs to its own boss: one killed early may have been replaced since, and the
  // newcomer has a timer of its own.
  if (!boss || boss->IsBeingDestroyed() || entry >= worldBosses.size()) co_return;
  // Looked up after the wait, since a reference held across it would dangle if the list had been
  // replaced meanwhile.
  WorldBoss& entryNow = worldBosses[entry];
  engine::net::NetworkServer::Of(engine()).Destroy(*boss);
  // Emptying the entry lets Update roll again; an entry that already holds another boss must keep
  // it.
  if (entryNow.SpawnedBoss == boss.Get()) entryNow.SpawnedBoss.Reset();
  if (!entryNow.DestroyMessage.empty()) ToastEveryPlayer(entryNow.DestroyMessage);
  PostServerLog(fmt::format("World Boss {} destroyed after {} seconds.", NameOf(entryNow.MonsterId),
                            lifetime));
}

engine::GameObject* WorldBossManager::SpotOf(const WorldBoss& boss) {
  return FindSpot(engine(), gameObject().scene(), boss.BossSpawnSpot);
}

void WorldBossManager::ToastEveryPlayer(const std::string& key) {
  for (const auto& [id, connection] : engine::net::NetworkServer::Of(engine()).connections()) {
    // Connections without an identity have no object to carry the message and are passed over.
    if (!connection || !connection->identity()) continue;
    if (auto* player = connection->identity()->GetComponent<PlayerModule>())
      player->Target<&PlayerModule::TargetShowInfoToastPopup>(key, kToastSeconds);
  }
}

void WorldBossManager::PostServerLog(std::string line) {
  engine::Log::Info("{}", line);
  NetworkModule* network = NetworkModule::SingletonOrNull();
  if (!network) return;
  // The line goes to the local log first because it is moved away here. The routine is started on
  // the network module rather than on this manager.
  network->StartRoutine(DiscordModule::SendServerLogChannel(
      WebhooksOf(network->Settings()),
      std::move(line)));
}

}  // namespace game
