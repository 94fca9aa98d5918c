#include "native/asio_transport/EventQueue.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace masiot {

void EventQueue::Push(uint32_t connectionId, EventType type, std::span<const uint8_t> data) {
  std::lock_guard lock(mutex_);
  if (type == EventType::Connected) unannounced_.insert(connectionId);
  if (type == EventType::Disconnected && unannounced_.contains(connectionId) &&
      !waiting_.contains(connectionId)) {
    // Its connected event is skipped when it reaches the front.
    unannounced_.erase(connectionId);
    forgotten_.insert(connectionId);
    return;
  }
  others_.push_back({connectionId, type, {data.begin(), data.end()}});
}

bool EventQueue::PushData(uint32_t connectionId, std::span<const uint8_t> message, uint32_t limit,
                          bool reliable) {
  std::lock_guard lock(mutex_);
  uint32_t& waiting = waiting_[connectionId];
  if (limit != 0 && waiting >= limit) return false;
  ++waiting;
  messages_.push_back({connectionId,
                       reliable ? EventType::Data : EventType::UnreliableData,
                       {message.begin(), message.end()}});
  return true;
}

void EventQueue::PushLog(Severity severity, std::string_view text) {
  std::vector<uint8_t> data;
  data.reserve(text.size() + 1);
  data.push_back(static_cast<uint8_t>(severity));
  data.insert(data.end(), text.begin(), text.end());
  std::lock_guard lock(mutex_);
  others_.push_back({0, EventType::Log, std::move(data)});
}

void EventQueue::PushStats(uint64_t packetsIn, uint64_t packetsOut, uint64_t bytesIn,
                           uint64_t bytesOut) {
  std::vector<uint8_t> data;
  data.reserve(32);
  for (uint64_t value : {packetsIn, packetsOut, bytesIn, bytesOut})
    for (int shift = 56; shift >= 0; shift -= 8)
      data.push_back(static_cast<uint8_t>(value >> shift));
  std::lock_guard lock(mutex_);
  others_.push_back({0, EventType::UdpSocketStats, std::move(data)});
}

std::size_t EventQueue::Size() {
  std::lock_guard lock(mutex_);
  return messages_.size() + others_.size();
}

void EventQueue::SkipForgotten() {
  while (!others_.empty() && others_.front().type == EventType::Connected &&
         forgotten_.erase(others_.front().connectionId) != 0)
    others_.pop_front();
}

bool EventQueue::TakeMessageNext() const {
  if (others_.empty()) return true;
  if (messages_.empty()) return false;
  // Order within one connection: connected, its messages, disconnected.
  if (unannounced_.contains(messages_.front().connectionId)) return false;
  const Event& other = others_.front();
  if (other.type == EventType::Disconnected && waiting_.contains(other.connectionId)) return true;
  return messageTurn_;
}

bool EventQueue::Pop(uint32_t& connectionId, uint8_t& type, uint8_t* buffer, uint32_t bufferSize,
                     uint32_t& written) {
  Event event;
  {
    std::lock_guard lock(mutex_);
    SkipForgotten();
    if (messages_.empty() && others_.empty()) return false;
    const bool message = TakeMessageNext();
    messageTurn_ = !message;
    std::deque<Event>& from = message ? messages_ : others_;
    event = std::move(from.front());
    from.pop_front();
    if (message) {
      auto it = waiting_.find(event.connectionId);
      if (it != waiting_.end() && --it->second == 0) waiting_.erase(it);
    } else if (event.type == EventType::Connected) {
      unannounced_.erase(event.connectionId);
    }
  }
  const bool message = event.type == EventType::Data || event.type == EventType::UnreliableData;
  if (message && event.data.size() > bufferSize) {
    // Half a message would be read as a malformed one; better none and a reason.
    const std::string text = "Message of " + std::to_string(event.data.size()) +
                             " bytes from connection #" + std::to_string(event.connectionId) +
                             " does not fit the receive buffer of " + std::to_string(bufferSize) +
                             " bytes; dropped";
    event.type = EventType::Log;
    event.connectionId = 0;
    event.data.assign(1, static_cast<uint8_t>(Severity::Warning));
    event.data.insert(event.data.end(), text.begin(), text.end());
  }
  connectionId = event.connectionId;
  type = static_cast<uint8_t>(event.type);
  written = static_cast<uint32_t>(std::min<std::size_t>(event.data.size(), bufferSize));
  if (written > 0) std::memcpy(buffer, event.data.data(), written);
  return true;
}

}  // namespace masiot
