#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"
#include "bench/SinkTransport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Transform.h"
#include "engine/net/NetComponents.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/SyncVar.h"
#include "engine/net/Transport.h"
#include "engine/net/TransformSnapshots.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/NetTestWorld.h"

namespace {

using bench_net::SinkTransport;

// A crowd in one small place: every player within 8 units of the centre, all in view of one
// another, each walking a circle and sending its moves as a client does. The server's frames are
// timed one by one (the clients' are not); "relay B/s" is what one observer is told of the
// others' places a second. "tiered" is the server as it runs; "every move" tells every observer
// of every move, as without tiers.
void BM_RelayCrowd(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  const bool tiered = state.range(1) != 0;
  engine::ScopedLogCapture quiet;
  engine::net::RegisterNetComponents();
  testing_support::NetTestWorld world;
  engine::ObjectTemplate walker;
  walker.name = "Walker";
  walker.components = {{"NetworkIdentity", {}}, {"NetworkTransform", {}}};
  world.AddTemplate(walker);
  if (!tiered) {
    world.net.relayTiers.nearCount = static_cast<std::size_t>(players);
    world.net.relayTiers.nearRange = 1e6f;
  }
  bench_net::DigestTransport digest(world.serverTransport);
  world.net.Listen(digest);
  for (int i = 0; i < players; ++i) world.AddClient();
  world.RunUntil([&] { return world.net.connections().size() == static_cast<size_t>(players); });
  int index = 0;
  for (auto& [id, connection] : world.net.connections()) {
    engine::GameObject* object = world.server.engine.templates().Instantiate("Walker");
    const float angle = 6.2831853f * static_cast<float>(index) / static_cast<float>(players);
    const float radius = 8.0f * std::sqrt(static_cast<float>(index % 97) / 97.0f);
    object->transform().SetPosition(engine::Vector2{radius * std::cos(angle), radius * std::sin(angle)});
    object->SetScene("Meadow");
    world.net.AddPlayerForConnection(*connection, *object);
    ++index;
  }
  for (auto& c : world.clients) c->net.Ready();
  testing_support::MessageCapture capture(world.clients.front()->net);
  capture.Capture<engine::net::TransformSnapshotsMessage>();
  world.Frames(30, 1.0 / 30);

  constexpr double kFrame = 1.0 / 30;
  int frame = 0;
  auto walk = [&] {
    ++frame;
    for (auto& c : world.clients) {
      engine::net::NetworkIdentity* own = c->net.localPlayer();
      if (!own) continue;
      engine::Transform& t = own->gameObject().transform();
      const float a = 0.1f * static_cast<float>(frame) + static_cast<float>(own->netId());
      t.SetPosition(engine::Vector2(t.position()) + engine::Vector2{std::cos(a), std::sin(a)} * 0.13f);
      c->host.Frame(kFrame);
    }
  };
  for (int i = 0; i < 30; ++i) {
    walk();
    world.server.Frame(kFrame);
  }
  const std::size_t before = capture.Count<engine::net::TransformSnapshotsMessage>();
  std::vector<double> frames;
  for (auto _ : state) {
    walk();
    const auto start = std::chrono::steady_clock::now();
    world.server.Frame(kFrame);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    frames.push_back(seconds);
  }
  const auto& told = capture.All<engine::net::TransformSnapshotsMessage>();
  double bytes = 0;
  for (std::size_t i = before; i < told.size(); ++i) {
    engine::net::NetworkWriter w;
    engine::net::Serializer<engine::net::TransformSnapshotsMessage>::Write(w, told[i]);
    bytes += static_cast<double>(w.Size()) + 3;  // the id and the batch's framing
  }
  bench_frames::ReportFrameTimes(state, frames);
  state.SetLabel(tiered ? "tiered" : "every move");
  digest.digest.Print("relay/" + std::to_string(players) + "/" + std::to_string(tiered));
  world.net.Shutdown();  // while the digest it sends through is still there
  state.counters["players"] = players;
  state.counters["relay B/s"] = bytes / (static_cast<double>(frames.size()) * kFrame);
}
BENCHMARK(BM_RelayCrowd)
    ->ArgNames({"players", "tiered"})
    ->ArgsProduct({{50, 100, 250, 500}, {1, 0}})
    ->Iterations(bench_net::CrowdFrames(90))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A part of a player that rarely changes: most of a character's networked components.
class QuietPart : public engine::net::NetworkBehaviour {
 public:
  engine::net::SyncVar<int32_t> A{this, 1};
  engine::net::SyncVar<int32_t> B{this, 2};
  engine::net::SyncVar<float> C{this, 3};
};
// A condition that flips for every observer, and a countdown the others follow now and then.
class Flipping : public engine::net::NetworkBehaviour {
 public:
  engine::net::SyncVar<bool> Ready{this};
};
class Counting : public engine::net::NetworkBehaviour {
 public:
  Counting() { lazyInterval = 30; }
  engine::net::SyncVar<int32_t> Left{this};
};
// Once a second, at its own moment: the countdown ticks, and the condition flips if asked.
class Ticking : public engine::Component {
 public:
  bool flips = false;
  double next = 0;
 protected:
  void Update() override {
    const double now = engine().time().time;
    if (now < next) return;
    next = now + 1;
    auto* counting = GetComponent<Counting>();
    counting->Left.SetLazily(counting->Left.Value() - 1);
    if (flips) {
      auto* flipping = GetComponent<Flipping>();
      flipping->Ready = !flipping->Ready.Value();
    }
  }
};

// The server's synchronisation of a crowd all in view of one another (every object observed by
// every player), each player of ~20 components: 16 quiet parts, a countdown ticking lazily once a
// second and, while "flipping", a condition that changes once a second for every observer (the
// login protections of a crowd that has just joined). The frames are the server's alone, into a
// transport that drops the bytes; "per player" shows how the cost grows with the crowd.
void BM_SyncCrowd(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  const bool flips = state.range(1) != 0;
  engine::ScopedLogCapture quiet;
  engine::net::RegisterNetComponents();
  static const bool registered = [] {
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<QuietPart>("BenchQuietPart");
    registry.Register<Flipping>("BenchFlipping");
    registry.Register<Counting>("BenchCounting");
    registry.Register<Ticking>("BenchTicking");
    return true;
  }();
  (void)registered;
  SinkTransport transport;  // outlives the server that uses it
  testing_support::TestEngine server("server");
  auto& net = engine::net::NetworkServer::Of(server.engine);
  engine::ObjectTemplate player;
  player.name = "BenchSyncPlayer";
  player.components = {{"NetworkIdentity", {}}, {"NetworkTransform", {}}};
  for (int i = 0; i < 16; ++i) player.components.push_back({"BenchQuietPart", {}});
  player.components.push_back({"BenchFlipping", {}});
  player.components.push_back({"BenchCounting", {}});
  player.components.push_back({"BenchTicking", {}});
  server.engine.templates().Register(player);
  net.Listen(transport);
  transport.Open(players);
  constexpr double kFrame = 1.0 / 30;
  server.Frame(kFrame);
  int index = 0;
  for (auto& [id, connection] : net.connections()) {
    engine::GameObject* object = server.engine.templates().Instantiate("BenchSyncPlayer");
    const float angle = 6.2831853f * static_cast<float>(index) / static_cast<float>(players);
    const float radius = 8.0f * std::sqrt(static_cast<float>(index % 97) / 97.0f);
    object->transform().SetPosition(engine::Vector2{radius * std::cos(angle), radius * std::sin(angle)});
    object->SetScene("Meadow");
    auto* ticking = object->GetComponent<Ticking>();
    ticking->flips = flips;
    ticking->next = static_cast<double>(index) / players;  // spread over the second
    net.AddPlayerForConnection(*connection, *object);
    ++index;
  }
  for (int i = 0; i < 60; ++i) server.Frame(kFrame);  // everyone sees everyone, ticks under way
  std::vector<double> frames;
  const double before = transport.sentBytes;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    server.Frame(kFrame);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    frames.push_back(seconds);
  }
  bench_frames::ReportFrameTimes(state, frames, players);
  state.SetLabel(flips ? "flipping" : "counting");
  transport.digest.Print("sync/" + std::to_string(players) + "/" + std::to_string(flips));
  state.counters["players"] = players;
  state.counters["B/s/player"] =
      (transport.sentBytes - before) / (static_cast<double>(frames.size()) * kFrame) / players;
}
BENCHMARK(BM_SyncCrowd)
    ->ArgNames({"players", "flipping"})
    ->ArgsProduct({{100, 250, 500}, {0, 1}})
    ->Iterations(bench_net::CrowdFrames(300))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
