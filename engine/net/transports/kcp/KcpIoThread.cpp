#include "engine/net/transports/kcp/KcpIoThread.h"

#include <algorithm>

namespace engine::net {

KcpIoThread::KcpIoThread(const KcpOptions& options)
    : work_(asio::make_work_guard(io_)),
      socket_(io_),
      timer_(io_),
      interval_(std::clamp<uint32_t>(options.intervalMs, 10, 5000)),
      origin_(std::chrono::steady_clock::now()),
      loss_(options.simulatedLoss),
      lossRandom_(options.lossSeed) {}

KcpIoThread::~KcpIoThread() { Stop(); }

uint32_t KcpIoThread::NowMs() const {
  const auto elapsed = std::chrono::steady_clock::now() - origin_;
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void KcpIoThread::SizeBuffers(const KcpOptions& options) {
  // A burst of a whole window must not overflow the socket; the default buffers hold a few
  // hundred datagrams.
  constexpr uint64_t kMaxBuffer = 16 * 1024 * 1024;
  const uint64_t window = std::max(options.sendWindowSize, options.receiveWindowSize);
  const int size = static_cast<int>(std::min<uint64_t>(window * options.mtu, kMaxBuffer));
  asio::error_code ignored;  // the system's defaults stay where it refuses
  socket_.set_option(asio::socket_base::receive_buffer_size(size), ignored);
  socket_.set_option(asio::socket_base::send_buffer_size(size), ignored);
}

void KcpIoThread::Run(std::function<void(uint32_t nowMs)> tick,
                      std::function<void(uint32_t nowMs)> flush) {
  tick_ = std::move(tick);
  flush_ = std::move(flush);
  ScheduleTick();
  thread_ = std::thread([this] { io_.run(); });
}

void KcpIoThread::ScheduleTick() {
  timer_.expires_after(interval_);
  timer_.async_wait([this](const asio::error_code& error) {
    if (error) return;
    tick_(NowMs());
    ScheduleTick();
  });
}

void KcpIoThread::RequestFlush() {
  // A main loop faster than the I/O thread must not pile up flushes in its queue.
  if (flushRequested_.exchange(true)) return;
  asio::post(io_, [this] {
    flushRequested_ = false;
    flush_(NowMs());
  });
}

void KcpIoThread::Stop() {
  if (!thread_.joinable()) {
    StopHere();
    return;
  }
  asio::post(io_, [this] { StopHere(); });
  thread_.join();
}

void KcpIoThread::StopHere() {
  asio::error_code ignored;
  timer_.cancel();
  socket_.close(ignored);
  work_.reset();
  io_.stop();
}

bool KcpIoThread::Lost() { return loss_ > 0 && lossRandom_.Value() < loss_; }

void KcpIoThread::SendTo(const asio::ip::udp::endpoint& to, std::span<const uint8_t> datagram) {
  if (Lost()) return;
  asio::error_code ignored;  // a datagram that cannot leave is a lost datagram
  socket_.send_to(asio::buffer(datagram.data(), datagram.size()), to, 0, ignored);
}

void KcpIoThread::SendConnected(std::span<const uint8_t> datagram) {
  if (Lost()) return;
  asio::error_code ignored;
  socket_.send(asio::buffer(datagram.data(), datagram.size()), 0, ignored);
}

}  // namespace engine::net
