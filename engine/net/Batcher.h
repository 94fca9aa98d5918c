#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/net/NetworkWriter.h"

namespace engine::net {

// Collects the packed messages of one connection and channel during a frame and cuts them into
// packets. A packet is the sender's network time (a little-endian double, for interpolation on
// the receiving side), then messages, each framed by its byte count as a variable-length integer.
// Packets stay within the maximum size, except that a message too big to fit any packet goes
// alone into one of its own: the reliable transports fragment it, the unreliable channel refuses.
class Batcher {
 public:
  static constexpr std::size_t kHeaderSize = 8;

  // Throws std::invalid_argument if the size leaves no room after the header.
  explicit Batcher(std::size_t maxPacketSize);

  void Add(std::span<const uint8_t> message);
  bool Empty() const { return packets_.empty(); }
  // The frame's packets in order, each stamped with the time; leaves the batcher empty.
  std::vector<std::vector<uint8_t>> Flush(double timestamp);

 private:
  std::size_t maxPacketSize_;
  std::vector<NetworkWriter> packets_;
};

}  // namespace engine::net
