// What one player's link carries in a crowd: the game's own player objects (every networked
// component they have), N of them in one place, arriving together and then walking. The server
// runs as it does in the game; its sends are taken apart by message kind (a state or spawn by
// the component whose bytes they are, a remote call by its name), so that the table shows where
// each player's download goes: the join (every other player's spawn) apart from the steady
// state. One watcher is a whole client with the game's template, which must end up seeing all
// the others; the walkers are bare links that send their moves as an owning client does.
#include <benchmark/benchmark.h>

#include <cxxabi.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "bench/FrameTimes.h"
#include "bench/NewCharacter.h"
#include "bench/OwnerWalker.h"
#include "bench/SinkTransport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Transform.h"
#include "engine/net/Batcher.h"
#include "engine/net/MessagePacking.h"
#include "engine/net/MessageRegistry.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/RemoteCallRegistry.h"
#include "engine/net/TransformSnapshots.h"
#include "engine/net/Unbatcher.h"
#include "engine/net/transports/memory/MemoryTransport.h"
#include "game/core/ConnectionMessages.h"
#include "game/core/DatabaseModule.h"
#include "game/player/GameComponents.h"
#include "game/player/PlayerParts.h"
#include "tests/support/ForwardingServerTransport.h"
#include "tests/support/NetTestWorld.h"

namespace {

using engine::net::NetworkReader;
using engine::net::NetworkWriter;
using Tally = std::map<std::string, double>;

constexpr double kFrame = 1.0 / 30;  // the server's tick
constexpr float kCrowdRadius = 10;   // every player within this of the centre
constexpr double kSteadySeconds = 10;

std::string ClassName(const engine::net::NetworkBehaviour& behaviour) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> plain(
      abi::__cxa_demangle(typeid(behaviour).name(), nullptr, nullptr, &status), &std::free);
  std::string name = status == 0 && plain ? plain.get() : typeid(behaviour).name();
  if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

// Names the bytes of one message the server sent or received.
class Classifier {
 public:
  explicit Classifier(engine::net::NetworkServer& server) : server_(server) {
    game::RegisterGameMessages(registry_);
    registry_.Register<engine::net::SpawnMessage>();
    registry_.Register<engine::net::ObjectDestroyMessage>();
    registry_.Register<engine::net::ObjectHideMessage>();
    registry_.Register<engine::net::ChangeOwnerMessage>();
    registry_.Register<engine::net::EntityStateMessage>();
    registry_.Register<engine::net::RpcMessage>();
    registry_.Register<engine::net::CommandMessage>();
    registry_.Register<engine::net::NetworkPingMessage>();
    registry_.Register<engine::net::NetworkPongMessage>();
    registry_.Register<engine::net::TransformSnapshotsMessage>();
  }

  // Adds the message's bytes (and its frame's) to the tally; a detailed tally splits state by
  // component.
  void Add(std::span<const uint8_t> message, Tally& tally, Tally* detail) {
    const double framed =
        static_cast<double>(message.size() + NetworkWriter::VarUIntSize(message.size()));
    NetworkReader reader(message);
    const uint16_t id = engine::net::ReadMessageId(reader);
    std::string kind;
    if (id == engine::net::MessageId<engine::net::SpawnMessage>()) {
      kind = "Spawn";
      if (detail) SplitSpawn(message, *detail);
    } else if (id == engine::net::MessageId<engine::net::EntityStateMessage>()) {
      kind = "EntityState";
      if (detail) {
        auto m = engine::net::ReadMessageBody<engine::net::EntityStateMessage>(reader);
        SplitState(m.netId, m.payload, "State ", *detail);
      }
    } else if (id == engine::net::MessageId<engine::net::RpcMessage>() ||
               id == engine::net::MessageId<engine::net::CommandMessage>()) {
      auto m = engine::net::ReadMessageBody<engine::net::RpcMessage>(reader);
      const auto* call = engine::net::RemoteCallRegistry::Global().Find(m.functionHash);
      kind = std::string(call && call->kind == engine::net::RemoteCallKind::Command ? "Cmd "
                                                                                   : "Rpc ") +
             (call ? call->name : "?");
    } else if (id == engine::net::MessageId<engine::net::TransformSnapshotsMessage>()) {
      auto m = engine::net::ReadMessageBody<engine::net::TransformSnapshotsMessage>(reader);
      kind = m.atRest ? "Snapshots at rest" : "Snapshots moving";
      tally["  (snapshots)"] += static_cast<double>(m.snapshots.size());
    } else {
      const auto name = registry_.NameOf(id);
      kind = name ? std::string(*name) : fmt::format("message {}", id);
      if (kind.ends_with("Message")) kind.resize(kind.size() - 7);
    }
    tally[kind] += framed;
  }

