/*
 * Makes the creature code available to the engine by name: components with the fields a map can
 * set, and the templates that monsters and ground items are built from. A template lists
 * components by their registered names with starting properties, and its build callback then adds
 * what such a list does not express, namely layers and child objects. Field setters that read JSON
 * text return an error message, and SetPopulation returns an empty one on success. Names here tie
 * registration, templates and maps together, so a rename must reach all of them.
 */
#include "game/combat/TargetClickModule.h"
#include "game/creatures/CreatureComponents.h"

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/RemoteCalls.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/creatures/GroundItemModule.h"
#include "game/creatures/MonsterAIModule.h"
#include "game/creatures/MonsterAbilityModule.h"
#include "game/creatures/MonsterDetectorModule.h"
#include "game/creatures/MonsterMovementModule.h"
#include "game/creatures/MonsterPresentationModule.h"
#include "game/creatures/MonsterSkinModule.h"
#include "game/creatures/MonsterCombatModule.h"
#include "game/creatures/MonsterModule.h"
#include "game/creatures/MonsterSpawnerModule.h"
#include "game/creatures/SpawnFactory.h"
#include "game/creatures/WorldBossManager.h"

namespace game {

namespace {

// A spawner's populations as a map carries them: a JSON list of rows
// [{"MonsterId": "Rat", "MaxPopulation": 3, "RespawnInterval": 10, "RespawnRadius": 4}].
std::string SetPopulation(MonsterSpawnerModule& spawner, const engine::PropertyValue& value) {
  const auto* text = std::get_if<std::string>(&value);
  if (!text) return "expected a JSON list of populations";
  // The false turns exceptions off: malformed text gives a discarded value, which is not an array
  // and so fails the next check.
  const nlohmann::json rows = nlohmann::json::parse(*text, nullptr, false);
  if (!rows.is_array()) return "expected a JSON list of populations";
  // Rows are collected aside first, so an error in the third row leaves the spawner with its
  // former populations, not with two new ones.
  std::vector<MonsterPopulationData> parsed;
  for (const nlohmann::json& row : rows) {
    if (!row.is_object()) return "a population is not an object";
    MonsterPopulationData data;
    if (!TryParse(row.value("MonsterId", std::string()), data.MonsterId) ||
        data.MonsterId == MonsterIdentifier::None)
      return "unknown monster in a population";
    // Numbers left out of a row become 0, and no range is checked here.
    data.MaxPopulation = row.value("MaxPopulation", 0);
    data.RespawnInterval = row.value("RespawnInterval", 0.0f);
    data.RespawnRadius = row.value("RespawnRadius", 0.0f);
    parsed.push_back(std::move(data));
  }
  // Replaces the whole list rather than adding to it; an empty JSON list therefore clears the
  // populations.
  spawner.populationConfig = std::move(parsed);
  return {};
}

// Twenty times the 0.3 radius of the monster's own collider, in the same units.
constexpr float kDetectionRadius = 6.0f;

// Looks the layer up in the physics world of the object's own engine. Callers apply a result of 0
// or more and otherwise leave the object's layer as it is.
int LayerOf(engine::GameObject& object, std::string_view name) {
  return engine::physics::PhysicsWorld::Of(object.engine()).layers().NameToLayer(name);
}

}  // namespace

// The names given here are the ones MakeMonsterTemplate and MakeGroundItemTemplate list. Some they
// use, such as ConditionModule, NavigatorModule and Rigidbody2D, are not registered by this
// function and must be known to the registry by other means.
void RegisterCreatureComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  registry.Register<MonsterModule>("MonsterModule")
      .Field("groundItemPrefab", &MonsterModule::groundItemPrefab);
  engine::net::RegisterNetworkBehaviour<MonsterModule>("MonsterModule");
  engine::net::RegisterNetworkComponent<MonsterCombatModule>("MonsterCombatModule");
  engine::net::RegisterNetworkComponent<GroundItemModule>("GroundItemModule");
  engine::net::RegisterNetworkComponent<MonsterMovementModule>("MonsterMovementModule");
  registry.Register<MonsterAbilityModule>("MonsterAbilityModule");
  registry.Register<MonsterDetectorModule>("MonsterDetectorModule");
  registry.Register<MonsterPresentationModule>("MonsterPresentationModule").Visual();
  registry.Register<MonsterSkinModule>("MonsterSkinModule").Visual();
  registry.Register<TargetClickModule>("TargetClickModule");
  registry.Register<MonsterAIModule>("MonsterAIModule")
      .Field("raycastDistance", &MonsterAIModule::raycastDistance);
  registry.Register<SpawnFactory>("SpawnFactory")
      .Field("monsterTemplate", &SpawnFactory::monsterTemplate);
  registry.Register<MonsterSpawnerModule>("MonsterSpawnerModule")
      .Field("population", std::function<std::string(MonsterSpawnerModule&,
                                                     const engine::PropertyValue&)>(SetPopulation))
      .Field("respawnLoopInterval", &MonsterSpawnerModule::respawnLoopInterval)
      .Field("destroyPopulationInterval", &MonsterSpawnerModule::destroyPopulationInterval)
      .Field("minDistance", &MonsterSpawnerModule::minDistance)
      .Field("dontDestroyPopulation", &MonsterSpawnerModule::dontDestroyPopulation)
      .Field("isTrainingRespawn", &MonsterSpawnerModule::isTrainingRespawn)
      .Field("maxSpawnAttempts", &MonsterSpawnerModule::maxSpawnAttempts);
  // Only a value that is not text is refused here; reading the list is left to the manager, whose
  // message is passed on.
  registry.Register<WorldBossManager>("WorldBossManager")
      .Field("worldBosses",
             [](WorldBossManager& manager, const engine::PropertyValue& value) -> std::string {
               const auto* text = std::get_if<std::string>(&value);
               return text ? manager.SetWorldBosses(*text) : "expected a JSON list of world bosses";
             });
}

