// The server's check of reported moves, per tick, for 500 players walking among walls: each
// tick every player reports one step, as the transform synchronisation hands it over; a share of
// them cheat with long jumps and are refused and pulled back.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/transports/memory/MemoryTransport.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerMovementValidatorModule.h"
#include "game/player/GameComponents.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::Vector2;
using game::PlayerMovementValidatorModule;

constexpr int kPlayers = 500;
constexpr float kArena = 200;
constexpr float kTick = 0.05f;  // the transform's send interval
constexpr float kStep = game::GameSettings::PlayerBaseSpeed * 0.02f * kTick;

struct Walker {
  PlayerMovementValidatorModule* validator;
  Vector2 at;
  Vector2 heading;
  bool cheats;
};

struct Arena {
  std::shared_ptr<engine::net::MemoryNetwork> network =
      std::make_shared<engine::net::MemoryNetwork>();
  engine::net::MemoryServerTransport transport{network};
  testing_support::TestEngine host{"bench"};
  std::vector<Walker> walkers;
  std::mt19937 random{7};

  explicit Arena(int cheatersPercent) {
    game::RegisterGameComponents();
    engine::Engine::Scope scope(host.engine);
    engine::net::NetworkServer::Of(host.engine).Listen(transport);
    engine::physics::PhysicsWorld::Of(host.engine);
    // A grid of wall segments, one every 10 units, on the default layer.
    for (float x = 5; x < kArena; x += 10)
      for (float y = 5; y < kArena; y += 10) {
        auto& wall = host.engine.CreateObject("Wall");
        wall.transform().SetPosition(Vector2{x, y});
        wall.AddComponent<engine::physics::BoxCollider2D>().SetSize(
            {(int(x) / 10) % 2 ? 4.0f : 0.2f, 3});
      }
    std::uniform_real_distribution<float> place(1, kArena - 1), turn(-1, 1);
    for (int i = 0; i < kPlayers; ++i) {
      auto& object = host.engine.CreateObject("Player");
      const Vector2 at{place(random), place(random)};
      object.transform().SetPosition(at);
      object.AddComponent<engine::net::NetworkIdentity>();
      object.AddComponent<engine::net::NetworkTransform>();
      auto& validator = object.AddComponent<PlayerMovementValidatorModule>();
      validator.wallLayerMask = 1;
      walkers.push_back({&validator, at, Vector2{turn(random), turn(random)}.Normalized(),
                         i % 100 < cheatersPercent});
    }
    host.Frame(kTick);  // starts the validators
  }

  // One report per player: a step on, or a jump for a cheater every fifth tick.
  void Tick(int tick) {
    for (Walker& w : walkers) {
      const Vector2 from = w.validator->transform().position();
      if (w.at.x < 1 || w.at.x > kArena - 1 || w.at.y < 1 || w.at.y > kArena - 1)
        w.heading = w.heading * -1.0f;
      const float length = w.cheats && tick % 5 == 0 ? 10 * kStep : kStep;
      const Vector2 to = from + w.heading * length;
      if (w.validator->ValidateMove(from, to, host.engine.time().unscaledTime)) {
        w.validator->transform().SetPosition({to.x, to.y, 0});
      } else {
        w.heading = Vector2{w.heading.y, -w.heading.x};  // blocked: turn
      }
      w.at = w.validator->transform().position();
    }
  }
};

void BM_ValidateMovesPerTick(benchmark::State& state) {
  engine::ScopedLogCapture quiet;
  Arena arena(static_cast<int>(state.range(0)));
  engine::Engine::Scope scope(arena.host.engine);
  int tick = 0;
  for (auto _ : state) {
    state.PauseTiming();
    arena.host.clock->Advance(kTick);
    arena.host.engine.Step();
    state.ResumeTiming();
    arena.Tick(++tick);
  }
  state.counters["players"] = kPlayers;
  state.SetItemsProcessed(state.iterations() * kPlayers);
}
// Percent of the players that cheat.
BENCHMARK(BM_ValidateMovesPerTick)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
