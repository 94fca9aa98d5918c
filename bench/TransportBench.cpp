// Round trip and throughput of the network transports on loopback. Each transport is one entry
// in Transports(); every benchmark runs for each entry. KcpServerIo measures what a crowd costs
// the KCP server's I/O thread.
#include <algorithm>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/Transport.h"
#include "engine/net/transports/kcp/KcpConnection.h"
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
  // At most 2 MB a burst: KCP drops a link whose sender queues more segments than its limit, and
  // the next burst starts while acks for the last may still be on their way.
  const int kBurst = static_cast<int>(std::clamp<int64_t>((2 << 20) / state.range(0), 1, 64));
  Link link(entry);
  const std::vector<uint8_t> packet(static_cast<std::size_t>(state.range(0)), 0xa5);
  // A refused packet never arrives: the wait below would never end.
  if (packet.size() > link.pair.client->MaxPacketSize(kReliable)) {
    state.SkipWithError("over the transport's largest reliable packet");
    return;
  }
  for (auto _ : state) {
    const std::size_t expected = link.serverReceived + kBurst;
    for (int i = 0; i < kBurst; ++i) link.pair.client->Send(packet, kReliable);
    while (link.serverReceived < expected) link.Update();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBurst);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBurst * state.range(0));
}

double CpuSeconds(clockid_t clock) {
  timespec time{};
  clock_gettime(clock, &time);
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

// How often the process's threads other than this one (the server's I/O thread) went to sleep
// waiting: their wake-ups.
long OtherThreadsSleeps() {
  const std::string self = std::to_string(syscall(SYS_gettid));
  long total = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    if (task.path().filename() == self) continue;
    std::ifstream status(task.path() / "status");
    const std::string key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);)
      if (line.starts_with(key)) total += std::stol(line.substr(key.size()));
  }
  return total;
}

// Many KCP clients on this thread, each a plain UDP socket and a connection, so that the
// process's only other busy thread is the server's I/O thread. It counts the datagrams each way:
// what the server sends and what it receives.
class ClientCrowd {
 public:
  ClientCrowd(const engine::net::KcpOptions& options, uint16_t port, int count)
      : options_(options), epoll_(epoll_create1(0)), origin_(std::chrono::steady_clock::now()) {
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    clients_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      auto& client = clients_.emplace_back(std::make_unique<Client>());
      client->socket = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
      connect(client->socket, reinterpret_cast<const sockaddr*>(&server), sizeof server);
      epoll_event event{};
      event.events = EPOLLIN;
      event.data.ptr = client.get();
      epoll_ctl(epoll_, EPOLL_CTL_ADD, client->socket, &event);
      engine::net::KcpConnection::Callbacks callbacks;
      callbacks.send = [this, fd = client->socket](std::span<const uint8_t> datagram) {
        ++datagramsSent_;
        (void)send(fd, datagram.data(), datagram.size(), 0);
      };
      callbacks.data = [this](std::span<const uint8_t>, int channel) {
        if (channel == kReliable) ++received_;
      };
      client->connection = std::make_unique<engine::net::KcpConnection>(
          engine::net::KcpConnection::Role::Client, options_, 0, std::move(callbacks), NowMs(),
          "bench client");
    }
  }
  ~ClientCrowd() {
    for (auto& client : clients_) close(client->socket);
    close(epoll_);
  }

  // Reads what arrived and ticks every connection each interval, until `until`.
  void Run(std::chrono::steady_clock::time_point until) {
    epoll_event ready[256];
    for (;;) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= nextTick_) {
        const uint32_t ms = NowMs();
        for (auto& client : clients_) client->connection->Tick(ms);
        nextTick_ = now + std::chrono::milliseconds(options_.intervalMs);
      }
      if (now >= until) return;
      const auto wait = std::min(until, nextTick_) - now;
      const int timeout =
          static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count());
      const int count = epoll_wait(epoll_, ready, 256, timeout);
      for (int i = 0; i < count; ++i) {
        auto* client = static_cast<Client*>(ready[i].data.ptr);
        for (;;) {
          const ssize_t size = recv(client->socket, buffer_, sizeof buffer_, 0);
          if (size < 0) break;
          ++datagramsReceived_;
          client->connection->OnDatagram(
              std::span<const uint8_t>(buffer_, static_cast<std::size_t>(size)), NowMs());
        }
      }
    }
  }

  // Each client's frame, as the client transport sends it: its packets held for the flush.
  void Frame(std::span<const uint8_t> packet, int channel) {
    const uint32_t ms = NowMs();
    for (auto& client : clients_) {
      client->connection->Hold();
      client->connection->Send(packet, channel);
      client->connection->Flush(ms);
      client->connection->Release();
    }
  }

  bool AllConnected() const {
    for (const auto& client : clients_)
      if (client->connection->state() != engine::net::KcpConnection::State::Connected) return false;
    return true;
  }
  std::size_t received() const { return received_; }
  std::size_t datagramsSent() const { return datagramsSent_; }
  std::size_t datagramsReceived() const { return datagramsReceived_; }

 private:
  struct Client {
    int socket = -1;
    std::unique_ptr<engine::net::KcpConnection> connection;
  };
  uint32_t NowMs() const {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - origin_)
                                     .count());
  }

  engine::net::KcpOptions options_;
  int epoll_;
  std::chrono::steady_clock::time_point origin_;
  std::chrono::steady_clock::time_point nextTick_{};
  std::vector<std::unique_ptr<Client>> clients_;
  std::size_t received_ = 0;  // reliable packets
  std::size_t datagramsSent_ = 0, datagramsReceived_ = 0;
  uint8_t buffer_[65536];
};