 private:
  void SplitSpawn(std::span<const uint8_t> message, Tally& detail) {
    NetworkReader reader(message);
    engine::net::ReadMessageId(reader);
    auto m = engine::net::ReadMessageBody<engine::net::SpawnMessage>(reader);
    const double header =
        static_cast<double>(message.size() + NetworkWriter::VarUIntSize(message.size())) -
        static_cast<double>(m.payload.size());
    detail["Spawn header"] += header;
    SplitState(m.netId, m.payload, "Spawn ", detail);
  }

  void SplitState(engine::net::NetId netId, const std::vector<uint8_t>& payload,
                  const std::string& prefix, Tally& detail) {
    const engine::net::NetworkIdentity* identity = server_.FindSpawned(netId);
    NetworkReader reader(payload);
    const uint64_t mask = reader.ReadVarUInt();
    double accounted = 0;
    if (identity)
      for (std::size_t i = 0; i < identity->behaviours().size() && i < 64; ++i) {
        if (!(mask & (uint64_t{1} << i))) continue;
        const std::size_t at = reader.Position();
        const uint64_t size = reader.ReadVarUInt();
        reader.ReadBytes(static_cast<std::size_t>(size));
        const auto bytes = static_cast<double>(reader.Position() - at);
        detail[prefix + ClassName(*identity->behaviours()[i])] += bytes;
        accounted += bytes;
      }
    detail[prefix + "(mask)"] += static_cast<double>(payload.size()) - accounted;
  }

  engine::net::NetworkServer& server_;
  engine::net::MessageRegistry registry_;
};

// Every packet the server sends or receives taken apart and counted on its way.
class CountingTransport final : public testing_support::ForwardingServerTransport {
 public:
  using ForwardingServerTransport::ForwardingServerTransport;

  void Use(Classifier* classifier) { classifier_ = classifier; }
  // Counting starts over into these.
  void CountInto(Tally* down, Tally* up, Tally* detail) {
    down_ = down;
    up_ = up;
    detail_ = detail;
  }

  bool Start() override {
    Events passed = events_;
    passed.data = [this](int id, std::span<const uint8_t> packet, int channel) {
      if (up_) Count(packet, *up_, nullptr, nullptr);
      if (events_.data) events_.data(id, packet, channel);
    };
    inner_.SetEvents(passed);
    return inner_.Start();
  }
  void Send(int connectionId, std::span<const uint8_t> packet, int channel) override {
    auto& reassembly = fragments_.try_emplace(connectionId, engine::net::Batcher::kMaxFragmentedSize)
                           .first->second;
    if (down_) Count(packet, *down_, detail_, channel == engine::net::kReliable ? &reassembly : nullptr);
    ForwardingServerTransport::Send(connectionId, packet, channel);
  }

 private:
  void Count(std::span<const uint8_t> packet, Tally& tally, Tally* detail,
             engine::net::Reassembly* reassembly) {
    tally["(total)"] += static_cast<double>(packet.size());
    tally["(packets)"] += 1;
    double messages = 0;
    engine::net::Unbatcher batch(packet, reassembly);
    while (auto message = batch.Next()) {
      classifier_->Add(*message, tally, detail);
      messages += static_cast<double>(message->size() + NetworkWriter::VarUIntSize(message->size()));
    }
    // The packet's header, and the framing of fragments.
    tally["Packet headers"] += static_cast<double>(packet.size()) - messages;
  }

  Classifier* classifier_ = nullptr;
  Tally* down_ = nullptr;
  Tally* up_ = nullptr;
  Tally* detail_ = nullptr;
  std::unordered_map<int, engine::net::Reassembly> fragments_;
};

struct Crowd {
  // Without the watcher every player is a walker, and the server's work is all there is.
  explicit Crowd(int players, bool withWatcher = true)
      : network(std::make_shared<engine::net::MemoryNetwork>()),
        memory(network),
        transport(memory),
        server("server"),
        net(engine::net::NetworkServer::Of(server.engine)),
        classifier(net) {
    game::RegisterGameComponents();
    engine::ObjectTemplate player = game::MakePlayerTemplate();
    server.engine.templates().Register(player);
    templateName = player.name;
    {
      engine::Engine::Scope scope(server.engine);
      server.engine.CreateObject("Database").AddComponent<game::DatabaseModule>(
          std::filesystem::path(EMBERVEIL_SOURCE_DIR) / "content" / "definitions");
    }
    transport.Use(&classifier);
    net.Listen(transport);
    // The watcher: a whole client at the centre.
    if (withWatcher) {
      watcher = std::make_unique<testing_support::NetTestWorld::Client>(network, "watcher");
      watcher->engine().templates().Register(player);
      watcher->net.Connect(watcher->transport, "memory");
    }
    for (int i = withWatcher ? 1 : 0; i < players; ++i)
      walkers.push_back(std::make_unique<bench::OwnerWalker>(network, kCrowdRadius, false));
  }

