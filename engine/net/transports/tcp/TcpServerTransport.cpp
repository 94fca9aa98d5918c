/*
 * Accepts TCP connections on a worker thread and turns their traffic into events that the caller's
 * thread handles in EarlyUpdate. Start opens the listener and launches the thread; from then on
 * the streams push into the shared event queue, while Send and Disconnect post their work to the
 * I/O context. addresses_ and closing_ stay on the caller's side and follow the events handed
 * over, so a connection can be sent to only after its Connected event was processed.
 */
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/transports/tcp/PeerEventQueue.h"
#include "engine/net/transports/tcp/TcpStream.h"
#include "engine/net/transports/tcp/TcpTransport.h"

namespace engine::net {

// Everything here but the thread handle is touched on the I/O thread only.
struct TcpServerTransport::Io {
  asio::io_context context;
  // Keeps run() from returning while no operation is pending.
  asio::executor_work_guard<asio::io_context::executor_type> work{context.get_executor()};
  asio::ip::tcp::acceptor acceptor{context};
  asio::steady_timer retry{context};
  std::unordered_map<int, std::shared_ptr<TcpStream>> streams;
  TcpStreamLimits limits;
  bool noDelay = true;
  int receiveQueueLimit = 0;
  PeerEventQueue* queue = nullptr;
  int nextId = 1;
  std::thread thread;

  void Accept() {
    acceptor.async_accept([this](std::error_code ec, asio::ip::tcp::socket socket) {
      if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
      if (ec) {
        // Out of descriptors and the like: wait a little rather than spin.
        Log::Warning("TCP: accept failed: {}", ec.message());
        retry.expires_after(std::chrono::milliseconds(100));
        retry.async_wait([this](std::error_code e) {
          if (!e) Accept();
        });
        return;
      }
      Adopt(std::move(socket));
      Accept();
    });
  }

  void Adopt(asio::ip::tcp::socket socket) {
    std::error_code ec;
    // A failure here is not fatal: the next call overwrites ec and the connection goes on without
    // the option.
    socket.set_option(asio::ip::tcp::no_delay(noDelay), ec);
    const auto remote = socket.remote_endpoint(ec);
    if (ec) return;  // gone before we looked
    const std::string address = remote.address().to_string() + ":" + std::to_string(remote.port());
    const int id = nextId++;
    auto stream = std::make_shared<TcpStream>(
        std::move(socket), limits, fmt::format("connection {} ({})", id, address),
        [this, id](std::span<const uint8_t> packet, int channel) {
          // The packet is copied because the span points into the stream's buffers. A false result
          // makes the stream close itself.
          return queue->PushData(id, {packet.begin(), packet.end()}, channel, receiveQueueLimit);
        },
        [this, id] {
          streams.erase(id);
          queue->Push(PeerEventQueue::Event::Disconnected(id));
        });
    // Registered and announced before Start, so Connected is queued ahead of any data or
    // disconnect for this id.
    streams[id] = stream;
    queue->Push(PeerEventQueue::Event::Connected(id, address));
    stream->Start();
  }
};

TcpServerTransport::TcpServerTransport(TcpTransportOptions options)
    : options(options), queue_(std::make_unique<PeerEventQueue>()) {}

TcpServerTransport::~TcpServerTransport() { Stop(); }

bool TcpServerTransport::Start() {
  if (io_) {
    Log::Error("TCP: the server is already listening on port {}", boundPort_);
    return false;
  }
  auto io = std::make_unique<Io>();
  // The values follow the field order of TcpStreamLimits. The closing 0 is keepAliveInterval: the
  // server sends no keep-alives.
  io->limits = {options.maxMessageSize, options.sendQueueLimit, options.sendTimeout,
                options.receiveTimeout, 0};
  io->noDelay = options.noDelay;
  io->receiveQueueLimit = options.receiveQueueLimit;
  io->queue = queue_.get();
  std::error_code ec;
  const asio::ip::tcp::endpoint endpoint(asio::ip::tcp::v4(), options.port);
  // Each step runs only if the ones before it succeeded, so ec keeps the first failure. io_ is
  // still null then, and the transport stays inactive.
  io->acceptor.open(endpoint.protocol(), ec);
  if (!ec) io->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) io->acceptor.bind(endpoint, ec);
  if (!ec) io->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    Log::Error("TCP: cannot listen on port {}: {}", options.port, ec.message());
    return false;
  }
  const auto bound = io->acceptor.local_endpoint(ec);
  // With options.port 0 the system picks the port, so the real one is read back from the socket.
  boundPort_ = bound.port();
  boundAddress_ = bound.address().to_string();
  maxMessageSize_ = options.maxMessageSize;
  queue_->Clear();
  // The first accept is set up before the thread exists; its handler can run only inside run().
  io->Accept();
  io->thread = std::thread([context = &io->context] { context->run(); });
  io_ = std::move(io);
  return true;
}

