/*
 * Measures the cost of a server frame while every player carries three conditions that outlast the
 * run. One template describes the player; each instance is spawned on the network, made alive and
 * given the same three prepared conditions through its ConditionModule. Ten untimed frames then
 * run before the timed loop, which does nothing but advance the server.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetworkServer.h"
#include "game/combat/ConditionModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/ConditionKinds.h"
#include "game/player/GameComponents.h"
#include "tests/support/NetTestWorld.h"

namespace {

// In the conditions' time unit, seconds; at 0.02 a frame this lasts 50 billion frames, so none
// runs out while timing.
constexpr float kForever = 1e9f;

// Sets just the fields shared by the condition kinds; the caller fills in the strength, whose name
// differs by kind (Power or Amount).
template <typename Kind>
std::unique_ptr<Kind> Endless(game::ConditionIdentifier id, float interval) {
  auto condition = std::make_unique<Kind>();
  condition->ConditionId = id;
  condition->IntervalDuration = interval;
  condition->ConditionDuration = kForever;
  return condition;
}

// Server frames with a crowd of players, each carrying a heal over time (acting every half
// second), a speed boost and a slow, all running for the whole benchmark.
void BM_ConditionsTickingOnAServer(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  game::RegisterGameComponents();
  testing_support::NetTestWorld world;
  engine::ObjectTemplate player;
  player.name = "BenchPlayer";
  player.tag = "Player";
  player.components = {{"NetworkIdentity", {}},      {"PlayerStatsModule", {}},
                       {"PlayerAttributeModule", {}}, {"PlayerCombatModule", {}},
                       {"PlayerPvPModule", {}},      {"ConditionModule", {}}};
  world.AddTemplate(player);
  world.Listen();

  auto regen = Endless<game::HealOverTimeCondition>(game::ConditionIdentifier::Regen, 0.5f);
  regen->Power = 10;
  auto haste = Endless<game::SpeedBoostCondition>(game::ConditionIdentifier::Haste, 1);
  haste->Amount = 20;
  auto slow = Endless<game::SlowMovementCondition>(game::ConditionIdentifier::Frost, 1);
  slow->Amount = 30;

  for (int i = 0; i < players; ++i) {
    engine::GameObject* object = world.server.engine.templates().Instantiate(player.name);
    object->SetScene("bench");
    world.net.Spawn(*object);
    auto* stats = object->GetComponent<game::PlayerStatsModule>();
    // Set before the conditions are added, so that each of them starts on a living player.
    stats->Alive = true;
    stats->Health = 100;
    auto* conditions = object->GetComponent<game::ConditionModule>();
    conditions->AddCondition(*regen, nullptr, 20);
    conditions->AddCondition(*haste, nullptr, 0);
    conditions->AddCondition(*slow, nullptr, 0);
  }
  // Lets the work that follows spawning happen outside the measurement.
  world.server.Frames(10);

  // At 0.02 seconds a frame, a heal with its 0.5 second interval falls due once in 25 frames, so
  // the mean time blends frames with and without healing.
  for (auto _ : state) world.server.Frame(0.02);
  state.counters["players"] = players;
  // Three AddCondition calls per player: 500 players make 1500.
  state.counters["conditions"] = players * 3;
}
BENCHMARK(BM_ConditionsTickingOnAServer)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