// The name is the object's and the tag stays "Monster" whatever name is passed. The component list
// mirrors what MonsterAIModule fetches in its Start, so taking one out can silently switch off
// part of the behaviour, for example attacks by ability.
engine::ObjectTemplate MakeMonsterTemplate(const std::string& name) {
  engine::ObjectTemplate monster;
  monster.name = name;
  monster.tag = "Monster";
  monster.components = {{"NetworkIdentity", {}},
                        {"MonsterModule", {}},
                        {"ConditionModule", {}},
                        {"MonsterCombatModule", {}},
                        // Before the movement module, which reads where it put the copy.
                        {"NetworkTransform", {{"serverAuthority", true}}},
                        {"MonsterMovementModule", {}},
                        {"MonsterAbilityModule", {}},
                        {"MonsterDetectorModule", {}},
                        {"MonsterAIModule", {}},
                        // Consulted and stopped only: monsters steer themselves.
                        {"NavigatorModule", {{"stopDistance", 1.0}}},
                        {"MonsterPresentationModule", {}},
                        {"Rigidbody2D", {{"freezeRotation", true}}},
                        {"CircleCollider2D", {{"radius", 0.3}}},
                        {"TargetClickModule", {}}};
  // Receives the object being built, so each monster gets a detection area of its own.
  monster.build = [](engine::GameObject& object) {
    if (const int layer = LayerOf(object, "Monster"); layer >= 0) object.SetLayer(layer);
    // The detection area: a trigger on the monster's body, reported to the detector.
    engine::GameObject& area = object.engine().CreateObject("Detection Area");
    // The area is a child, so it moves with the monster, and a separate object, so it can have the
    // Trigger layer while the body keeps the Monster layer.
    area.SetParent(&object, false);
    if (const int layer = LayerOf(object, "Trigger"); layer >= 0) area.SetLayer(layer);
    auto& trigger = area.AddComponent<engine::physics::CircleCollider2D>();
    trigger.SetRadius(kDetectionRadius);
    // As a trigger it reports overlaps without pushing anything; a solid circle of this size would
    // shove other bodies away.
    trigger.SetIsTrigger(true);
  };
  return monster;
}

// The collider is a trigger, so an item on the ground does not block movement.
engine::ObjectTemplate MakeGroundItemTemplate(const std::string& name) {
  engine::ObjectTemplate item;
  item.name = name;
  item.tag = "GroundItem";
  item.components = {{"NetworkIdentity", {}},
                     {"GroundItemModule", {}},
                     {"CircleCollider2D", {{"radius", 0.25}, {"isTrigger", true}}}};
  item.build = [](engine::GameObject& object) {
    if (const int layer = LayerOf(object, "GroundItem"); layer >= 0) object.SetLayer(layer);
    // The names come from GroundItemModule because that class finds the children by name again.
    // They start inactive: its OnStartClient switches on the particles and the spotlight, while
    // its Setup destroys those two on the server. The indicator is touched by neither.
    for (const char* child : {GroundItemModule::kParticlesChild, GroundItemModule::kSpotlightChild,
                              GroundItemModule::kIndicatorChild}) {
      engine::GameObject& part = object.engine().CreateObject(child);
      part.SetParent(&object, false);
      part.SetActive(false);
    }
  };
  return item;
}

// Both templates take their default names, "Monster" and "GroundItem".
void RegisterCreatureTemplates(engine::Engine& engine) {
  engine.templates().Register(MakeMonsterTemplate());
  engine.templates().Register(MakeGroundItemTemplate());
}

}  // namespace game
