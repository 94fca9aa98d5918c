/*
 * Runs one connection as three asynchronous chains: Read passes received bytes through the frame
 * reader, WriteQueued drains the send queue in batches, and Tick checks the time-outs. Every
 * handler holds a shared_ptr to the stream, which keeps it alive until the handler is done. Errors
 * and time-outs lead to Close, which sets closed_ so that handlers still to come return at once.
 */
#include "engine/net/transports/tcp/TcpStream.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace engine::net {
namespace {

// Caps one gathered write so that a slow peer still shows progress to the send time-out.
constexpr std::size_t kMaxWriteBytes = 256 * 1024;
constexpr std::size_t kMaxWriteFrames = 64;

// A quarter of the shortest active limit, between 1 and 250 ms. Limits of 10 s and 30 s give 250
// ms; a limit of 0.5 s gives 125 ms.
std::chrono::milliseconds TickInterval(const TcpStreamLimits& limits) {
  double shortest = 1;
  for (double t : {limits.sendTimeout, limits.receiveTimeout, limits.keepAliveInterval})
    if (t > 0) shortest = std::min(shortest, t);
  const auto ms = static_cast<long>(shortest * 1000 / 4);
  return std::chrono::milliseconds(std::clamp(ms, 1L, 250L));
}

}  // namespace

TcpStream::TcpStream(asio::ip::tcp::socket socket, TcpStreamLimits limits, std::string name,
                     OnPacket onPacket, OnClosed onClosed)
    : socket_(std::move(socket)),
      timer_(socket_.get_executor()),
      limits_(limits),
      name_(std::move(name)),
      onPacket_(std::move(onPacket)),
      onClosed_(std::move(onClosed)),
      reader_(limits.maxPacketSize) {}

void TcpStream::Start() {
  // Time-outs count from here. The stream must already be owned by a shared_ptr, since Read and
  // Tick call shared_from_this.
  lastReceive_ = lastSend_ = lastWriteProgress_ = Clock::now();
  Read();
  Tick();
}

double TcpStream::SecondsSince(Clock::time_point t) const {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

void TcpStream::Read() {
  socket_.async_read_some(
      asio::buffer(readBuffer_), [self = shared_from_this()](std::error_code ec, std::size_t n) {
        if (self->closed_ || self->closeWhenSent_) return;
        if (ec) {
          // The peer hanging up is an ordinary end, not worth a warning.
          return self->Close();
        }
        self->lastReceive_ = Clock::now();
        // Feed returns false both for a bad frame and for a refused packet; this flag tells them
        // apart, as the reader sets no error text for the second.
        bool queueFull = false;
        const bool ok = self->reader_.Feed(std::span(self->readBuffer_.data(), n),
                                           [&](std::span<const uint8_t> packet, int channel) {
                                             if (self->onPacket_(packet, channel)) return true;
                                             queueFull = true;
                                             return false;
                                           });
        if (!ok)
          return self->Close(queueFull ? "receive queue limit reached" : self->reader_.error());
        self->Read();
      });
}

void TcpStream::Send(std::vector<uint8_t> frame) {
  if (closed_ || closeWhenSent_) return;
  if (limits_.sendQueueLimit > 0 &&
      queue_.size() >= static_cast<std::size_t>(limits_.sendQueueLimit))
    return Close("send queue over " + std::to_string(limits_.sendQueueLimit) + " frames");
  // After an idle spell the stall clock restarts; otherwise the quiet time would count and Tick
  // could drop the peer at once.
  if (queue_.empty()) lastWriteProgress_ = Clock::now();
  // Appending to a deque leaves its other elements in place, so the buffers of a write in progress
  // stay valid.
  queue_.push_back(std::move(frame));
  lastSend_ = Clock::now();
  // A non-empty writing_ means a write is under way, and its handler will pick this frame up. Two
  // overlapping async_write calls could mix their bytes.
  if (writing_.empty()) WriteQueued();
}

void TcpStream::WriteQueued() {
  std::size_t bytes = 0;
  // The first frame goes in whatever its size, so an oversized one cannot block the queue. With
  // frames of 100 KiB two are taken, as a third would make 300 KiB.
  for (const auto& frame : queue_) {
    if (writing_.size() == kMaxWriteFrames || (bytes > 0 && bytes + frame.size() > kMaxWriteBytes))
      break;
    writing_.push_back(asio::buffer(frame));
    bytes += frame.size();
  }
  asio::async_write(
      socket_, writing_, [self = shared_from_this()](std::error_code ec, std::size_t) {
        if (self->closed_) return;
        if (ec) return self->Close();
        // Frames leave the queue only now because writing_ pointed into them; until then they also
        // count towards sendQueueLimit.
        self->queue_.erase(self->queue_.begin(), self->queue_.begin() + static_cast<std::ptrdiff_t>(
                                                                            self->writing_.size()));
        self->writing_.clear();
        self->lastWriteProgress_ = Clock::now();
        if (!self->queue_.empty())
          self->WriteQueued();
        else if (self->closeWhenSent_)
          self->Close();
      });
}

void TcpStream::Tick() {
  timer_.expires_after(TickInterval(limits_));
  timer_.async_wait([self = shared_from_this()](std::error_code ec) {
    if (ec || self->closed_) return;
    const TcpStreamLimits& limits = self->limits_;
    if (limits.receiveTimeout > 0 && self->SecondsSince(self->lastReceive_) > limits.receiveTimeout)
      return self->Close(fmt::format("nothing received for {} s", limits.receiveTimeout));
    if (limits.sendTimeout > 0 && !self->writing_.empty() &&
        self->SecondsSince(self->lastWriteProgress_) > limits.sendTimeout)
      return self->Close(fmt::format("sending stalled for {} s", limits.sendTimeout));
    if (limits.keepAliveInterval > 0 && self->queue_.empty() &&
        self->SecondsSince(self->lastSend_) >= limits.keepAliveInterval)
      self->Send(EncodeTcpKeepAlive());
    if (!self->closed_) self->Tick();
  });
}

void TcpStream::CloseAfterSending() {
  // No write under way also means an empty queue, since Send and the write handler start the next
  // batch themselves.
  if (writing_.empty()) return Close();
  closeWhenSent_ = true;
}

void TcpStream::Close(const std::string& reason) {
  if (closed_) return;
  auto self = shared_from_this();  // the owner may let go of it in onClosed
  closed_ = true;
  if (!reason.empty()) Log::Warning("TCP: dropping {}: {}", name_, reason);
  std::error_code ignored;
  timer_.cancel();
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
  // Moved out before the call, so the callback and its captures are released once it has run.
  if (onClosed_) std::exchange(onClosed_, nullptr)();
}

}  // namespace engine::net