// The server's I/O thread with state(0) connected clients in one crowd. Every 30 Hz frame the
// server sends each client a reliable packet (state) and an unreliable one (movement), and each
// client sends an unreliable one (its move): the kinds a crowd's frame carries. Each iteration is
// one second of traffic; its time is the CPU the I/O thread spent in it (the process's CPU less
// this thread's, which runs the server's frames and every client). The counters give what each
// connection costs the server per second: datagrams sent and received, and I/O-thread CPU; and
// how often a second the I/O thread woke.
void KcpServerIo(benchmark::State& state) {
  constexpr int kFrameRate = 30;
  const int count = static_cast<int>(state.range(0));
  engine::net::KcpOptions options;
  options.port = 0;
  options.maxHandshakesPerAddress = static_cast<uint32_t>(count);  // every client is on loopback
  engine::net::KcpServerTransport server(options);
  std::vector<int> ids;
  server.SetEvents({[&ids](int id) { ids.push_back(id); }, {}, {}, {}});
  if (!server.Start()) return state.SkipWithError("the server could not listen");
  ClientCrowd crowd(options, server.BoundPort(), count);
  const auto connectBy = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (static_cast<int>(ids.size()) < count || !crowd.AllConnected()) {
    if (std::chrono::steady_clock::now() > connectBy)
      return state.SkipWithError(
          ("the clients did not all connect: " + std::to_string(ids.size())).c_str());
    server.EarlyUpdate();
    crowd.Run(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
  }

  const std::vector<uint8_t> stateMessage(24, 0x3c);
  const std::vector<uint8_t> movement(60, 0x4d);
  const std::vector<uint8_t> move(20, 0x5e);
  const auto frame = std::chrono::microseconds(1000000 / kFrameRate);
  auto nextFrame = std::chrono::steady_clock::now();
  std::size_t sent = 0;
  // One frame, as a server frame does it: every connection's packets, then the flush; the
  // clients' frames follow.
  const auto serverFrame = [&] {
    server.EarlyUpdate();
    for (int id : ids) {
      server.Send(id, stateMessage, kReliable);
      server.Send(id, movement, engine::net::kUnreliable);
    }
    server.LateUpdate();
    sent += ids.size();
    crowd.Frame(move, engine::net::kUnreliable);
    nextFrame += frame;
    crowd.Run(nextFrame);
  };
  for (int i = 0; i < kFrameRate; ++i) serverFrame();  // settles the round-trip times

  double ioSeconds = 0;
  const std::size_t outBefore = crowd.datagramsReceived(), inBefore = crowd.datagramsSent();
  const long sleepsBefore = OtherThreadsSleeps();
  for (auto _ : state) {
    const double process = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double here = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (int i = 0; i < kFrameRate; ++i) serverFrame();
    const double io = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process) -
                      (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - here);
    ioSeconds += io;
    state.SetIterationTime(io);
  }
  const double connectionSeconds =
      static_cast<double>(count) * static_cast<double>(state.iterations());
  const auto perConnection = [&](double total) {
    return benchmark::Counter(total / connectionSeconds);
  };
  state.counters["server_datagrams_out"] =
      perConnection(static_cast<double>(crowd.datagramsReceived() - outBefore));
  state.counters["server_datagrams_in"] =
      perConnection(static_cast<double>(crowd.datagramsSent() - inBefore));
  state.counters["io_us_per_connection"] = perConnection(1e6 * ioSeconds);
  state.counters["io_core_percent"] =
      benchmark::Counter(100 * ioSeconds / static_cast<double>(state.iterations()));
  state.counters["io_wakeups_per_s"] = benchmark::Counter(
      static_cast<double>(OtherThreadsSleeps() - sleepsBefore) /
      static_cast<double>(state.iterations()));
  // The last frame's messages need a round trip more.
  crowd.Run(std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
  if (crowd.received() < sent) state.SkipWithError("messages went missing");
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
  benchmark::RegisterBenchmark("KcpServerIo", KcpServerIo)
      ->Arg(100)
      ->Arg(250)
      ->Arg(500)
      ->Iterations(5)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
