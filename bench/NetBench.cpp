#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/net/NetComponents.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/SyncList.h"
#include "engine/net/SyncVar.h"
#include "tests/support/NetTestWorld.h"

namespace {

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

// 500 players scattered over a 300 x 300 area (about 45 observers each with the default range);
// every frame each changes three fields and one list element.
void BM_ServerFrameSyncing500Players(benchmark::State& state) {
  constexpr int kPlayers = 500;
  engine::ScopedLogCapture quiet;
  engine::net::RegisterNetComponents();
  engine::ComponentRegistry::Global().Register<BenchPlayer>("BenchPlayer");
  testing_support::NetTestWorld world;
  engine::ObjectTemplate player;
  player.name = "BenchPlayer";
  player.components = {{"NetworkIdentity", {}}, {"BenchPlayer", {}}};
  world.AddTemplate(player);
  world.net.rebuildInterval = 1e9f;  // observers stay put: the frame measures state sync
  world.Listen();
  for (int i = 0; i < kPlayers; ++i) world.AddClient();
  world.RunUntil([&] { return world.net.connections().size() == kPlayers; });

  std::mt19937 random(1);
  std::uniform_real_distribution<float> place(0, 300);
  std::vector<BenchPlayer*> players;
  for (auto& [id, connection] : world.net.connections()) {
    engine::GameObject* object = world.server.engine.templates().Instantiate("BenchPlayer");
    object->transform().SetPosition(engine::Vector2{place(random), place(random)});
    auto* behaviour = object->GetComponent<BenchPlayer>();
    for (int item = 0; item < 8; ++item) behaviour->Items.Add(item);
    world.net.AddPlayerForConnection(*connection, *object);
    players.push_back(behaviour);
  }
  for (auto& c : world.clients) c->net.Ready();
  world.Frames(5);
  size_t observers = 0;
  for (BenchPlayer* p : players) observers += p->netIdentity()->observers().size();

  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (BenchPlayer* p : players) {
      p->Health = frame % 100;
      p->Mana = (frame * 3) % 100;
      p->Destination = engine::Vector2{static_cast<float>(frame % 300), 1.0f};
      p->Items.Set(static_cast<size_t>(frame % 8), frame);
    }
    world.server.Frame(0.02);
    // The clients read what was sent, so that nothing piles up; not part of the server's frame.
    state.PauseTiming();
    for (auto& c : world.clients) c->host.Frame(0.02);
    state.ResumeTiming();
  }
  state.SetLabel("per server frame");
  state.counters["players"] = kPlayers;
  state.counters["observers per player"] = static_cast<double>(observers) / kPlayers;
}
BENCHMARK(BM_ServerFrameSyncing500Players)->Unit(benchmark::kMillisecond);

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
  world.Listen();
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
