#include "native/asio_transport/KcpListener.h"

#include <algorithm>
#include <random>

namespace masiot {
namespace {

using asio::ip::udp;

std::string AddressText(const udp::endpoint& endpoint) {
  const asio::ip::address address = endpoint.address();
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
  return address.to_string();
}

// Whoever would forge datagrams must not guess the cookie.
uint32_t NewCookie() {
  static thread_local std::random_device device;
  uint32_t cookie = 0;
  while (cookie == 0) cookie = device();
  return cookie;
}

}  // namespace

// What the main thread holds of a KCP session: its id, and the way to the listener's strand.
class KcpListener::SessionPeer final : public Peer {
 public:
  SessionPeer(uint32_t id, const Limits& limits, std::weak_ptr<KcpListener> listener)
      : Peer(id, limits), listener_(std::move(listener)) {}
  void Send(SharedBytes message, bool reliable) override {
    if (auto listener = listener_.lock()) listener->Send(id(), std::move(message), reliable);
  }
  void Disconnect() override {
    if (auto listener = listener_.lock()) listener->Disconnect(id());
  }
  void Abort() override {}  // the listener's socket is closed on its own

 private:
  std::weak_ptr<KcpListener> listener_;
};

KcpListener::KcpListener(Server& server, const KcpSettings& settings, asio::io_context& io)
    : server_(server),
      settings_(settings),
      strand_(asio::make_strand(io)),
      socket_(strand_),
      tickTimer_(strand_),
      statsTimer_(strand_) {
  settings_.intervalMs = std::max<uint32_t>(settings_.intervalMs, 1);
}

bool KcpListener::Open(uint16_t port, std::string& error) {
  asio::error_code ec;
  socket_.open(udp::v6(), ec);
  if (!ec) socket_.set_option(asio::ip::v6_only(false), ec);
  if (!ec) socket_.bind(udp::endpoint(udp::v6(), port), ec);
  if (ec) {
    asio::error_code ignored;
    socket_.close(ignored);
    ec.clear();
    socket_.open(udp::v4(), ec);
    if (!ec) socket_.bind(udp::endpoint(udp::v4(), port), ec);
  }
  if (!ec && server_.settings().udpSocketBufferSize != 0) {
    const int size = static_cast<int>(server_.settings().udpSocketBufferSize);
    socket_.set_option(asio::socket_base::receive_buffer_size(size), ec);
    if (!ec) socket_.set_option(asio::socket_base::send_buffer_size(size), ec);
  }
  if (ec) {
    error = ec.message();
    asio::error_code ignored;
    socket_.close(ignored);
    return false;
  }
  return true;
}

void KcpListener::Start() {
  asio::post(strand_, [self = shared_from_this()] {
    self->Receive();
    self->Tick();
    self->ReportStats();
  });
}

void KcpListener::Abort() {
  asio::error_code ignored;
  socket_.close(ignored);
  sessions_.clear();
  byId_.clear();
}

uint32_t KcpListener::NowMs() const {
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - origin_)
                                   .count());
}

void KcpListener::Receive() {
  socket_.async_receive_from(
      asio::buffer(buffer_), from_,
      [self = shared_from_this()](const asio::error_code& error, std::size_t size) {
        if (error == asio::error::operation_aborted || !self->socket_.is_open()) return;
        // Other errors (an unreachable peer reported by the system) concern one datagram.
        if (!error) {
          ++self->packetsIn_;
          self->bytesIn_ += size;
          self->OnDatagram(std::span<const uint8_t>(self->buffer_.data(), size));
        }
        self->Receive();
      });
}

void KcpListener::OnDatagram(std::span<const uint8_t> datagram) {
  auto it = sessions_.find(from_);
  if (it == sessions_.end()) {
    if (!KcpSession::IsClientHello(datagram) || !RoomForHandshake(from_.address())) return;
    it = Accept(from_);
  }
  it->second.session->OnDatagram(datagram, NowMs());
  FlushSoon();
  auto& entry = it->second;
  if (std::find(toFlush_.begin(), toFlush_.end(), entry.id) == toFlush_.end())
    toFlush_.push_back(entry.id);
  Sweep(it);
}

bool KcpListener::RoomForHandshake(const asio::ip::address& address) {
  auto count = handshakesFrom_.find(address);
  if (count != handshakesFrom_.end() && count->second >= KcpSession::kMaxHandshakesPerAddress)
    return false;
  while (handshaking_ >= KcpSession::kMaxHandshakes && !handshakeOrder_.empty()) {
    const uint32_t oldest = handshakeOrder_.front();
    handshakeOrder_.pop_front();
    auto found = byId_.find(oldest);
    if (found == byId_.end()) continue;
    auto it = sessions_.find(found->second);
    if (!it->second.handshaking) continue;
    it->second.session->Disconnect(NowMs());
    Sweep(it);
  }
  return handshaking_ < KcpSession::kMaxHandshakes;
}

void KcpListener::HandshakeEnded(Entry& entry, const udp::endpoint& from) {
  if (!entry.handshaking) return;
  entry.handshaking = false;
  --handshaking_;
  auto count = handshakesFrom_.find(from.address());
  if (count != handshakesFrom_.end() && --count->second == 0) handshakesFrom_.erase(count);
}

