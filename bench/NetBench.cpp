#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/SinkTransport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetComponents.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/SyncList.h"
#include "engine/net/SyncVar.h"
#include "engine/net/Transport.h"
#include "tests/support/NetTestWorld.h"
#include "tests/support/TestEngine.h"

namespace {

using bench_net::SinkTransport;

using engine::net::NetworkReader;
using engine::net::NetworkWriter;

const engine::Guid kGuid = engine::Guid::Parse("6f9619ff-8b86-d011-b42d-00cf4fc964ff");

// One record of the kinds game messages carry: flags, small and large integers, floats, a
// name, a position and an identifier.
void WriteRecord(NetworkWriter& w, int i) {
  w.WriteBool(i & 1);
  w.WriteByte(static_cast<uint8_t>(i));
  w.WriteInt32(i % 100);
  w.WriteInt32(-i * 7919);
  w.WriteVarUInt(static_cast<uint64_t>(i) * 1'000'003);
  w.WriteFloat(i * 0.5f);
  w.WriteDouble(i * 0.25);
  w.WriteString("Emberveil sword of ages");
  w.WriteVector2({i * 1.5f, -i * 2.5f});
  w.WriteGuid(kGuid);
}

void ReadRecord(NetworkReader& r) {
  benchmark::DoNotOptimize(r.ReadBool());
  benchmark::DoNotOptimize(r.ReadByte());
  benchmark::DoNotOptimize(r.ReadInt32());
  benchmark::DoNotOptimize(r.ReadInt32());
  benchmark::DoNotOptimize(r.ReadVarUInt());
  benchmark::DoNotOptimize(r.ReadFloat());
  benchmark::DoNotOptimize(r.ReadDouble());
  benchmark::DoNotOptimize(r.ReadString());
  benchmark::DoNotOptimize(r.ReadVector2());
  benchmark::DoNotOptimize(r.ReadGuid());
}

constexpr int kRecords = 1000;

void BM_WriterMixedFields(benchmark::State& state) {
  NetworkWriter writer;
  size_t bytes = 0;
  for (auto _ : state) {
    writer.Clear();
    for (int i = 0; i < kRecords; ++i) WriteRecord(writer, i);
    bytes = writer.Size();
    benchmark::DoNotOptimize(writer.Data().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriterMixedFields);

void BM_ReaderMixedFields(benchmark::State& state) {
  NetworkWriter writer;
  for (int i = 0; i < kRecords; ++i) WriteRecord(writer, i);
  for (auto _ : state) {
    NetworkReader reader(writer.Data());
    for (int i = 0; i < kRecords; ++i) ReadRecord(reader);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * writer.Size()));
}
BENCHMARK(BM_ReaderMixedFields);

class BenchPlayer : public engine::net::NetworkBehaviour {
 public:
  BenchPlayer() { syncInterval = 0; }  // every frame's changes go out that frame
  engine::net::SyncVar<int32_t> Health{this, 100};
  engine::net::SyncVar<int32_t> Mana{this, 50};
  engine::net::SyncVar<engine::Vector2> Destination{this};
  engine::net::SyncList<int32_t> Items{this};
};

// What only the owner hears of.
class BenchPurse : public engine::net::NetworkBehaviour {
 public:
  BenchPurse() {
    syncMode = engine::net::SyncMode::Owner;
    syncInterval = 0;
  }
  engine::net::SyncVar<int32_t> Gold{this};
};

void RegisterBenchTypes() {
  static const bool registered = [] {
    engine::net::RegisterNetComponents();
    engine::ComponentRegistry::Global().Register<BenchPlayer>("BenchPlayer");
    engine::ComponentRegistry::Global().Register<BenchPurse>("BenchPurse");
    return true;
  }();
  (void)registered;
}

constexpr double kFrameSeconds = 1.0 / 30;
constexpr float kBaseSide = 300;  // 500 players on 300 x 300: about 40 observers each
constexpr int kBasePlayers = 500;

// Players walking about one map on a server at 30 Hz with the default interest range and rebuild
// interval; every frame each changes three fields and one list element, and its owner-only gold.
// Frame times are taken one by one for their percentiles.
void RunCrowd(benchmark::State& state, int players, float side) {
  engine::ScopedLogCapture quiet;
  RegisterBenchTypes();
  SinkTransport transport;  // outlives the server that uses it
  testing_support::TestEngine server("server");
  auto& net = engine::net::NetworkServer::Of(server.engine);
  engine::ObjectTemplate player;
  player.name = "BenchPlayer";
  player.components = {{"NetworkIdentity", {}}, {"BenchPlayer", {}}, {"BenchPurse", {}}};
  server.engine.templates().Register(player);
  net.Listen(transport);
  transport.Open(players);
  server.Frame(kFrameSeconds);

  std::mt19937 random(1);
  std::uniform_real_distribution<float> place(0, side);
  std::uniform_real_distribution<float> turn(0, 6.2831853f);
  struct Walker {
    engine::GameObject* object;
    BenchPlayer* state;
    BenchPurse* purse;
    engine::Vector2 velocity;
  };
  std::vector<Walker> walkers;
  for (auto& [id, connection] : net.connections()) {
    engine::GameObject* object = server.engine.templates().Instantiate("BenchPlayer");
    object->transform().SetPosition(engine::Vector2{place(random), place(random)});
    object->SetScene("Meadow");  // players see each other only on the same map
    auto* behaviour = object->GetComponent<BenchPlayer>();
    for (int item = 0; item < 8; ++item) behaviour->Items.Add(item);
    net.AddPlayerForConnection(*connection, *object);
    const float angle = turn(random);
    // Walking speed: 4 units a second.
    walkers.push_back({object, behaviour, object->GetComponent<BenchPurse>(),
                       engine::Vector2{std::cos(angle) * 4, std::sin(angle) * 4}});
  }

  int frame = 0;
  auto step = [&] {
    ++frame;
    for (Walker& w : walkers) {
      engine::Vector3 at = w.object->transform().position();
      at.x += w.velocity.x * static_cast<float>(kFrameSeconds);
      at.y += w.velocity.y * static_cast<float>(kFrameSeconds);
      // Bounce off the edges so that the density stays put.
      if (at.x < 0 || at.x > side) w.velocity.x = -w.velocity.x;
      if (at.y < 0 || at.y > side) w.velocity.y = -w.velocity.y;
      w.object->transform().SetPosition(engine::Vector2{at.x, at.y});
      w.state->Health = frame % 100;
      w.state->Mana = (frame * 3) % 100;
      w.state->Destination = engine::Vector2{static_cast<float>(frame % 300), 1.0f};
      w.state->Items.Set(static_cast<size_t>(frame % 8), frame);
      w.purse->Gold = frame;
    }
    server.Frame(kFrameSeconds);
  };
  for (int i = 0; i < 30; ++i) step();  // everyone has met everyone near them

  std::vector<double> frameSeconds;
  frameSeconds.reserve(state.max_iterations);
  size_t pairs = 0;
  const uint64_t bytesBefore = transport.sentBytes;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    step();
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(elapsed);
    frameSeconds.push_back(elapsed);
    for (const Walker& w : walkers)
      pairs += w.object->GetComponent<engine::net::NetworkIdentity>()->observers().size();
  }
  std::sort(frameSeconds.begin(), frameSeconds.end());
  auto percentile = [&](double p) {
    if (frameSeconds.empty()) return 0.0;
    const auto index = static_cast<size_t>(p * static_cast<double>(frameSeconds.size() - 1));
    return frameSeconds[index] * 1e3;
  };
  double total = 0;
  for (double s : frameSeconds) total += s;
  const double frames = static_cast<double>(frameSeconds.size());
  const double pairsPerFrame = frames > 0 ? static_cast<double>(pairs) / frames : 0;
  transport.digest.Print("crowd/" + std::to_string(players) + "/" + std::to_string(side));
  state.counters["players"] = players;
  state.counters["observers/player"] = pairsPerFrame / players;
  state.counters["pairs"] = pairsPerFrame;
  state.counters["p50_ms"] = percentile(0.50);
  state.counters["p99_ms"] = percentile(0.99);
  state.counters["ns/pair"] = pairsPerFrame > 0 ? total / frames / pairsPerFrame * 1e9 : 0;
  state.counters["B/s/player"] = frames > 0
                                     ? static_cast<double>(transport.sentBytes - bytesBefore) /
                                           frames / kFrameSeconds / players
                                     : 0;
}

// The crowd at the density of 500 on 300 x 300: cost grows with the players.
void BM_ServerFrameCrowdFixedDensity(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  RunCrowd(state, players, kBaseSide * std::sqrt(static_cast<float>(players) / kBasePlayers));
}
BENCHMARK(BM_ServerFrameCrowdFixedDensity)
    ->ArgName("players")
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The crowd packed on 300 x 300 whatever its size: observer pairs grow with the square.
void BM_ServerFrameCrowdFixedArea(benchmark::State& state) {
  RunCrowd(state, static_cast<int>(state.range(0)), kBaseSide);
}
BENCHMARK(BM_ServerFrameCrowdFixedArea)
    ->ArgName("players")
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(150)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Interest upkeep on a crowded map: 200 players walking among the objects of a 600 x 600 area
// (a few hundred objects within range of each at 20,000), a tenth of the objects moving each
// frame. The frames are timed one by one: "full" rebuilds every view in one frame, as a single
// pass over the world would; "spread" is the server as it runs, each view once per interval.
void BM_InterestUpkeep(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const bool spread = state.range(1) != 0;
  constexpr int kPlayers = 200;
  constexpr float kSide = 600;
  engine::ScopedLogCapture quiet;
  engine::net::RegisterNetComponents();
  testing_support::NetTestWorld world;
  engine::ObjectTemplate marker;
  marker.name = "Marker";
  marker.components = {{"NetworkIdentity", {}}};
  world.AddTemplate(marker);
  world.net.rebuildInterval = spread ? 0.25f : 0.0f;
  bench_net::DigestTransport digest(world.serverTransport);
  world.net.Listen(digest);
  for (int i = 0; i < kPlayers; ++i) world.AddClient();
  world.RunUntil([&] { return world.net.connections().size() == kPlayers; });

  std::mt19937 random(1);
  std::uniform_real_distribution<float> place(0, kSide);
  std::uniform_real_distribution<float> step(-0.5f, 0.5f);
  auto make = [&] {
    engine::GameObject* object = world.server.engine.templates().Instantiate("Marker");
    object->transform().SetPosition(engine::Vector2{place(random), place(random)});
    object->SetScene("Meadow");
    return object;
  };
  std::vector<engine::GameObject*> players;
  for (auto& [id, connection] : world.net.connections()) {
    players.push_back(make());
    world.net.AddPlayerForConnection(*connection, *players.back());
  }
  for (auto& c : world.clients) c->net.Ready();
  std::vector<engine::GameObject*> things;
  for (int i = 0; i < objects; ++i) {
    things.push_back(make());
    world.net.Spawn(*things.back());
  }
  world.Frames(20);
  size_t pairs = 0;
  for (auto& [id, connection] : world.net.connections()) pairs += connection->observing().size();

  auto wander = [&](engine::GameObject& o) {
    const engine::Vector2 at = o.transform().position();
    o.transform().SetPosition(engine::Vector2{std::clamp(at.x + step(random), 0.0f, kSide),
                                              std::clamp(at.y + step(random), 0.0f, kSide)});
  };
  std::vector<double> frames;
  size_t next = 0;
  for (auto _ : state) {
    for (engine::GameObject* p : players) wander(*p);
    for (int i = 0; i < objects / 10; ++i) wander(*things[next++ % things.size()]);
    const auto start = std::chrono::steady_clock::now();
    world.server.Frame(0.02);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    frames.push_back(seconds);
    for (auto& c : world.clients) c->host.Frame(0.02);  // they read what was sent; not timed
  }
  std::sort(frames.begin(), frames.end());
  state.SetLabel(spread ? "spread" : "full");
  digest.digest.Print("upkeep/" + std::to_string(objects) + "/" + std::to_string(spread));
  world.net.Shutdown();  // while the digest it sends through is still there
  state.counters["objects"] = objects;
  state.counters["pairs"] = static_cast<double>(pairs);
  state.counters["p99_ms"] = frames[frames.size() * 99 / 100] * 1e3;
  state.counters["max_ms"] = frames.back() * 1e3;
}
BENCHMARK(BM_InterestUpkeep)
    ->ArgsProduct({{5000, 10000, 20000}, {0, 1}})
    ->UseManualTime()
    ->Iterations(125)
    ->Unit(benchmark::kMillisecond);

}  // namespace
