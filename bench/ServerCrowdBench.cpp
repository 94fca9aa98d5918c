// A server's frame with a crowd of the game's own player objects on the sample map, each one's
// client reduced to a link that walks its character about the meadow and reports every move as
// the owner's transform synchronisation does. Besides the frame, its parts are timed apart: the
// incoming commands (the transport's receive), the components' fixed updates, the physics step,
// the components' per-frame walk (Update, routines, LateUpdate) and the network's late update.
// A live server rests between its frames (most of a 30 Hz period at these sizes), and what a
// frame reads has largely left the caches by the next: `rest_ms` runs each frame after such a
// rest, which costs it more than a frame run straight after the last.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "bench/FrameTimes.h"
#include "bench/NewCharacter.h"
#include "bench/OwnerWalker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Subsystem.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/transports/memory/MemoryTransport.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/DatabaseModule.h"
#include "game/player/GameComponents.h"
#include "game/player/PlayerParts.h"
#include "game/world/WorldMap.h"
#include "game/world/WorldModule.h"
#include "tests/support/TestEngine.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 30;  // the server's tick
constexpr float kWander = 3;         // each walker stays this near the crowd's centre

const std::filesystem::path kSource = EMBERVEIL_SOURCE_DIR;

// Marks in the frame: subsystems run in the order they were added, so one added before the
// server's and the physics world's and one after them bracket each of their calls.
struct Marks {
  Clock::time_point earlyStart, earlyEnd, fixedStart, lateStart, lateEnd;
  double commands = 0, fixedUpdates = 0, physics = 0, walk = 0, late = 0;
  Clock::time_point last;  // the end of the last bracket
  void Clear() { commands = fixedUpdates = physics = walk = late = 0; }
};

template <int Side>
struct Probe final : engine::Subsystem {
  explicit Probe(Marks& marks) : m(marks) {}
  static double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  }
  void EarlyUpdate() override {
    const auto now = Clock::now();
    if (Side == 0) {
      m.earlyStart = now;
    } else {
      m.commands += Seconds(m.earlyStart, now);
      m.last = now;
    }
  }
  void FixedStep(float) override {
    const auto now = Clock::now();
    if (Side == 0) {
      m.fixedUpdates += Seconds(m.last, now);
      m.fixedStart = now;
    } else {
      m.physics += Seconds(m.fixedStart, now);
      m.last = now;
    }
  }
  void LateUpdate() override {
    const auto now = Clock::now();
    if (Side == 0) {
      m.walk += Seconds(m.last, now);
      m.lateStart = now;
    } else {
      m.late += Seconds(m.lateStart, now);
    }
  }
  Marks& m;
};

