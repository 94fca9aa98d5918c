#include "native/asio_transport/EventQueue.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace masiot {

void EventQueue::Push(uint32_t connectionId, EventType type, std::span<const uint8_t> data) {
  std::lock_guard lock(mutex_);
  events_.push_back({connectionId, type, {data.begin(), data.end()}});
}

bool EventQueue::PushData(uint32_t connectionId, std::span<const uint8_t> message, uint32_t limit) {
  std::lock_guard lock(mutex_);
  uint32_t& waiting = waiting_[connectionId];
  if (limit != 0 && waiting >= limit) return false;
  ++waiting;
  events_.push_back({connectionId, EventType::Data, {message.begin(), message.end()}});
  return true;
}

void EventQueue::PushLog(Severity severity, std::string_view text) {
  std::vector<uint8_t> data;
  data.reserve(text.size() + 1);
  data.push_back(static_cast<uint8_t>(severity));
  data.insert(data.end(), text.begin(), text.end());
  std::lock_guard lock(mutex_);
  events_.push_back({0, EventType::Log, std::move(data)});
}

void EventQueue::PushStats(uint64_t packetsIn, uint64_t packetsOut, uint64_t bytesIn,
                           uint64_t bytesOut) {
  std::vector<uint8_t> data;
  data.reserve(32);
  for (uint64_t value : {packetsIn, packetsOut, bytesIn, bytesOut})
    for (int shift = 56; shift >= 0; shift -= 8)
      data.push_back(static_cast<uint8_t>(value >> shift));
  std::lock_guard lock(mutex_);
  events_.push_back({0, EventType::UdpSocketStats, std::move(data)});
}

bool EventQueue::Pop(uint32_t& connectionId, uint8_t& type, uint8_t* buffer, uint32_t bufferSize,
                     uint32_t& written) {
  Event event;
  {
    std::lock_guard lock(mutex_);
    if (events_.empty()) return false;
    event = std::move(events_.front());
    events_.pop_front();
    if (event.type == EventType::Data) {
      auto it = waiting_.find(event.connectionId);
      if (it != waiting_.end() && --it->second == 0) waiting_.erase(it);
    }
  }
  if (event.type == EventType::Data && event.data.size() > bufferSize) {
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