  // The walkers' moves, then the server's frame; returns the seconds the server's frame took.
  double Frame() {
    const double now = server.engine.time().unscaledTime + kFrame;
    for (auto& w : walkers) {
      w->transport.EarlyUpdate();
      w->Move(now, random);
    }
    const auto start = std::chrono::steady_clock::now();
    server.Frame(kFrame);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (watcher) watcher->host.Frame(kFrame);
    return seconds;
  }

  // Every player into the world at once, at a place of its own in the crowd, and on until the
  // watcher has seen them all.
  void Join() {
    const std::size_t links = walkers.size() + (watcher ? 1 : 0);
    for (int i = 0; i < 30 && net.connections().size() < links; ++i) Frame();
    const auto placing = std::chrono::steady_clock::now();
    std::uniform_real_distribution<float> unit(0, 1);
    const int first = watcher ? 1 : 0;  // the first connection is the watcher's
    int placed = 0;
    for (auto& [id, connection] : net.connections()) {
      engine::GameObject* object = server.engine.templates().Instantiate(templateName);
      engine::Vector2 at{};
      if (placed >= first) {
        const float a = unit(random) * 6.2831853f, r = kCrowdRadius * std::sqrt(unit(random));
        at = {r * std::cos(a), r * std::sin(a)};
      }
      object->transform().SetPosition(at);
      object->SetScene("Meadow");
      object->SetName(fmt::format("Player{:03}", placed));
      {
        engine::Engine::Scope scope(server.engine);
        if (!bench::FillNewCharacter(*object, placed, true)) filled = false;
      }
      net.AddPlayerForConnection(*connection, *object);
      if (placed >= first) {
        bench::OwnerWalker& w = *walkers[static_cast<std::size_t>(placed - first)];
        w.sync = object->GetComponent<engine::net::NetworkTransform>();
        w.at = at;
        w.nextSend = w.lastSend = server.engine.time().unscaledTime;
      }
      ++placed;
    }
    joinSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - placing).count();
    if (watcher) {
      watcher->net.Ready();
      for (int i = 0; i < 300 && !AllSeen(); ++i) joinSeconds += Frame();
    } else {
      for (int i = 0; i < 30; ++i) joinSeconds += Frame();
    }
  }

  // The server's time spent on the join: placing every player, and its frames until all are seen.
  double joinSeconds = 0;

  bool filled = true;
  bool AllSeen() const { return watcher && watcher->net.spawned().size() >= walkers.size() + 1; }

  std::shared_ptr<engine::net::MemoryNetwork> network;
  engine::net::MemoryServerTransport memory;
  CountingTransport transport;
  testing_support::TestEngine server;
  engine::net::NetworkServer& net;
  Classifier classifier;
  std::string templateName;
  std::unique_ptr<testing_support::NetTestWorld::Client> watcher;
  std::vector<std::unique_ptr<bench::OwnerWalker>> walkers;
  std::mt19937 random{7};
};

double Get(const Tally& t, const std::string& k) {
  auto it = t.find(k);
  return it == t.end() ? 0.0 : it->second;
}

// The three phases: the join (until the watcher has seen everyone), the settling after it (the
// logins' protections run out) and the steady state.
struct Phases {
  Tally join, settle, steady, up, detail;
};

void PrintTable(int players, const Phases& p, double settleSeconds, double steadySeconds) {
  const double clients = players;
  fmt::print("\n{} players in one crowd: bytes per client\n", players);
  fmt::print("  {:<40} {:>10} {:>12} {:>12}\n", "kind", "join KB", "settle B/s", "steady B/s");
  std::map<std::string, double> kinds;
  for (const Tally* t : {&p.join, &p.settle, &p.steady})
    for (const auto& [kind, bytes] : *t)
      if (!kind.starts_with("(") && !kind.starts_with(" ")) kinds[kind] = 0;
  std::vector<std::pair<double, std::string>> order;
  for (const auto& [kind, _] : kinds)
    order.emplace_back(-Get(p.steady, kind) / steadySeconds - Get(p.settle, kind) / settleSeconds -
                           Get(p.join, kind) / 1e3,
                       kind);
  std::sort(order.begin(), order.end());
  auto row = [&](const std::string& label, const std::string& kind) {
    fmt::print("  {:<40} {:>10.2f} {:>12.1f} {:>12.1f}\n", label, Get(p.join, kind) / clients / 1024,
               Get(p.settle, kind) / clients / settleSeconds,
               Get(p.steady, kind) / clients / steadySeconds);
  };
  for (const auto& [_, kind] : order) row(kind, kind);
  row("all down", "(total)");
  fmt::print("  {:<40} {:>10.1f} {:>12.1f} {:>12.1f}\n", "packets down (per second after the join)",
             Get(p.join, "(packets)") / clients, Get(p.settle, "(packets)") / clients / settleSeconds,
             Get(p.steady, "(packets)") / clients / steadySeconds);
  fmt::print("  {:<40} {:>10} {:>12.1f} {:>12.1f}\n", "places relayed (per second)", "",
             Get(p.settle, "  (snapshots)") / clients / settleSeconds,
             Get(p.steady, "  (snapshots)") / clients / steadySeconds);
  fmt::print("  {:<40} {:>10} {:>12} {:>12.1f}\n", "all up (per walker)", "", "",
             Get(p.up, "(total)") / (clients - 1) / steadySeconds);
  if (std::getenv("WIRE_DETAIL")) {
    fmt::print("  state by component (spawns: join KB; state: steady B/s)\n");
    for (const auto& [kind, bytes] : p.detail)
      fmt::print("    {:<38} {:>10.2f}\n", kind,
                 kind.starts_with("Spawn") ? bytes / clients / 1024 : bytes / clients / steadySeconds);
  }
}

