#pragma once
// Only for the KCP transports' own sources: it brings in Asio.
#ifndef ASIO_STANDALONE
#define ASIO_STANDALONE
#endif
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <thread>

#include "engine/core/Random.h"
#include "engine/net/transports/kcp/KcpOptions.h"

namespace engine::net {

// The thread a KCP transport does all its socket work on: the socket, a tick every KCP interval,
// the millisecond clock the connections run on, and the simulated loss of the options.
class KcpIoThread {
 public:
  explicit KcpIoThread(const KcpOptions& options);
  ~KcpIoThread();
  KcpIoThread(const KcpIoThread&) = delete;
  KcpIoThread& operator=(const KcpIoThread&) = delete;

  asio::io_context& io() { return io_; }
  asio::ip::udp::socket& socket() { return socket_; }
  uint32_t NowMs() const;

  // Sizes the open socket's buffers for a window of datagrams; the system may grant less.
  void SizeBuffers(const KcpOptions& options);
  // Starts the thread; `tick` runs on it every interval, `flush` when asked for.
  void Run(std::function<void(uint32_t nowMs)> tick, std::function<void(uint32_t nowMs)> flush);
  // From the main thread: runs `flush` soon, once however often it is asked for meanwhile.
  void RequestFlush();
  // From the main thread: lets what was posted before run, then ends the thread and waits.
  void Stop();
  // From the I/O thread: ends it after the current handler.
  void StopHere();

  // Sends one datagram unless the simulated loss takes it.
  void SendTo(const asio::ip::udp::endpoint& to, std::span<const uint8_t> datagram);
  void SendConnected(std::span<const uint8_t> datagram);

 private:
  void ScheduleTick();
  bool Lost();

  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  asio::ip::udp::socket socket_;
  asio::steady_timer timer_;
  std::thread thread_;
  std::function<void(uint32_t)> tick_;
  std::function<void(uint32_t)> flush_;
  std::atomic<bool> flushRequested_ = false;
  std::chrono::milliseconds interval_;
  std::chrono::steady_clock::time_point origin_;
  float loss_;
  Random lossRandom_;
};

}  // namespace engine::net