struct Crowd {
  explicit Crowd(int players)
      : network(std::make_shared<engine::net::MemoryNetwork>()), transport(network), host("server") {
    game::RegisterGameComponents();
    engine::Engine& e = host.engine;
    engine::Engine::Scope scope(e);
    e.AddSubsystem<Probe<0>>(marks);
    net = &engine::net::NetworkServer::Of(e);
    auto& physics = engine::physics::PhysicsWorld::Of(e);
    e.AddSubsystem<Probe<1>>(marks);
    physics.SetLayers(
        engine::physics::LayerSettings::Load(kSource / "content" / "settings" / "layers.json"));
    game::LoadWorldMap(e, kSource / "content" / "maps" / "sample.tmj", {.server = true});
    e.CreateObject("World").AddComponent<game::WorldModule>().WorldIsLoaded = true;
    e.CreateObject("Database").AddComponent<game::DatabaseModule>(kSource / "content" /
                                                                   "definitions");
    engine::ObjectTemplate player = game::MakePlayerTemplate();
    e.templates().Register(player);
    net->Listen(transport);
    for (int i = 0; i < players; ++i)
      walkers.push_back(std::make_unique<bench::OwnerWalker>(network, kWander, true));
    for (int i = 0; i < 30 && net->connections().size() < walkers.size(); ++i) Frame();

    // The crowd stands in the open west of the meadow, the map's first confiner, clear of its
    // walls: a player turns before a wall, and the walkers' moves are all honest.
    const engine::Vector2 centre{4.5f, 7.5f};
    std::uniform_real_distribution<float> unit(0, 1);
    size_t placed = 0;
    for (auto& [id, connection] : net->connections()) {
      if (placed == walkers.size()) break;
      engine::GameObject* object = e.templates().Instantiate(player.name);
      const float a = unit(random) * 6.2831853f, r = kWander * std::sqrt(unit(random));
      const engine::Vector2 at = centre + engine::Vector2{r * std::cos(a), r * std::sin(a)};
      object->transform().SetPosition(at);
      object->SetScene("Meadow");
      object->SetName(fmt::format("Player{:03}", placed));
      if (!bench::FillNewCharacter(*object, static_cast<int>(placed), false)) filled = false;
      net->AddPlayerForConnection(*connection, *object);
      bench::OwnerWalker& w = *walkers[placed++];
      w.sync = object->GetComponent<engine::net::NetworkTransform>();
      w.home = centre;
      w.at = at;
      w.nextSend = w.lastSend = e.time().unscaledTime;
    }
    // Past the logins' protections and the detectors' start.
    for (int i = 0; i < static_cast<int>(11 / kFrame); ++i) Frame();
  }

  void Frame() {
    const double now = host.engine.time().unscaledTime + kFrame;
    for (auto& w : walkers) {
      w->transport.EarlyUpdate();
      w->Move(now, random);
    }
    host.Frame(kFrame);
  }

  std::shared_ptr<engine::net::MemoryNetwork> network;
  engine::net::MemoryServerTransport transport;
  testing_support::TestEngine host;
  engine::net::NetworkServer* net = nullptr;
  Marks marks;
  std::vector<std::unique_ptr<bench::OwnerWalker>> walkers;
  std::mt19937 random{7};
  bool filled = true;
};

// One server frame of the crowd; the parts' means per frame as counters, in microseconds.
void BM_ServerCrowdFrame(benchmark::State& state) {
  engine::ScopedLogCapture quiet;
  const int players = static_cast<int>(state.range(0));
  const auto rest = std::chrono::milliseconds(state.range(1));
  Crowd crowd(players);
  if (!crowd.filled || crowd.net->connections().size() != static_cast<size_t>(players)) {
    state.SkipWithError("the crowd did not come in");
    return;
  }
  std::vector<double> frames;
  crowd.marks.Clear();
  for (auto _ : state) {
    state.PauseTiming();
    const double now = crowd.host.engine.time().unscaledTime + kFrame;
    for (auto& w : crowd.walkers) {
      w->transport.EarlyUpdate();
      w->Move(now, crowd.random);
    }
    crowd.host.clock->Advance(kFrame);
    if (rest.count() > 0) std::this_thread::sleep_for(rest);
    state.ResumeTiming();
    const auto start = Clock::now();
    crowd.host.engine.Step();
    frames.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  const double n = static_cast<double>(state.iterations());
  const Marks& m = crowd.marks;
  int resets = 0;
  for (auto& w : crowd.walkers) resets += w->resets;
  state.counters["resets"] = resets;
  state.counters["commands_us"] = m.commands / n * 1e6;
  state.counters["fixed_updates_us"] = m.fixedUpdates / n * 1e6;
  state.counters["physics_us"] = m.physics / n * 1e6;
  state.counters["walk_us"] = m.walk / n * 1e6;
  state.counters["net_late_us"] = m.late / n * 1e6;
  bench_frames::ReportFrameTimes(state, frames, players);
}
BENCHMARK(BM_ServerCrowdFrame)
    ->ArgNames({"players", "rest_ms"})
    ->Args({100, 0})
    ->Args({250, 0})
    ->Args({500, 0})
    ->Args({500, 28})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

}  // namespace
