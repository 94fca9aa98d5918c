/*
 * Runs one client connection on its own I/O thread, while the main thread sees it only through a
 * queue of events. Connect starts the thread, which resolves, connects and then feeds received
 * packets into the queue; EarlyUpdate empties the queue and raises the events. Send goes the other
 * way, by posting frames to the I/O thread. TearDown stops and joins that thread before it frees
 * anything the thread uses, and the raw pointers in the callbacks rely on this order.
 */
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/transports/tcp/HostAddress.h"
#include "engine/net/transports/tcp/PeerEventQueue.h"
#include "engine/net/transports/tcp/TcpStream.h"
#include "engine/net/transports/tcp/TcpTransport.h"

namespace engine::net {

struct TcpClientTransport::Io {
  asio::io_context context;
  // Keeps run() from returning while no operation is pending, so that frames posted later still
  // find a running thread.
  asio::executor_work_guard<asio::io_context::executor_type> work{context.get_executor()};
  asio::ip::tcp::resolver resolver{context};
  asio::ip::tcp::socket socket{context};
  std::shared_ptr<TcpStream> stream;  // once connected
  std::thread thread;
};

TcpClientTransport::TcpClientTransport(TcpTransportOptions options)
    : options(options), queue_(std::make_unique<PeerEventQueue>()) {}

TcpClientTransport::~TcpClientTransport() { TearDown(); }

void TcpClientTransport::Connect(std::string_view address) {
  if (io_) return;  // connecting or connected already
  // A copy for this connection: Send checks against it even if the options change meanwhile.
  maxMessageSize_ = options.maxMessageSize;
  queue_->Clear();
  // Made before the address is checked, because EarlyUpdate does nothing without io_ and the error
  // below would not be reported.
  io_ = std::make_unique<Io>();
  auto target = ParseHostAddress(address, options.port);
  if (!target || !(target->scheme.empty() || target->scheme == "tcp4" || target->scheme == "tcp")) {
    queue_->Push(PeerEventQueue::Event::Error(0, "invalid address: " + std::string(address)));
    queue_->Push(PeerEventQueue::Event::Disconnected());
    return;
  }
  // The settings are copied out here, so that the I/O thread does not read options while the main
  // thread may change them.
  const TcpStreamLimits limits{options.maxMessageSize, options.sendQueueLimit, options.sendTimeout,
                               options.receiveTimeout, options.keepAliveInterval};
  const bool noDelay = options.noDelay;
  const int receiveQueueLimit = options.receiveQueueLimit;
  const std::string name = target->host + ":" + std::to_string(target->port);
  Io* io = io_.get();
  PeerEventQueue* queue = queue_.get();
  // Queues the reason first, since EarlyUpdate tears down and returns at Disconnected.
  auto fail = [queue, name](const std::string& what, const std::error_code& ec) {
    queue->Push(PeerEventQueue::Event::Error(0, what + " " + name + ": " + ec.message()));
    queue->Push(PeerEventQueue::Event::Disconnected());
  };
  io->resolver.async_resolve(
      target->host, std::to_string(target->port),
      [=](std::error_code ec, asio::ip::tcp::resolver::results_type results) {
        if (ec) return fail("cannot resolve", ec);
        asio::async_connect(
            io->socket, results, [=](std::error_code ec, const asio::ip::tcp::endpoint&) {
              if (ec) return fail("cannot connect to", ec);
              io->socket.set_option(asio::ip::tcp::no_delay(noDelay), ec);
              io->stream = std::make_shared<TcpStream>(
                  std::move(io->socket), limits, "server " + name,
                  [queue, receiveQueueLimit](std::span<const uint8_t> packet, int channel) {
                    return queue->PushData(0, {packet.begin(), packet.end()}, channel,
                                           receiveQueueLimit);
                  },
                  [queue] { queue->Push(PeerEventQueue::Event::Disconnected()); });
              // Queued before the stream starts, so that no data can get ahead of it.
              queue->Push(PeerEventQueue::Event::Connected(0));
              io->stream->Start();
            });
      });
  io->thread = std::thread([io] { io->context.run(); });
}

void TcpClientTransport::TearDown() {
  connected_ = false;
  if (!io_) return;
  // Tells an EarlyUpdate further up the stack that the rest of its events belong to an ended
  // connection.
  ++generation_;
  io_->context.stop();
  // There is no thread to join when the address was invalid.
  if (io_->thread.joinable()) io_->thread.join();
  io_.reset();  // closing the socket tells the server
  // Cleared only after the join, when the I/O thread can no longer push.
  queue_->Clear();
}

void TcpClientTransport::Disconnect() { TearDown(); }

void TcpClientTransport::Send(std::span<const uint8_t> packet, int channel) {
  if (!connected_) return;
  if (packet.size() > maxMessageSize_) {
    Log::Error("TCP: packet of {} bytes exceeds the maximum of {}; not sent", packet.size(),
               maxMessageSize_);
    return;
  }
  // The frame is encoded on the calling thread, but the stream is used only on the I/O thread.
  // Channels other than kReliable are sent as 1.
  asio::post(io_->context, [io = io_.get(), frame = EncodeTcpFrame(
                                                packet, channel == kReliable ? 0 : 1)]() mutable {
    if (io->stream) io->stream->Send(std::move(frame));
  });
}

std::size_t TcpClientTransport::MaxPacketSize(int) const {
  return io_ ? maxMessageSize_ : options.maxMessageSize;
}

void TcpClientTransport::EarlyUpdate() {
  if (!io_) return;
  std::vector<PeerEventQueue::Event> events;
  queue_->Take(events, options.maxReceivesPerTick);
  const uint64_t generation = generation_;
  for (auto& e : events) {
    // A handler may have called Disconnect, and even Connect again; checking io_ alone would miss
    // the second case.
    if (generation_ != generation) return;
    switch (e.kind) {
      case PeerEventQueue::Kind::Connected:
        connected_ = true;
        if (events_.connected) events_.connected();
        break;
      case PeerEventQueue::Kind::Data:
        if (connected_ && events_.data) events_.data(e.bytes, e.channel);
        break;
      case PeerEventQueue::Kind::Error:
        if (events_.error) events_.error(e.text);
        break;
      case PeerEventQueue::Kind::Disconnected:
        // Torn down before the event, so that its handler can call Connect, which returns at once
        // while io_ is set.
        TearDown();
        if (events_.disconnected) events_.disconnected();
        return;
    }
  }
}

}  // namespace engine::net
