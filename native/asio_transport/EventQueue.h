#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace masiot {

enum class EventType : uint8_t {
  None = 0,
  Connected = 1,
  Disconnected = 2,
  Data = 3,
  Log = 4,
  UdpSocketStats = 5,
  UnreliableData = 6
};
enum class Severity : uint8_t { Info = 1, Warning = 2, Error = 3 };

// Events from the worker threads, taken one at a time by the caller's main thread. Also counts
// each connection's received messages not yet taken, which is its receive queue.
//
// Messages wait apart from the other events, and the two take turns, so that a flood of
// connections cannot hold back the messages of those already in; each connection still sees its
// connected event first and its disconnected event after its last message. A connection gone,
// with no message, before its connected event was taken is forgotten: neither event is handed
// out, so that connecting and resetting in a loop costs the caller nothing.
class EventQueue {
 public:
  void Push(uint32_t connectionId, EventType type, std::span<const uint8_t> data = {});
  // False, and nothing queued, when the connection already has `limit` messages waiting (0: no
  // limit).
  bool PushData(uint32_t connectionId, std::span<const uint8_t> message, uint32_t limit,
                bool reliable = true);
  void PushLog(Severity severity, std::string_view text);
  void PushStats(uint64_t packetsIn, uint64_t packetsOut, uint64_t bytesIn, uint64_t bytesOut);

  // Removes the next event. A message that does not fit the buffer is dropped and a warning
  // comes in its place; other data is cut at the buffer's end.
  bool Pop(uint32_t& connectionId, uint8_t& type, uint8_t* buffer, uint32_t bufferSize,
           uint32_t& written);

  // Events waiting, of both kinds.
  std::size_t Size();

 private:
  struct Event {
    uint32_t connectionId;
    EventType type;
    std::vector<uint8_t> data;
  };

  // With mutex_ held: drops the connected events of forgotten connections from the front.
  void SkipForgotten();
  bool TakeMessageNext() const;

  std::mutex mutex_;
  std::deque<Event> messages_;
  std::deque<Event> others_;  // connected, disconnected, logs, statistics
  bool messageTurn_ = true;
  std::unordered_map<uint32_t, uint32_t> waiting_;  // messages queued per connection
  std::unordered_set<uint32_t> unannounced_;        // connected event still queued
  std::unordered_set<uint32_t> forgotten_;          // gone; connected event still queued
};

}  // namespace masiot
