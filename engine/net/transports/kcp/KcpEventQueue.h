#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine::net {

// What a KCP transport's I/O thread has seen, in order, until the main thread takes it. The
// packets are copied one after another into one buffer, whose room both threads reuse, instead
// of each into a vector of its own.
class KcpEventQueue {
 public:
  enum class Kind { Connected, Data, Disconnected, Error };
  struct Event {
    Kind kind;
    int connectionId = 0;
    int channel = 0;
    std::string text;  // the address of Connected, the reason of Error
    std::size_t offset = 0, size = 0;  // a Data event's packet, in its batch's bytes
  };
  // What Take hands over.
  struct Batch {
    std::vector<Event> events;
    std::vector<uint8_t> bytes;
    std::span<const uint8_t> Packet(const Event& event) const {
      return {bytes.data() + event.offset, event.size};
    }
  };

  void Push(Kind kind, int connectionId, int channel = 0, std::span<const uint8_t> packet = {},
            std::string text = {}) {
    std::lock_guard lock(mutex_);
    waiting_.events.push_back(
        {kind, connectionId, channel, std::move(text), waiting_.bytes.size(), packet.size()});
    waiting_.bytes.insert(waiting_.bytes.end(), packet.begin(), packet.end());
  }
  // Swaps the waiting events into `out`; what `out` held is dropped, its room handed back.
  void Take(Batch& out) {
    out.events.clear();
    out.bytes.clear();
    // A burst's room is not kept for the transport's life.
    if (out.bytes.capacity() > kKeptBytes) std::vector<uint8_t>().swap(out.bytes);
    if (out.events.capacity() > kKeptEvents) std::vector<Event>().swap(out.events);
    std::lock_guard lock(mutex_);
    std::swap(out.events, waiting_.events);
    std::swap(out.bytes, waiting_.bytes);
  }

 private:
  static constexpr std::size_t kKeptBytes = 1 << 20;
  static constexpr std::size_t kKeptEvents = 1 << 14;

  std::mutex mutex_;
  Batch waiting_;
};

}  // namespace engine::net
