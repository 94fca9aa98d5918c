#include <benchmark/benchmark.h>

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

}  // namespace
