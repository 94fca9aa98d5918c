/*
 * Keeps one connection's own limits in relaxed atomics, so they can change while other threads
 * read them.
 */
#include "native/asio_transport/Peer.h"

namespace masiot {

void Peer::SetThresholds(uint32_t timeoutMs, uint32_t maxReceiveQueue, uint32_t maxSendQueue) {
  timeoutMs_.store(timeoutMs, std::memory_order_relaxed);
  maxReceiveQueue_.store(maxReceiveQueue, std::memory_order_relaxed);
  maxSendQueue_.store(maxSendQueue, std::memory_order_relaxed);
}

}  // namespace masiot
