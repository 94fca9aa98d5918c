/*
 * Batches outgoing messages per channel until Flush hands them to the send callback, and tracks
 * which objects the peer sees. That set is a list paired with an index from object to list
 * position, and the two must change together.
 */
#include "engine/net/NetworkConnection.h"

#include "engine/core/Log.h"

namespace engine::net {

NetworkConnection::NetworkConnection(int connectionId, std::string address, SendFn send,
                                     MaxPacketFn maxPacket, std::function<void()> disconnect)
    : connectionId_(connectionId),
      address_(std::move(address)),
      send_(std::move(send)),
      maxPacket_(std::move(maxPacket)),
      disconnect_(std::move(disconnect)) {}

NetworkConnection::~NetworkConnection() = default;

void NetworkConnection::SendPacked(std::span<const uint8_t> message, int channel) {
  if (closed_) return;
  // Any channel other than kUnreliable is treated as reliable, which keeps the array index in
  // range.
  const int c = channel == kUnreliable ? kUnreliable : kReliable;
  if (!batchers_[c]) batchers_[c] = std::make_unique<Batcher>(maxPacket_(c), c == kReliable);
  if (!batchers_[c]->Add(message)) {
    Log::Error("Refused a reliable message of {} bytes for connection {}: the limit is {}",
               message.size(), connectionId_, Batcher::kMaxFragmentedSize);
  }
}

void NetworkConnection::Flush(double networkTime) {
  for (int c = 0; c < 2; ++c) {
    if (!batchers_[c] || batchers_[c]->Empty()) continue;
    const std::size_t limit = maxPacket_(c);
    batchers_[c]->Flush(networkTime, [&](std::span<const uint8_t> packet) {
      // Reliable messages can be split to fit, unreliable ones cannot, so an oversized packet is
      // dropped here.
      if (c == kUnreliable && packet.size() > limit) {
        Log::Warning("Dropped an unreliable message of {} bytes for connection {}: the limit is {}",
                     packet.size(), connectionId_, limit);
        return;
      }
      // Checked per packet, since sending one may close the connection.
      if (!closed_) send_(packet, c);
    });
  }
}

bool NetworkConnection::Observes(const NetworkIdentity* identity) const {
  // The null test keeps a null argument from matching an empty cache.
  if (identity && identity == lastObserved_) return true;
  if (!observingIndex_.Contains(identity)) return false;
  lastObserved_ = identity;
  return true;
}

void NetworkConnection::AddObserved(NetworkIdentity* identity) {
  if (!observingIndex_.Insert(identity, static_cast<uint32_t>(observing_.size()))) return;
  observing_.push_back(identity);
  ++observingChanges_;
}

// Fills the gap with the last entry: removing A from A, B, C gives C, B, and C's index becomes 0.
// Order is not kept.
void NetworkConnection::RemoveObserved(NetworkIdentity* identity) {
  if (identity == lastObserved_) lastObserved_ = nullptr;
  uint32_t at;
  if (!observingIndex_.Erase(identity, at)) return;
  ++observingChanges_;
  NetworkIdentity* last = observing_.back();
  observing_.pop_back();
  if (last == identity) return;
  observing_[at] = last;
  observingIndex_.Set(last, at);
}

void NetworkConnection::Disconnect() {
  if (closed_) return;
  // Set before the callback, so a nested call returns at once and a flush made from it sends
  // nothing.
  closed_ = true;
  if (disconnect_) disconnect_();
}

}  // namespace engine::net
