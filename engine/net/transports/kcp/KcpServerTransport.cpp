#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/net/transports/kcp/KcpConnection.h"
#include "engine/net/transports/kcp/KcpIoThread.h"
#include "engine/net/transports/kcp/KcpTransport.h"

namespace engine::net {
namespace {

using asio::ip::udp;

std::string AddressText(const udp::endpoint& endpoint) {
  const asio::ip::address address = endpoint.address();
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
  return address.to_string();
}

// Cookies must not be guessable by whoever would forge datagrams, so they do not come from the
// engine's seeded random source.
uint32_t NewCookie() {
  static thread_local std::random_device device;
  uint32_t cookie = 0;
  while (cookie == 0) cookie = device();
  return cookie;
}

// A datagram's sender is looked up among the peers for each datagram: by the socket address's
// own fields (family, port, address, IPv6 scope) rather than through asio's address objects.
// Equal where asio's endpoints are.
struct EndpointHash {
  std::size_t operator()(const udp::endpoint& endpoint) const noexcept {
    const sockaddr* address = endpoint.data();
    uint64_t words[2] = {};
    uint64_t rest = address->sa_family;
    if (address->sa_family == AF_INET6) {
      const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
      std::memcpy(words, &v6->sin6_addr, sizeof words);
      rest ^= uint64_t{v6->sin6_port} << 16 ^ uint64_t{v6->sin6_scope_id} << 32;
    } else {
      const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
      std::memcpy(words, &v4->sin_addr, sizeof v4->sin_addr);
      rest ^= uint64_t{v4->sin_port} << 16;
    }
    // Multiply and fold: every input bit reaches the bucket index's low bits.
    uint64_t hash = (words[0] ^ rest) * 0x9E3779B97F4A7C15ull;
    hash = (hash ^ (hash >> 29) ^ words[1]) * 0xBF58476D1CE4E5B9ull;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
  }
};

struct EndpointEqual {
  bool operator()(const udp::endpoint& a, const udp::endpoint& b) const noexcept {
    const sockaddr* x = a.data();
    const sockaddr* y = b.data();
    if (x->sa_family != y->sa_family) return false;
    if (x->sa_family == AF_INET6) {
      const auto* p = reinterpret_cast<const sockaddr_in6*>(x);
      const auto* q = reinterpret_cast<const sockaddr_in6*>(y);
      return p->sin6_port == q->sin6_port && p->sin6_scope_id == q->sin6_scope_id &&
             std::memcmp(&p->sin6_addr, &q->sin6_addr, sizeof p->sin6_addr) == 0;
    }
    const auto* p = reinterpret_cast<const sockaddr_in*>(x);
    const auto* q = reinterpret_cast<const sockaddr_in*>(y);
    return p->sin_port == q->sin_port && p->sin_addr.s_addr == q->sin_addr.s_addr;
  }
};

}  // namespace

// Everything here but `events` belongs to the I/O thread.
struct KcpServerTransport::Worker {
  struct Peer {
    int id = 0;
    udp::endpoint endpoint;
    std::unique_ptr<KcpConnection> connection;
    bool announced = false;  // the main thread has been told of it
    bool handshaking = true;
    bool outboxHolds = false;  // held for the frame's packets still on their way
    std::size_t slot = 0;      // its place in `schedule`
  };
  // Before these a tick, or the frame's flush, would find nothing to do for a peer: most of a
  // crowd's connections, most ticks. Asked again after every call into the connection. Kept
  // side by side, apart from the peers, so that a tick looks through them without visiting each.
  struct Schedule {
    uint32_t tickDue;
    uint32_t flushDue;
    Peer* peer;
  };

  // Looked up for every datagram; a peer's place stays put while others come and go, which the
  // callbacks holding it rely on.
  using Peers = std::unordered_map<udp::endpoint, Peer, EndpointHash, EndpointEqual>;

  explicit Worker(const KcpOptions& options) : options(options), thread(options) {}

  bool Open(uint16_t port) {
    asio::error_code error;
    udp::socket& socket = thread.socket();
    // One socket for both families where the system allows it.
    socket.open(udp::v6(), error);
    if (!error) socket.set_option(asio::ip::v6_only(false), error);
    if (!error) socket.bind(udp::endpoint(udp::v6(), port), error);
    if (error) {
      asio::error_code ignored;
      socket.close(ignored);
      error.clear();
      socket.open(udp::v4(), error);
      if (!error) socket.bind(udp::endpoint(udp::v4(), port), error);
    }
    if (error) {
      Log::Error("KCP server could not listen on UDP port {}: {}", port, error.message());
      return false;
    }
    thread.SizeBuffers(options);
    const udp::endpoint bound = socket.local_endpoint(error);
    boundPort = bound.port();
    boundAddress = bound.address().to_string();
    return true;
  }

