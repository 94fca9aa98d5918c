#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/transports/kcp/KcpClientIoGroup.h"
#include "engine/net/transports/kcp/KcpConnection.h"
#include "engine/net/transports/kcp/KcpIoThread.h"
#include "engine/net/transports/kcp/KcpTransport.h"

namespace engine::net {

using asio::ip::udp;

namespace {

// The socket's buffers for a window of datagrams, as KcpIoThread sizes its own; the system may
// grant less.
void SizeBuffers(udp::socket& socket, const KcpOptions& options) {
  constexpr uint64_t kMaxBuffer = 16 * 1024 * 1024;
  const uint64_t window = std::max(options.sendWindowSize, options.receiveWindowSize);
  const int size = static_cast<int>(std::min<uint64_t>(window * options.mtu, kMaxBuffer));
  asio::error_code ignored;
  socket.set_option(asio::socket_base::receive_buffer_size(size), ignored);
  socket.set_option(asio::socket_base::send_buffer_size(size), ignored);
}

}  // namespace

// Where a connection's socket work runs: a thread of its own, or a group's thread shared with
// other clients (its socket and loss then kept here).
class KcpClientIo {
 public:
  KcpClientIo(const KcpOptions& options, std::shared_ptr<KcpClientIoGroup> group)
      : group_(std::move(group)),
        loss_(options.simulatedLoss),
        lossRandom_(options.lossSeed) {
    if (group_)
      socket_.emplace(group_->io());
    else
      own_ = std::make_unique<KcpIoThread>(options);
  }
  ~KcpClientIo() { Stop(); }

  asio::io_context& io() { return own_ ? own_->io() : group_->io(); }
  udp::socket& socket() { return own_ ? own_->socket() : *socket_; }
  uint32_t NowMs() const { return own_ ? own_->NowMs() : group_->NowMs(); }
  void SizeBuffers(const KcpOptions& options) {
    if (own_)
      own_->SizeBuffers(options);
    else
      engine::net::SizeBuffers(*socket_, options);
  }
  void SendConnected(std::span<const uint8_t> datagram) {
    if (own_) return own_->SendConnected(datagram);
    if (loss_ > 0 && lossRandom_.Value() < loss_) return;
    // A datagram that cannot leave is a lost datagram.
    if (fd_ >= 0) {
      (void)::send(fd_, datagram.data(), datagram.size(), MSG_DONTWAIT);
      return;
    }
    asio::error_code ignored;
    socket_->send(asio::buffer(datagram.data(), datagram.size()), 0, ignored);
  }

  // The group's case, once the socket is connected: it leaves asio and is read at each tick
  // instead of waited on. Asio watches a socket it holds for as long as it is open, so every
  // datagram arriving would wake the group's thread, and the sender pays for that wake-up where
  // both ends share a machine (a crowd of clients measured against a server). False where the
  // socket stays with asio, to be waited on as in a transport of its own.
  bool ReadAtTicks() {
    if (own_) return false;
#if defined(__linux__)
    asio::error_code error;
    const int fd = socket_->release(error);
    if (!error) fd_ = fd;
#endif
    return fd_ >= 0;
  }
  // From a tick, where ReadAtTicks: hands `take` each datagram that arrived since the last
  // read, at most a tick's worth, until it returns false.
  template <typename Take>
  void ReadArrived(std::span<uint8_t> buffer, Take&& take) {
    constexpr int kMostPerTick = 256;  // the rest waits in the socket for the next tick
    for (int i = 0; i < kMostPerTick && fd_ >= 0; ++i) {
      const ssize_t size = ::recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC);
      if (size < 0) {
        // A refusal reported by the system means nothing is listening yet; the time-out decides.
        if (errno == ECONNREFUSED || errno == EINTR) continue;
        return;  // nothing more now (or an error that the next tick reads again)
      }
      if (static_cast<std::size_t>(size) > buffer.size()) continue;  // cut short: means nothing
      if (!take(buffer.first(static_cast<std::size_t>(size)))) return;
    }
  }
  // As KcpIoThread::Run: `tick` every interval, `flush` when asked for.
  void Run(std::function<void(uint32_t)> tick, std::function<void(uint32_t)> flush) {
    if (own_) return own_->Run(std::move(tick), std::move(flush));
    flush_ = std::move(flush);
    asio::post(group_->io(), [this, tick = std::move(tick)]() mutable {
      if (!stopped_) group_->Add(this, std::move(tick));
    });
  }
  void RequestFlush() {
    if (own_) return own_->RequestFlush();
    if (flushRequested_.exchange(true)) return;
    asio::post(group_->io(), [this] {
      flushRequested_ = false;
      if (!stopped_ && flush_) flush_(NowMs());
    });
  }
  // From the I/O thread: no more ticks, the socket closes.
  void StopHere() {
    if (own_) return own_->StopHere();
    stopped_ = true;
    group_->Remove(this);
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    asio::error_code ignored;
    socket_->close(ignored);
  }
  // From the main thread: lets what was posted before run, then ends this connection's part of
  // the I/O; nothing of it runs afterwards.
  void Stop() {
    if (own_) return own_->Stop();
    if (drained_) return;
    asio::post(group_->io(), [this] { StopHere(); });
    group_->Drain();
    drained_ = true;
  }