void TcpServerTransport::Stop() {
  if (!io_) return;
  // Tells an EarlyUpdate loop further up the stack that one of its handlers stopped the transport.
  ++generation_;
  io_->context.stop();
  // Only after the join may io_ be destroyed here: handlers on the I/O thread use it through raw
  // pointers.
  io_->thread.join();
  io_.reset();  // closes every socket
  queue_->Clear();
  addresses_.clear();
  closing_.clear();
  boundPort_ = 0;
  boundAddress_.clear();
}

bool TcpServerTransport::Active() const { return io_ != nullptr; }

void TcpServerTransport::Send(int connectionId, std::span<const uint8_t> packet, int channel) {
  if (!io_ || !addresses_.contains(connectionId) || closing_.contains(connectionId)) return;
  if (packet.size() > maxMessageSize_) {
    Log::Error("TCP: packet of {} bytes for connection {} exceeds the maximum of {}; not sent",
               packet.size(), connectionId, maxMessageSize_);
    return;
  }
  // The frame is built now because the packet is only borrowed. The stream is looked up on the I/O
  // thread, as it may have closed by the time this runs.
  asio::post(io_->context,
             [io = io_.get(), connectionId,
              frame = EncodeTcpFrame(packet, channel == kReliable ? 0 : 1)]() mutable {
               if (auto it = io->streams.find(connectionId); it != io->streams.end())
                 it->second->Send(std::move(frame));
             });
}

void TcpServerTransport::Disconnect(int connectionId) {
  // The insert makes a second call do nothing. From here on Send refuses the id and EarlyUpdate
  // drops its data, until the Disconnected event clears the entry.
  if (!io_ || !addresses_.contains(connectionId) || !closing_.insert(connectionId).second) return;
  asio::post(io_->context, [io = io_.get(), connectionId] {
    if (auto it = io->streams.find(connectionId); it != io->streams.end())
      it->second->CloseAfterSending();
  });
}

std::string TcpServerTransport::Address(int connectionId) const {
  auto it = addresses_.find(connectionId);
  return it == addresses_.end() ? std::string() : it->second;
}

std::size_t TcpServerTransport::MaxPacketSize(int) const {
  return io_ ? maxMessageSize_ : options.maxMessageSize;
}

void TcpServerTransport::EarlyUpdate() {
  if (!io_) return;
  std::vector<PeerEventQueue::Event> events;
  queue_->Take(events, options.maxReceivesPerTick);
  // If the second of five handlers calls Stop, the counter differs and the other three events are
  // dropped. A Stop followed by Start is caught too, which a test of io_ alone would miss.
  const uint64_t generation = generation_;
  for (auto& e : events) {
    if (generation_ != generation) return;
    const int id = e.connectionId;
    switch (e.kind) {
      case PeerEventQueue::Kind::Connected:
        addresses_[id] = std::move(e.text);
        if (events_.connected) events_.connected(id);
        break;
      case PeerEventQueue::Kind::Data:
        if (addresses_.contains(id) && !closing_.contains(id) && events_.data)
          events_.data(id, e.bytes, e.channel);
        break;
      case PeerEventQueue::Kind::Error:
        if (events_.error) events_.error(id, e.text);
        break;
      case PeerEventQueue::Kind::Disconnected:
        // The address stays readable during the callback.
        if (addresses_.contains(id) && events_.disconnected) events_.disconnected(id);
        addresses_.erase(id);
        closing_.erase(id);
        break;
    }
  }
}

std::string TcpServerTransport::BoundAddress() const {
  return io_ ? EndpointText("tcp4", boundAddress_, boundPort_) : Uri();
}

std::string TcpServerTransport::Uri() const {
  return "tcp4://" + asio::ip::host_name() + ":" + std::to_string(io_ ? boundPort_ : options.port);
}

}  // namespace engine::net