  void Run() {
    thread.ReceiveBatches([this](const udp::endpoint& sender, std::span<const uint8_t> datagram) {
      OnDatagram(sender, datagram);
    });
    thread.Run([this](uint32_t now) { Tick(now); }, [this](uint32_t now) { Flush(now); });
  }

  void OnDatagram(const udp::endpoint& from, std::span<const uint8_t> datagram) {
    const uint32_t now = thread.ReadMs();
    auto it = peers.find(from);
    if (it == peers.end()) {
      if (!KcpConnection::IsClientHello(datagram) || !RoomForHandshake(from.address())) return;
      it = Accept(from, now);
    }
    it->second.connection->OnDatagram(datagram, now);
    Reschedule(it->second, now);
    Sweep(it);
  }

  void Reschedule(Peer& peer, uint32_t now) {
    Schedule& due = schedule[peer.slot];
    due.tickDue = peer.connection->TickDue(now);
    due.flushDue = peer.connection->FlushDue(now);
  }

  static bool Due(uint32_t due, uint32_t now) { return static_cast<int32_t>(now - due) >= 0; }

  // Unfinished handshakes are capped per address, where a newcomer is refused, and overall,
  // where the oldest gives way: forged senders cannot keep real clients out for long.
  bool RoomForHandshake(const asio::ip::address& address) {
    auto count = handshakesFrom.find(address);
    if (count != handshakesFrom.end() &&
        count->second >= static_cast<int>(options.maxHandshakesPerAddress))
      return false;
    while (handshaking >= options.maxHandshakes && !handshakeOrder.empty()) {
      const int oldest = handshakeOrder.front();
      handshakeOrder.pop_front();
      auto found = byId.find(oldest);
      if (found == byId.end() || !found->second->handshaking) continue;
      auto it = peers.find(found->second->endpoint);
      it->second.connection->Disconnect(thread.NowMs());
      Sweep(it);
    }
    return handshaking < options.maxHandshakes;
  }

  void HandshakeEnded(Peer& peer, const udp::endpoint& endpoint) {
    if (!peer.handshaking) return;
    peer.handshaking = false;
    --handshaking;
    auto count = handshakesFrom.find(endpoint.address());
    if (count != handshakesFrom.end() && --count->second == 0) handshakesFrom.erase(count);
  }

  Peers::iterator Accept(const udp::endpoint& endpoint, uint32_t now) {
    const int id = nextId++;
    Peer& peer = peers[endpoint];
    peer.id = id;
    peer.endpoint = endpoint;
    ++handshaking;
    ++handshakesFrom[endpoint.address()];
    handshakeOrder.push_back(id);
    // Those the main thread gave up on still fill the queue for a moment; keep it short.
    while (handshakeOrder.size() > 2 * options.maxHandshakes + 16) handshakeOrder.pop_front();
    const std::string address = AddressText(endpoint);
    KcpConnection::Callbacks callbacks;
    callbacks.send = [this, endpoint](std::span<const uint8_t> bytes) {
      thread.SendTo(endpoint, bytes);
    };
    callbacks.connected = [this, &peer, address, endpoint] {
      HandshakeEnded(peer, endpoint);
      peer.announced = true;
      events.Push(KcpEventQueue::Kind::Connected, peer.id, 0, {}, address);
    };
    callbacks.data = [this, &peer](std::span<const uint8_t> packet, int channel) {
      events.Push(KcpEventQueue::Kind::Data, peer.id, channel, packet);
    };
    callbacks.closed = [&peer, address](std::string_view reason) {
      if (peer.announced) Log::Info("KCP connection {} ({}) closed: {}", peer.id, address, reason);
    };
    peer.connection = std::make_unique<KcpConnection>(
        KcpConnection::Role::Server, options, NewCookie(), std::move(callbacks), now,
        "connection " + std::to_string(id) + " (" + address + ")");
    byId[id] = &peer;
    peer.slot = schedule.size();
    schedule.push_back({now, now, &peer});
    return peers.find(endpoint);
  }

  // Forgets a peer whose connection has closed, telling the main thread if it knew of it.
  void Sweep(Peers::iterator it) {
    if (it->second.connection->state() != KcpConnection::State::Closed) return;
    HandshakeEnded(it->second, it->first);
    if (it->second.announced)
      events.Push(KcpEventQueue::Kind::Disconnected, it->second.id);
    byId.erase(it->second.id);
    // The last peer's times take the place of this one's.
    const std::size_t slot = it->second.slot;
    schedule[slot] = schedule.back();
    schedule[slot].peer->slot = slot;
    schedule.pop_back();
    peers.erase(it);
  }