void BM_CrowdWire(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  engine::ScopedLogCapture quiet(std::getenv("WIRE_LOG") == nullptr);
  constexpr double kSettleSeconds = 11;  // a login's protection lasts 10 s
  for (auto _ : state) {
    Crowd crowd(players);
    Phases p;
    Tally joinDetail, settleDetail;
    crowd.transport.CountInto(&p.join, nullptr, &joinDetail);
    crowd.Join();
    if (!crowd.filled) {
      state.SkipWithError("a character could not be filled");
      return;
    }
    if (!crowd.AllSeen() || !crowd.watcher->net.localPlayer()) {
      state.SkipWithError("the watcher did not see every player");
      return;
    }
    auto run = [&](double seconds) {
      for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) crowd.Frame();
    };
    crowd.transport.CountInto(&p.settle, nullptr, &settleDetail);
    run(kSettleSeconds);
    crowd.transport.CountInto(&p.steady, &p.up, &p.detail);
    run(kSteadySeconds);
    crowd.transport.CountInto(nullptr, nullptr, nullptr);
    if (!crowd.AllSeen()) {
      state.SkipWithError("the watcher lost sight of players");
      return;
    }
    for (const auto& [k, v] : joinDetail)
      if (k.starts_with("Spawn")) p.detail[k] = v;
    for (const auto& [k, v] : settleDetail)
      if (k.starts_with("State")) p.detail["Settling " + k] = v * kSteadySeconds / kSettleSeconds;
    PrintTable(players, p, kSettleSeconds, kSteadySeconds);
    const double clients = players;
    state.counters["players"] = players;
    state.counters["join_KB"] = Get(p.join, "(total)") / clients / 1024;
    state.counters["settle_B/s"] = Get(p.settle, "(total)") / clients / kSettleSeconds;
    state.counters["steady_B/s"] = Get(p.steady, "(total)") / clients / kSteadySeconds;
    state.counters["up_B/s"] = Get(p.up, "(total)") / (clients - 1) / kSteadySeconds;
  }
}
BENCHMARK(BM_CrowdWire)->Arg(100)->Arg(250)->Arg(500)->Iterations(1)->Unit(benchmark::kSecond);

// The server's own frame in the same crowd, every player a walker: during the settling after
// the join (each newcomer's login protection ticking) and in the steady state after it. Only the
// server's frames are timed; "per player" shows how the cost grows with the crowd.
void BM_CrowdServerFrame(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  const bool steady = state.range(1) != 0;
  engine::ScopedLogCapture quiet(std::getenv("WIRE_LOG") == nullptr);
  Crowd crowd(players, false);
  crowd.Join();
  if (!crowd.filled) {
    state.SkipWithError("a character could not be filled");
    return;
  }
  if (steady)
    for (int i = 0; i < static_cast<int>(11 / kFrame); ++i) crowd.Frame();
  std::vector<double> frames;
  for (auto _ : state) {
    const double seconds = crowd.Frame();
    state.SetIterationTime(seconds);
    frames.push_back(seconds);
  }
  bench_frames::ReportFrameTimes(state, frames, players);
  state.SetLabel(steady ? "steady" : "settling");
  state.counters["players"] = players;
  state.counters["join_s"] = crowd.joinSeconds;
}
BENCHMARK(BM_CrowdServerFrame)
    ->ArgNames({"players", "steady"})
    ->ArgsProduct({{100, 250, 500}, {0, 1}})
    ->Iterations(bench_net::CrowdFrames(150))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
