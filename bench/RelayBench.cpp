#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Transform.h"
#include "engine/net/NetComponents.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/TransformSnapshots.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/NetTestWorld.h"

namespace {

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
  world.Listen();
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
  std::sort(frames.begin(), frames.end());
  state.SetLabel(tiered ? "tiered" : "every move");
  state.counters["players"] = players;
  state.counters["p50_ms"] = frames[frames.size() / 2] * 1e3;
  state.counters["p99_ms"] = frames[frames.size() * 99 / 100] * 1e3;
  state.counters["relay B/s"] = bytes / (static_cast<double>(frames.size()) * kFrame);
}
BENCHMARK(BM_RelayCrowd)
    ->ArgNames({"players", "tiered"})
    ->ArgsProduct({{50, 100, 250, 500}, {1, 0}})
    ->Iterations(90)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