  void Tick(uint32_t now) {
    // Nothing waits for the rest of a frame longer than an interval.
    ReleaseOutboxHolds(now, 0);
    for (std::size_t slot = 0; slot < schedule.size();) {
      if (!Due(schedule[slot].tickDue, now)) {
        ++slot;
        continue;
      }
      Peer& peer = *schedule[slot].peer;
      peer.connection->Tick(now);
      Reschedule(peer, now);
      // A peer swept leaves its slot to the last one, not yet visited.
      if (peer.connection->state() == KcpConnection::State::Closed)
        Sweep(peers.find(peer.endpoint));
      else
        ++slot;
    }
  }

  Peer* Find(int id) {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
  }

  // Main thread: queues a packet, or a disconnect when `packet` is null, for the I/O thread. A
  // frame's worth of them crosses in a few tasks instead of waking the thread for each: one
  // starts once enough have gathered, and LateUpdate's flush takes the rest.
  void Post(int id, std::span<const uint8_t> packet, int channel, bool disconnect) {
    std::lock_guard lock(outbox.mutex);
    outbox.commands.push_back({id, channel, disconnect, outbox.bytes.size(), packet.size()});
    outbox.bytes.insert(outbox.bytes.end(), packet.begin(), packet.end());
    if (outbox.posted || (!disconnect && outbox.commands.size() < kRunAfter)) return;
    outbox.posted = true;
    asio::post(thread.io(), [this] { RunOutbox(false); });
  }

  // Sends the outbox's packets; each peer's, with the reliable data they queued and any acks
  // due, leave bundled. `last`: no more packets come this frame. Otherwise the peer of the last
  // packet stays held, as the main thread may still be sending to it.
  void RunOutbox(bool last) {
    {
      std::lock_guard lock(outbox.mutex);
      outbox.posted = false;
      running.commands.swap(outbox.commands);
      running.bytes.swap(outbox.bytes);
    }
    const uint32_t now = thread.NowMs();
    // A peer's packets come one after another: it is looked up once for them.
    int lastId = 0;
    Peer* peer = nullptr;
    for (const Command& command : running.commands) {
      if (command.disconnect) {
        Disconnect(command.connectionId);
        lastId = 0;
        continue;
      }
      if (command.connectionId != lastId) {
        lastId = command.connectionId;
        peer = Find(lastId);
      }
      if (peer) {
        if (!peer->outboxHolds) {
          peer->outboxHolds = true;
          peer->connection->Hold();
          outboxHeld.push_back(command.connectionId);
        }
        peer->connection->Send(
            std::span<const uint8_t>(running.bytes.data() + command.offset, command.size),
            command.channel);
      }
    }
    const int stillSending = last || running.commands.empty() || running.commands.back().disconnect
                                 ? 0
                                 : running.commands.back().connectionId;
    ReleaseOutboxHolds(now, stillSending);
    running.commands.clear();
    running.bytes.clear();
    // A burst's buffers are not kept: megabytes queued for a peer about to be dropped, while this
    // thread lagged, would otherwise stay held for the server's life.
    if (running.bytes.capacity() > kKeptBytes) {
      std::vector<uint8_t>().swap(running.bytes);
      std::vector<Command>().swap(running.commands);
    }
  }

  // Flushes and releases the peers the outbox holds, all but `keep` (0: none kept).
  void ReleaseOutboxHolds(uint32_t now, int keep) {
    bool kept = false;
    for (int id : outboxHeld) {
      Peer* peer = Find(id);
      if (!peer || !peer->outboxHolds) continue;
      if (id == keep) {
        kept = true;
        Reschedule(*peer, now);
        continue;
      }
      peer->outboxHolds = false;
      peer->connection->Flush(now);
      peer->connection->Release();
      Reschedule(*peer, now);
    }
    outboxHeld.clear();
    if (kept) outboxHeld.push_back(keep);
  }

  void Disconnect(int id) {
    auto found = byId.find(id);
    if (found == byId.end()) return;
    auto it = peers.find(found->second->endpoint);
    if (it->second.outboxHolds) {
      it->second.outboxHolds = false;
      it->second.connection->Release();
    }
    const uint32_t now = thread.NowMs();
    it->second.connection->Disconnect(now);
    Reschedule(it->second, now);
    Sweep(it);
  }

  // What the outbox's peers were sent has left already; others may have acks due.
  void Flush(uint32_t now) {
    RunOutbox(true);
    for (const Schedule& due : schedule) {
      if (!Due(due.flushDue, now)) continue;
      due.peer->connection->Flush(now);
      Reschedule(*due.peer, now);
    }
  }

