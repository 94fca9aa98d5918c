#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace engine::net {

// What a KCP transport's I/O thread has seen, in order, until the main thread takes it.
class KcpEventQueue {
 public:
  enum class Kind { Connected, Data, Disconnected, Error };
  struct Event {
    Kind kind;
    int connectionId = 0;
    int channel = 0;
    std::vector<uint8_t> bytes;
    std::string text;  // the address of Connected, the reason of Error
  };

  void Push(Event event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  // Swaps the waiting events into `out`, which comes back empty the next time round.
  void Take(std::vector<Event>& out) {
    out.clear();
    std::lock_guard lock(mutex_);
    out.swap(events_);
  }

 private:
  std::mutex mutex_;
  std::vector<Event> events_;
};

}  // namespace engine::net
