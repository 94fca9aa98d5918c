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
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "engine/core/Random.h"
#include "engine/net/transports/kcp/KcpOptions.h"

namespace engine::net {

// The thread a KCP transport does all its socket work on: the socket, a tick every KCP interval,
// the millisecond clock the connections run on, and the simulated loss of the options.
//
// Datagrams are sent in batches: SendTo and SendConnected only queue, and what one handler
// (a tick, a flush, a batch of receives, a posted task) queued leaves in as few sendmmsg calls as
// it takes once that handler returns. Receives are read in batches too (ReceiveBatches).
class KcpIoThread {
 public:
  using Endpoint = asio::ip::udp::endpoint;
  using DatagramHandler = std::function<void(const Endpoint& from, std::span<const uint8_t>)>;

  // Datagrams handed to the system in one call.
  static constexpr std::size_t kBatch = 64;
  // Bytes queued while the socket's send buffer is full beyond which new datagrams are dropped
  // (lost, as far as KCP is concerned, which resends them).
  static constexpr std::size_t kMaxQueuedBytes = 8 * 1024 * 1024;

  explicit KcpIoThread(const KcpOptions& options);
  ~KcpIoThread();
  KcpIoThread(const KcpIoThread&) = delete;
  KcpIoThread& operator=(const KcpIoThread&) = delete;

  asio::io_context& io() { return io_; }
  // To open and set up the socket. ReceiveBatches may take it over: this object then holds none.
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
  // From the I/O thread: sends what is queued, then ends the thread after the current handler.
  void StopHere();

  // From the I/O thread: queue one datagram unless the simulated loss takes it; it leaves after
  // the current handler.
  void SendTo(const Endpoint& to, std::span<const uint8_t> datagram);
  void SendConnected(std::span<const uint8_t> datagram);
  // From the I/O thread: hands the queued datagrams to the system now. A datagram the system
  // refuses is dropped (the others still leave); a full send buffer keeps the rest queued, in
  // order, until the socket can take more.
  void SendQueued();
  // Before Run: reads the open socket until it closes, in batches, handing every datagram to
  // `handler` on the I/O thread. Once datagrams come many at a time, the socket is read
  // kReadPause after each read that found some, rather than waited on: a crowd's datagrams,
  // which arrive a few at a time, are then read in full batches instead of costing a wake-up
  // for every few. A read that finds none waits, and the first datagram of a lull is read as it
  // arrives; so is every datagram where no crowd was seen lately. (Where the system allows, the
  // socket is watched only while a read or a send waits for it, so that the datagrams arriving
  // during a pause wake nothing.)
  void ReceiveBatches(DatagramHandler handler);
  static constexpr std::chrono::microseconds kReadPause{1000};
  // From ReceiveBatches' handler: NowMs as the handler's datagram was read, taken once for
  // each batch that the system handed over.
  uint32_t ReadMs() const { return readMs_; }

  // Tests: sends one datagram per system call, as where sendmmsg is missing.
  void DisableBatchedSends() { batchedSends_ = false; }

 private:
  struct Queued {
    std::size_t offset;
    std::size_t size;
    bool connected;  // to the socket's peer, `to` unused
    Endpoint to;
  };
  struct ReceiveSlots;

  void ScheduleTick();
  int Fd();
  bool IsOpen() const;
  void CloseSocket();
  bool Lost();
  void Queue(const Endpoint* to, std::span<const uint8_t> datagram);
  // Sends from queued_[next_] on, at most kBatch: how many left, or -1 with errno set.
  int SendSome();
  void WaitReadable();
  void WaitWritable();
  // Watches the socket for what readWaiting_ and waitingWritable_ ask, and for nothing else.
  void Watch();
  void OnWatched(const asio::error_code& error);
  // Where the socket cannot be watched on its own: asio takes it back, with what waits.
  void GiveBackSocket();
  // `pause`: read after kReadPause instead of waiting.
  void ReadBatchesLater(bool pause);
  void ReadBatches();
  void ForgetQueued();

  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  asio::ip::udp::socket socket_;
  asio::steady_timer timer_;
  asio::steady_timer readTimer_;
  std::thread thread_;
  std::function<void(uint32_t)> tick_;
  std::function<void(uint32_t)> flush_;
  std::atomic<bool> flushRequested_ = false;
  std::chrono::milliseconds interval_;
  std::chrono::steady_clock::time_point origin_;
  float loss_;
  Random lossRandom_;

  std::vector<uint8_t> queuedBytes_;
  std::vector<Queued> queued_;
  std::size_t next_ = 0;          // the first queued datagram not yet sent
  bool inHandler_ = false;        // a handler of this class runs and sends when it returns
  bool sendPosted_ = false;       // a SendQueued is posted
  bool waitingWritable_ = false;  // the send buffer was full; a wait for room is pending
  bool batchedSends_ = true;

  DatagramHandler receive_;
  std::unique_ptr<ReceiveSlots> slots_;
  bool crowdSeen_ = false;  // a read found a crowd's datagrams, at crowdSeenMs_
  uint32_t crowdSeenMs_ = 0;
  uint32_t readMs_ = 0;

  // Once ReceiveBatches took the socket out of asio's hands: the socket, and an epoll set that
  // holds it only while readWaiting_ or waitingWritable_, which asio watches instead. Asio
  // would watch the socket itself for as long as it is open: every datagram arriving, and every
  // one sent, would call into its wait.
  int fd_ = -1;
  asio::ip::udp protocol_ = asio::ip::udp::v4();
  asio::posix::stream_descriptor watcher_;
  uint32_t watched_ = 0;          // the events the set holds the socket for
  bool watcherWaiting_ = false;   // an async_wait on watcher_ is pending
  bool readWaiting_ = false;      // a read waits for a datagram
};

}  // namespace engine::net