  KcpOptions options;
  KcpIoThread thread;
  KcpEventQueue events;
  uint16_t boundPort = 0;
  std::string boundAddress;
  Peers peers;
  std::unordered_map<int, Peer*> byId;  // a peer's place in `peers` stays put
  std::vector<Schedule> schedule;        // one for each peer, in no order
  std::size_t handshaking = 0;
  std::map<asio::ip::address, int> handshakesFrom;
  std::deque<int> handshakeOrder;  // ids in the order their handshakes began
  int nextId = 1;

  static constexpr std::size_t kKeptBytes = 1 << 20;
  // Packets gathered before a task takes them ahead of LateUpdate: a crowd's frame is sent while
  // the main thread still writes it, in a few tasks.
  static constexpr std::size_t kRunAfter = 64;
  std::vector<int> outboxHeld;  // ids of the peers the outbox holds
  struct Command {
    int connectionId;
    int channel;
    bool disconnect;
    std::size_t offset, size;  // the packet, in the bytes beside
  };
  struct Commands {
    std::vector<Command> commands;
    std::vector<uint8_t> bytes;
  };
  struct Outbox : Commands {
    std::mutex mutex;
    bool posted = false;  // a RunOutbox is on its way
  };
  Outbox outbox;     // filled by the main thread
  Commands running;  // the I/O thread's, swapped with the outbox
};

KcpServerTransport::KcpServerTransport(KcpOptions options) : options_(options) {}

KcpServerTransport::~KcpServerTransport() { Stop(); }

bool KcpServerTransport::Start() {
  if (worker_) return false;
  auto worker = std::make_unique<Worker>(options_);
  if (!worker->Open(options_.port)) return false;
  worker->Run();
  worker_ = std::move(worker);
  ++generation_;
  return true;
}

void KcpServerTransport::Stop() {
  if (!worker_) return;
  // What was sent before still leaves, as it would have at the frame's end.
  worker_->thread.RequestFlush();
  worker_->thread.Stop();
  worker_.reset();
  addresses_.clear();
  ++generation_;
}

uint16_t KcpServerTransport::BoundPort() const { return worker_ ? worker_->boundPort : 0; }

std::string KcpServerTransport::BoundAddress() const {
  return worker_ ? EndpointText("kcp", worker_->boundAddress, worker_->boundPort) : Uri();
}

std::string KcpServerTransport::Uri() const {
  asio::error_code error;
  std::string host = asio::ip::host_name(error);
  if (error) host = "localhost";
  return "kcp://" + host + ":" + std::to_string(worker_ ? worker_->boundPort : options_.port);
}

std::size_t KcpServerTransport::MaxPacketSize(int channel) const {
  return KcpConnection::MaxPacketSize(options_, channel);
}

std::string KcpServerTransport::Address(int connectionId) const {
  auto it = addresses_.find(connectionId);
  return it == addresses_.end() ? std::string() : it->second;
}

void KcpServerTransport::Send(int connectionId, std::span<const uint8_t> packet, int channel) {
  if (!worker_ || !addresses_.contains(connectionId)) return;
  if (packet.size() > MaxPacketSize(channel)) {
    Log::Error("KCP: a packet of {} bytes for connection {} is over the channel's {} bytes",
               packet.size(), connectionId, MaxPacketSize(channel));
    worker_->events.Push(KcpEventQueue::Kind::Error, connectionId, channel, {},
                         "packet too large to send");
    return;
  }
  worker_->Post(connectionId, packet, channel, false);
}

void KcpServerTransport::Disconnect(int connectionId) {
  if (!worker_) return;
  worker_->Post(connectionId, {}, 0, true);
}

void KcpServerTransport::LateUpdate() {
  if (worker_) worker_->thread.RequestFlush();
}

void KcpServerTransport::EarlyUpdate() {
  if (!worker_) return;
  worker_->events.Take(taken_);
  const uint64_t generation = generation_;
  for (const auto& event : taken_.events) {
    if (generation_ != generation) break;  // stopped by a handler
    switch (event.kind) {
      case KcpEventQueue::Kind::Connected:
        addresses_[event.connectionId] = event.text;
        if (events_.connected) events_.connected(event.connectionId);
        break;
      case KcpEventQueue::Kind::Data:
        if (events_.data) events_.data(event.connectionId, taken_.Packet(event), event.channel);
        break;
      case KcpEventQueue::Kind::Disconnected:
        if (events_.disconnected) events_.disconnected(event.connectionId);
        addresses_.erase(event.connectionId);
        break;
      case KcpEventQueue::Kind::Error:
        if (events_.error) events_.error(event.connectionId, event.text);
        break;
    }
  }
}

}  // namespace engine::net