KcpListener::Sessions::iterator KcpListener::Accept(const udp::endpoint& from) {
  const uint32_t id = server_.NewConnectionId();
  auto [it, inserted] = sessions_.try_emplace(from);
  Entry& entry = it->second;
  entry.id = id;
  ++handshaking_;
  ++handshakesFrom_[from.address()];
  handshakeOrder_.push_back(id);
  // Ids of handshakes that ended still wait here for a moment; keep the list short.
  while (handshakeOrder_.size() > 2 * KcpSession::kMaxHandshakes + 16) handshakeOrder_.pop_front();
  entry.address = AddressText(from);
  entry.peer = std::make_shared<SessionPeer>(id, server_.settings().limits, weak_from_this());
  KcpSession::Callbacks callbacks;
  callbacks.send = [this, from](std::span<const uint8_t> datagram) { SendTo(from, datagram); };
  callbacks.connected = [this, &entry, from] {
    HandshakeEnded(entry, from);
    entry.announced = true;
    server_.Announce(entry.peer, entry.address);
  };
  callbacks.data = [this, &entry](std::span<const uint8_t> packet, bool reliable) {
    if (server_.events().PushData(entry.id, packet, entry.peer->MaxReceiveQueue(), reliable))
      return true;
    server_.Log(Severity::Warning, "Connection #" + std::to_string(entry.id) + " (" +
                                       entry.address + "): closed: receive queue over " +
                                       std::to_string(entry.peer->MaxReceiveQueue()) + " messages");
    entry.session->Disconnect(NowMs());
    return false;
  };
  callbacks.closed = [this, &entry](Severity severity, std::string_view reason) {
    if (entry.announced && !reason.empty())
      server_.Log(severity, "Connection #" + std::to_string(entry.id) + " (" + entry.address +
                                "): closed: " + std::string(reason));
  };
  entry.session = std::make_unique<KcpSession>(settings_, server_.settings().maxMessageSize,
                                               NewCookie(), std::move(callbacks), NowMs());
  byId_[id] = from;
  return it;
}

void KcpListener::Sweep(Sessions::iterator it) {
  if (it->second.session->state() != KcpSession::State::Closed) return;
  HandshakeEnded(it->second, it->first);
  if (it->second.announced) server_.Retire(it->second.id);
  byId_.erase(it->second.id);
  sessions_.erase(it);
}

void KcpListener::SendTo(const udp::endpoint& to, std::span<const uint8_t> datagram) {
  asio::error_code ignored;  // a lost datagram is KCP's to repair
  socket_.send_to(asio::buffer(datagram.data(), datagram.size()), to, 0, ignored);
  ++packetsOut_;
  bytesOut_ += datagram.size();
}

KcpListener::Entry* KcpListener::Find(uint32_t connectionId) {
  auto it = byId_.find(connectionId);
  return it == byId_.end() ? nullptr : &sessions_.at(it->second);
}

void KcpListener::Send(uint32_t connectionId, SharedBytes message, bool reliable) {
  asio::post(
      strand_, [self = shared_from_this(), connectionId, message = std::move(message), reliable] {
        Entry* entry = self->Find(connectionId);
        if (!entry) return;
        if (!entry->session->Send(*message, reliable)) {
          if (entry->session->state() == KcpSession::State::Connected)
            self->server_.Log(Severity::Warning,
                              "Connection #" + std::to_string(connectionId) + ": message of " +
                                  std::to_string(message->size()) + " bytes is over the " +
                                  (reliable ? "reliable" : "unreliable") + " limit of " +
                                  std::to_string(reliable ? entry->session->MaxReliable()
                                                          : KcpSession::kMaxUnreliable) +
                                  "; not sent");
          return;
        }
        if (reliable) {
          self->toFlush_.push_back(connectionId);
          self->FlushSoon();
        }
      });
}

// Reliable messages sent together leave together, without waiting for the next interval.
void KcpListener::FlushSoon() {
  if (flushPosted_) return;
  flushPosted_ = true;
  asio::post(strand_, [self = shared_from_this()] {
    self->flushPosted_ = false;
    const uint32_t now = self->NowMs();
    std::vector<uint32_t> ids;
    ids.swap(self->toFlush_);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (uint32_t id : ids)
      if (Entry* entry = self->Find(id)) entry->session->Flush(now);
  });
}

void KcpListener::Disconnect(uint32_t connectionId) {
  asio::post(strand_, [self = shared_from_this(), connectionId] {
    auto found = self->byId_.find(connectionId);
    if (found == self->byId_.end()) return;
    auto it = self->sessions_.find(found->second);
    it->second.session->Disconnect(self->NowMs());
    self->Sweep(it);
  });
}

void KcpListener::Tick() {
  tickTimer_.expires_after(std::chrono::milliseconds(settings_.intervalMs));
  tickTimer_.async_wait([self = shared_from_this()](const asio::error_code& error) {
    if (error || !self->socket_.is_open()) return;
    const uint32_t now = self->NowMs();
    for (auto it = self->sessions_.begin(); it != self->sessions_.end();) {
      auto current = it++;
      const Peer& peer = *current->second.peer;
      current->second.session->Tick(now, peer.TimeoutMs(), peer.MaxSendQueue());
      self->Sweep(current);
    }
    self->Tick();
  });
}

void KcpListener::ReportStats() {
  statsTimer_.expires_after(std::chrono::seconds(1));
  statsTimer_.async_wait([self = shared_from_this()](const asio::error_code& error) {
    if (error || !self->socket_.is_open()) return;
    self->server_.events().PushStats(self->packetsIn_, self->packetsOut_, self->bytesIn_,
                                     self->bytesOut_);
    self->packetsIn_ = self->packetsOut_ = self->bytesIn_ = self->bytesOut_ = 0;
    self->ReportStats();
  });
}

}  // namespace masiot
