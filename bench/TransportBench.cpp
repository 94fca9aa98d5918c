// Round trip and throughput of the network transports on loopback. Each transport is one entry
// in Transports(); every benchmark runs for each entry.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/Transport.h"
#include "engine/net/transports/kcp/KcpTransport.h"
#include "engine/net/transports/tcp/TcpTransport.h"

namespace {

using engine::net::ClientTransport;
using engine::net::kReliable;
using engine::net::ServerTransport;

// A started server and a client transport, not yet connected, with the address to reach it.
struct TransportPair {
  std::unique_ptr<ServerTransport> server;
  std::unique_ptr<ClientTransport> client;
  std::string address;
};

struct TransportEntry {
  const char* name;
  std::function<TransportPair()> make;
};

// Loss, when asked for, is simulated on both ends' outgoing datagrams.
TransportPair MakeKcpPair(float loss) {
  engine::net::KcpOptions options;
  options.port = 0;
  options.maxMessageSize = 1024 * 1024;  // bounded further by what KCP can fragment
  options.simulatedLoss = loss;
  auto server = std::make_unique<engine::net::KcpServerTransport>(options);
  server->Start();
  options.port = server->BoundPort();
  options.lossSeed = 2;
  return TransportPair{std::move(server),
                       std::make_unique<engine::net::KcpClientTransport>(options), "127.0.0.1"};
}

const std::vector<TransportEntry>& Transports() {
  static const std::vector<TransportEntry> entries = {
      {"Tcp",
       [] {
         engine::net::TcpTransportOptions options;
         options.port = 0;
         options.maxMessageSize = 1024 * 1024;
         options.maxReceivesPerTick = 0;
         auto server = std::make_unique<engine::net::TcpServerTransport>(options);
         server->Start();
         const std::string address = "127.0.0.1:" + std::to_string(server->Port());
         return TransportPair{std::move(server),
                              std::make_unique<engine::net::TcpClientTransport>(options), address};
       }},
      {"Kcp", [] { return MakeKcpPair(0); }},
      {"Kcp5PercentLoss", [] { return MakeKcpPair(0.05f); }},
  };
  return entries;
}

// The pair connected, with counters for what each side has received. The server echoes when
// asked to.
struct Link {
  explicit Link(const TransportEntry& entry) : pair(entry.make()) {
    pair.server->SetEvents({
        [this](int id) { connectionId = id; },
        [this](int id, std::span<const uint8_t> packet, int channel) {
          ++serverReceived;
          if (echo) pair.server->Send(id, packet, channel);
        },
        {},
        {},
    });
    pair.client->SetEvents({[this] { connected = true; },
                            [this](std::span<const uint8_t>, int) { ++clientReceived; },
                            {},
                            {}});
    pair.client->Connect(pair.address);
    while (!connected || !connectionId) Update();
  }
  void Update() {
    pair.server->EarlyUpdate();
    pair.server->LateUpdate();
    pair.client->EarlyUpdate();
    pair.client->LateUpdate();
    std::this_thread::yield();
  }

  TransportPair pair;
  int connectionId = 0;
  bool connected = false;
  bool echo = false;
  std::size_t serverReceived = 0, clientReceived = 0;
};

void RoundTrip(benchmark::State& state, const TransportEntry& entry) {
  Link link(entry);
  link.echo = true;
  const std::vector<uint8_t> packet(static_cast<std::size_t>(state.range(0)), 0x5a);
  for (auto _ : state) {
    const std::size_t expected = link.clientReceived + 1;
    link.pair.client->Send(packet, kReliable);
    while (link.clientReceived < expected) link.Update();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}

void Throughput(benchmark::State& state, const TransportEntry& entry) {
  constexpr int kBurst = 64;
  Link link(entry);
  const std::vector<uint8_t> packet(static_cast<std::size_t>(state.range(0)), 0xa5);
  for (auto _ : state) {
    const std::size_t expected = link.serverReceived + kBurst;
    for (int i = 0; i < kBurst; ++i) link.pair.client->Send(packet, kReliable);
    while (link.serverReceived < expected) link.Update();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBurst);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBurst * state.range(0));
}

const bool registered = [] {
  engine::Log::SetConsoleEnabled(false);
  for (const TransportEntry& entry : Transports()) {
    benchmark::RegisterBenchmark((std::string("RoundTrip/") + entry.name).c_str(), RoundTrip, entry)
        ->Arg(32)
        ->Arg(1200)
        ->Arg(16 * 1024)
        ->UseRealTime();
    benchmark::RegisterBenchmark((std::string("Throughput/") + entry.name).c_str(), Throughput,
                                 entry)
        ->Arg(32)
        ->Arg(1200)
        ->Arg(64 * 1024)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace
