#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace asio {
class io_context;
}

namespace engine::net {

// One I/O thread shared by many KCP client transports (a crowd of clients in one process): one
// timer ticks them all every interval, and each tick reads what its socket received meanwhile,
// where each transport would otherwise keep a thread waking a hundred times a second, and every
// datagram arriving would wake the thread again. A transport holds the group for as long as it
// uses it; the last one to let go ends the thread.
class KcpClientIoGroup {
 public:
  explicit KcpClientIoGroup(uint32_t intervalMs = 10);
  ~KcpClientIoGroup();
  KcpClientIoGroup(const KcpClientIoGroup&) = delete;
  KcpClientIoGroup& operator=(const KcpClientIoGroup&) = delete;

  asio::io_context& io();
  // The millisecond clock the members' connections run on.
  uint32_t NowMs() const;

  // On the I/O thread: `tick` runs every interval from the next one on, until Remove(key).
  void Add(const void* key, std::function<void(uint32_t nowMs)> tick);
  // On the I/O thread, from a tick too: the key's tick runs no more.
  void Remove(const void* key);
  // From any other thread: returns once the handlers posted before it (and those they posted
  // meanwhile for sockets closed by them) have run.
  void Drain();
  // True on the group's I/O thread.
  bool OnIoThread() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::net
