#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::net {

// What a threaded transport's I/O thread has seen, waiting for the main thread's EarlyUpdate.
// One queue keeps the order of a connection's events: connected first, disconnected last.
class PeerEventQueue {
 public:
  enum class Kind { Connected, Data, Disconnected, Error };
  struct Event {
    Kind kind;
    int connectionId = 0;
    int channel = 0;
    std::vector<uint8_t> bytes;
    std::string text;  // the address of Connected, the reason of Error

    static Event Connected(int id, std::string address = {}) {
      return {Kind::Connected, id, 0, {}, std::move(address)};
    }
    static Event Disconnected(int id = 0) { return {Kind::Disconnected, id, 0, {}, {}}; }
    static Event Error(int id, std::string reason) {
      return {Kind::Error, id, 0, {}, std::move(reason)};
    }
  };

  void Push(Event event);
  // False (and nothing queued) when the connection already has `limit` messages waiting.
  bool PushData(int connectionId, std::vector<uint8_t> bytes, int channel, int limit);
  // Moves events into `out` in order, stopping before the data message past `maxData`.
  void Take(std::vector<Event>& out, int maxData);
  void Clear();

 private:
  std::mutex mutex_;
  std::deque<Event> events_;
  std::unordered_map<int, int> waiting_;  // data messages queued per connection
};

}  // namespace engine::net
