#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace masiot {

// Server-wide limits of a connection; 0 means none.
struct Limits {
  uint32_t timeoutMs = 0;
  uint32_t maxReceiveQueue = 0;
  uint32_t maxSendQueue = 0;
};

using SharedBytes = std::shared_ptr<const std::vector<uint8_t>>;

// One client connection as the main thread sees it. Send and Disconnect may be called from any
// thread: they hand the work to the connection's own executor.
class Peer {
 public:
  Peer(uint32_t id, const Limits& serverWide) : id_(id), serverWide_(serverWide) {}
  virtual ~Peer() = default;
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  uint32_t id() const { return id_; }
  virtual void Send(SharedBytes message, bool reliable) = 0;
  // Writes what is queued, then closes; the disconnected event follows.
  virtual void Disconnect() = 0;
  // Closes the socket at once and raises nothing; only once the worker threads have ended.
  virtual void Abort() = 0;

  // 0 for a value returns to the server-wide one.
  void SetThresholds(uint32_t timeoutMs, uint32_t maxReceiveQueue, uint32_t maxSendQueue);
  uint32_t TimeoutMs() const { return Pick(timeoutMs_, serverWide_.timeoutMs); }
  uint32_t MaxReceiveQueue() const { return Pick(maxReceiveQueue_, serverWide_.maxReceiveQueue); }
  uint32_t MaxSendQueue() const { return Pick(maxSendQueue_, serverWide_.maxSendQueue); }

 private:
  static uint32_t Pick(const std::atomic<uint32_t>& own, uint32_t serverWide) {
    const uint32_t value = own.load(std::memory_order_relaxed);
    return value != 0 ? value : serverWide;
  }

  const uint32_t id_;
  const Limits serverWide_;
  std::atomic<uint32_t> timeoutMs_{0};
  std::atomic<uint32_t> maxReceiveQueue_{0};
  std::atomic<uint32_t> maxSendQueue_{0};
};

}  // namespace masiot
