/*
 * Builds a server world once per run, then times nothing but its frames. Setup goes from the
 * general to the particular: components and physics layers first, then the database and spawn
 * factory objects, then the templates, and last the players and monsters made from them. All of
 * these live in the one server engine, whose random generator also places both groups. After an
 * untimed warm-up the loop steps that same world on and on, so each frame starts from the state
 * the last one left.
 */
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/DatabaseModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/creatures/CreatureComponents.h"
#include "game/creatures/MonsterCombatModule.h"
#include "game/creatures/SpawnFactory.h"
#include "game/player/GameComponents.h"
#include "tests/support/NetTestWorld.h"

namespace {

// Server frames of a populated world: monsters with their full AI (detection areas, abilities,
// chasing, wandering) spread over a field where the players stand among them.
void BM_MonstersWithAiNextToPlayers(benchmark::State& state) {
  const int monsters = static_cast<int>(state.range(0));
  const int players = static_cast<int>(state.range(1));
  constexpr float kField = 400;  // units square
  game::RegisterGameComponents();
  testing_support::NetTestWorld world;
  engine::Engine& server = world.server.engine;
  engine::Engine::Scope scope(server);
  engine::physics::PhysicsWorld::Of(server).SetLayers(
      engine::physics::LayerSettings::Load("content/settings/layers.json"));
  server.CreateObject("Database").AddComponent<game::DatabaseModule>();
  auto& factory = server.CreateObject("Factory").AddComponent<game::SpawnFactory>();
  engine::ObjectTemplate player;
  player.name = "BenchPlayer";
  player.tag = "Player";
  player.components = {{"NetworkIdentity", {}},      {"PlayerModule", {}},
                       {"PlayerStatsModule", {}},    {"PlayerAttributeModule", {}},
                       {"PlayerCombatModule", {}},   {"ConditionModule", {}},
                       {"Rigidbody2D", {{"bodyType", std::string("Kinematic")}}},
                       {"CircleCollider2D", {{"radius", 0.25}}}};
  // Looks the layer up by name when a player is built, so the layer settings must already be
  // loaded by the first Instantiate.
  player.build = [](engine::GameObject& object) {
    object.SetLayer(
        engine::physics::PhysicsWorld::Of(object.engine()).layers().NameToLayer("Player"));
  };
  world.AddTemplate(player);
  game::RegisterCreatureTemplates(server);
  world.Listen();

  auto& random = server.random();
  for (int i = 0; i < players; ++i) {
    engine::GameObject* object = server.templates().Instantiate(player.name);
    // The same scene name is passed to SpawnMonster below; keep the two equal so that both groups
    // share one map.
    object->SetScene("bench");
    object->transform().SetPosition({random.Range(0.0f, kField), random.Range(0.0f, kField), 0});
    auto* stats = object->GetComponent<game::PlayerStatsModule>();
    // Set before Spawn, so the network server receives the player already alive and at its level.
    stats->Alive = true;
    stats->Level = 60;
    stats->Health = 1000000;
    world.net.Spawn(*object);
  }
  const game::MonsterIdentifier kinds[] = {game::MonsterIdentifier::Rat,
                                           game::MonsterIdentifier::Goblin,
                                           game::MonsterIdentifier::Orc,
                                           game::MonsterIdentifier::Imp};
  std::vector<game::MonsterCombatModule*> combat;
  for (int i = 0; i < monsters; ++i) {
    // The kinds take turns: 2000 monsters make 500 of each.
    engine::GameObject* monster = factory.SpawnMonster(
        kinds[i % 4], {random.Range(0.0f, kField), random.Range(0.0f, kField)}, "bench");
    combat.push_back(monster->GetComponent<game::MonsterCombatModule>());
  }
  world.server.Frames(100);  // detection has run, targets are taken

  for (auto _ : state) world.server.Frame(0.02);
  // Counted once after the loop, so it shows the last frame's targets and not an average.
  int engaged = 0;
  for (auto* c : combat) engaged += c->Target() ? 1 : 0;
  state.counters["monsters"] = monsters;
  state.counters["players"] = players;
  state.counters["engaged"] = engaged;
}
// The first argument is the monsters, the second the players. The library may call the function
// several times while it seeks enough iterations for three seconds, and each call repeats the
// whole setup.
BENCHMARK(BM_MonstersWithAiNextToPlayers)
    ->Args({2000, 500})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

}  // namespace
