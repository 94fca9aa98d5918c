#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace masiot {

enum class EventType : uint8_t {
  None = 0,
  Connected = 1,
  Disconnected = 2,
  Data = 3,
  Log = 4,
  UdpSocketStats = 5
};
enum class Severity : uint8_t { Info = 1, Warning = 2, Error = 3 };

// Events from the worker threads, taken one at a time by the caller's main thread. Also counts
// each connection's received messages not yet taken, which is its receive queue.
class EventQueue {
 public:
  void Push(uint32_t connectionId, EventType type, std::span<const uint8_t> data = {});
  // False, and nothing queued, when the connection already has `limit` messages waiting (0: no
  // limit).
  bool PushData(uint32_t connectionId, std::span<const uint8_t> message, uint32_t limit);
  void PushLog(Severity severity, std::string_view text);
  void PushStats(uint64_t packetsIn, uint64_t packetsOut, uint64_t bytesIn, uint64_t bytesOut);

  // Removes the oldest event. A message that does not fit the buffer is dropped and a warning
  // comes in its place; other data is cut at the buffer's end.
  bool Pop(uint32_t& connectionId, uint8_t& type, uint8_t* buffer, uint32_t bufferSize,
           uint32_t& written);

 private:
  struct Event {
    uint32_t connectionId;
    EventType type;
    std::vector<uint8_t> data;
  };

  std::mutex mutex_;
  std::deque<Event> events_;
  std::unordered_map<uint32_t, uint32_t> waiting_;  // messages queued per connection
};

}  // namespace masiot