 private:
  std::unique_ptr<KcpIoThread> own_;
  std::shared_ptr<KcpClientIoGroup> group_;
  std::optional<udp::socket> socket_;  // the group's case
  int fd_ = -1;                        // the group's socket once asio let go of it
  std::function<void(uint32_t)> flush_;
  std::atomic<bool> flushRequested_ = false;
  bool stopped_ = false;  // I/O thread only
  bool drained_ = false;  // main thread only
  float loss_;
  Random lossRandom_;
};

// Everything here but `events` belongs to the I/O thread.
struct KcpClientTransport::Worker {
  Worker(const KcpOptions& options, std::shared_ptr<KcpClientIoGroup> group)
      : options(options), thread(options, std::move(group)) {}

  void Start(std::string host) {
    asio::post(thread.io(), [this, host = std::move(host)] { Open(host); });
    thread.Run(
        [this](uint32_t now) {
          if (!connection || done) return;
          if (readAtTicks) {
            ReadArrived();
            if (done) return;
          }
          connection->Tick(now);
          // Nothing sent waits for a flush longer than an interval.
          ReleaseSends();
          CheckClosed();
        },
        [this](uint32_t now) {
          if (!connection || done) return;
          connection->Flush(now);
          ReleaseSends();
        });
  }

  void Open(const std::string& host) {
    asio::error_code error;
    udp::resolver resolver(thread.io());
    const auto results = resolver.resolve(host, std::to_string(options.port), error);
    if (error || results.empty())
      return Fail("could not resolve " + host + ": " + (error ? error.message() : "no address"));
    const udp::endpoint server = results.begin()->endpoint();
    udp::socket& socket = thread.socket();
    socket.open(server.protocol(), error);
    // Connected, the socket only takes datagrams that come from the server.
    if (!error) socket.connect(server, error);
    if (error) return Fail("could not open a socket to " + host + ": " + error.message());
    thread.SizeBuffers(options);

    KcpConnection::Callbacks callbacks;
    callbacks.send = [this](std::span<const uint8_t> bytes) { thread.SendConnected(bytes); };
    callbacks.connected = [this] { events.Push(KcpEventQueue::Kind::Connected, 0); };
    callbacks.data = [this](std::span<const uint8_t> packet, int channel) {
      events.Push(KcpEventQueue::Kind::Data, 0, channel, packet);
    };
    callbacks.closed = [host](std::string_view reason) {
      Log::Info("KCP connection to {} closed: {}", host, reason);
    };
    connection =
        std::make_unique<KcpConnection>(KcpConnection::Role::Client, options, 0,
                                        std::move(callbacks), thread.NowMs(), "server " + host);
    readAtTicks = thread.ReadAtTicks();
    if (!readAtTicks) Receive();
  }

  void ReadArrived() {
    thread.ReadArrived(buffer, [this](std::span<const uint8_t> datagram) {
      connection->OnDatagram(datagram, thread.NowMs());
      CheckClosed();
      return !done;
    });
  }

  void Receive() {
    thread.socket().async_receive(
        asio::buffer(buffer), [this](const asio::error_code& error, std::size_t size) {
          if (error == asio::error::operation_aborted || done) return;
          // A refusal reported by the system means nothing is listening yet; the time-out decides.
          if (!error)
            connection->OnDatagram(std::span<const uint8_t>(buffer.data(), size), thread.NowMs());
          CheckClosed();
          if (!done) Receive();
        });
  }

  void Fail(const std::string& reason) {
    Log::Warning("KCP client: {}", reason);
    events.Push(KcpEventQueue::Kind::Error, 0, 0, {}, reason);
    Finish();
  }

  void CheckClosed() {
    if (connection->state() == KcpConnection::State::Closed) Finish();
  }

  void Finish() {
    if (done) return;
    done = true;
    events.Push(KcpEventQueue::Kind::Disconnected, 0);
    thread.StopHere();
    std::lock_guard lock(finishing);
    finished = true;
    finishedChanged.notify_all();
  }

