/*
 * Passes events from an I/O thread to the main thread under one mutex, counting the data messages
 * that wait for each connection so that a sender can be held to a limit.
 */
#include "engine/net/transports/tcp/PeerEventQueue.h"

namespace engine::net {

void PeerEventQueue::Push(Event event) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
}

bool PeerEventQueue::PushData(int connectionId, std::vector<uint8_t> bytes, int channel,
                              int limit) {
  std::lock_guard lock(mutex_);
  int& waiting = waiting_[connectionId];
  // A limit of 0 or less means no limit. Events queued through Push are not counted or refused.
  if (limit > 0 && waiting >= limit) return false;
  ++waiting;
  events_.push_back({Kind::Data, connectionId, channel, std::move(bytes), {}});
  return true;
}

void PeerEventQueue::Take(std::vector<Event>& out, int maxData) {
  std::lock_guard lock(mutex_);
  int taken = 0;
  while (!events_.empty()) {
    Event& e = events_.front();
    if (e.kind == Kind::Data) {
      // Events behind the stopping point wait too, which keeps the order: with maxData 1, Data,
      // Data, Disconnected gives up only the first Data.
      if (maxData > 0 && taken >= maxData) break;
      ++taken;
      auto it = waiting_.find(e.connectionId);
      if (it != waiting_.end() && --it->second <= 0) waiting_.erase(it);
    }
    out.push_back(std::move(e));
    events_.pop_front();
  }
}

void PeerEventQueue::Clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
  waiting_.clear();
}

}  // namespace engine::net