  // Any thread: waits for the I/O thread to be done, a while at most.
  bool WaitFinished(std::chrono::milliseconds most) {
    std::unique_lock lock(finishing);
    return finishedChanged.wait_for(lock, most, [this] { return finished; });
  }

  bool Finished() {
    std::lock_guard lock(finishing);
    return finished;
  }

  // A frame's packets wait for its flush, to leave with the reliable data and the acks due in
  // as few datagrams as they fit.
  void Send(const std::vector<uint8_t>& packet, int channel) {
    if (!connection || done) return;
    if (!holdingSends) {
      holdingSends = true;
      connection->Hold();
    }
    connection->Send(packet, channel);
  }

  void ReleaseSends() {
    if (!holdingSends) return;
    holdingSends = false;
    connection->Release();
  }

  // The connection may linger to deliver what it sent; the I/O thread ends by itself after it.
  void Disconnect() {
    if (done) return;
    if (!connection) return Finish();
    ReleaseSends();
    connection->Disconnect(thread.NowMs());
    CheckClosed();
  }

  KcpOptions options;
  KcpClientIo thread;
  KcpEventQueue events;
  std::unique_ptr<KcpConnection> connection;
  bool done = false;
  bool holdingSends = false;
  bool readAtTicks = false;
  std::mutex finishing;
  std::condition_variable finishedChanged;
  bool finished = false;
  std::array<uint8_t, 65536> buffer{};
};

KcpClientTransport::KcpClientTransport(KcpOptions options) : options_(options) {}

KcpClientTransport::KcpClientTransport(KcpOptions options, std::shared_ptr<KcpClientIoGroup> io)
    : options_(options), io_(std::move(io)) {}

KcpClientTransport::~KcpClientTransport() {
  Disconnect();
  // The last close gets its linger (bounded), as a program that quits right after a logout
  // should still deliver it.
  if (closing_) closing_->WaitFinished(std::chrono::milliseconds(options_.lingerMs + 100));
  EndClosing();
}

void KcpClientTransport::EndClosing() {
  if (!closing_) return;
  closing_->thread.Stop();
  closing_.reset();
}

bool KcpClientTransport::Closing() const { return closing_ && !closing_->Finished(); }

void KcpClientTransport::Connect(std::string_view address) {
  if (worker_) return;
  worker_ = std::make_unique<Worker>(options_, io_);
  worker_->Start(std::string(address));
  ++generation_;
}

void KcpClientTransport::Disconnect() {
  if (!worker_) return;
  EndClosing();  // an older close still lingering gives way
  asio::post(worker_->thread.io(), [worker = worker_.get()] { worker->Disconnect(); });
  closing_ = std::move(worker_);
  connected_ = false;
  ++generation_;
}

void KcpClientTransport::Send(std::span<const uint8_t> packet, int channel) {
  if (!worker_ || !connected_) return;
  if (packet.size() > MaxPacketSize(channel)) {
    Log::Error("KCP: a packet of {} bytes is over the channel's {} bytes", packet.size(),
               MaxPacketSize(channel));
    worker_->events.Push(KcpEventQueue::Kind::Error, 0, channel, {}, "packet too large to send");
    return;
  }
  asio::post(worker_->thread.io(), [worker = worker_.get(), channel,
                                    bytes = std::vector<uint8_t>(packet.begin(), packet.end())] {
    worker->Send(bytes, channel);
  });
}

std::size_t KcpClientTransport::MaxPacketSize(int channel) const {
  return KcpConnection::MaxPacketSize(options_, channel);
}

void KcpClientTransport::LateUpdate() {
  if (worker_) worker_->thread.RequestFlush();
}

void KcpClientTransport::EarlyUpdate() {
  if (closing_ && closing_->Finished()) EndClosing();
  if (!worker_) return;
  worker_->events.Take(taken_);
  const uint64_t generation = generation_;
  for (const auto& event : taken_.events) {
    if (generation_ != generation) break;  // disconnected by a handler
    switch (event.kind) {
      case KcpEventQueue::Kind::Connected:
        connected_ = true;
        if (events_.connected) events_.connected();
        break;
      case KcpEventQueue::Kind::Data:
        if (events_.data) events_.data(taken_.Packet(event), event.channel);
        break;
      case KcpEventQueue::Kind::Error:
        if (events_.error) events_.error(event.text);
        break;
      case KcpEventQueue::Kind::Disconnected:
        worker_->thread.Stop();
        worker_.reset();
        connected_ = false;
        ++generation_;
        if (events_.disconnected) events_.disconnected();
        break;
    }
  }
}

}  // namespace engine::net
