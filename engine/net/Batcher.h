#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/net/NetworkWriter.h"

namespace engine::net {

// Collects the packed messages of one connection and channel during a frame and cuts them into
// packets. A packet is the sender's network time (a little-endian double, for interpolation on
// the receiving side), then frames:
//   message   its byte count as a variable-length integer (never 0: a message holds at least its
//             id), then its bytes
//   fragment  a 0, the whole message's byte count, this piece's byte count (both variable-length
//             integers), then the piece
// Packets never exceed the maximum size. On a fragmenting batcher (the reliable channel) a
// message too big for one packet leaves in pieces, back to back and with nothing between them,
// which the receiver joins again (Unbatcher with a Reassembly). Elsewhere such a message goes
// alone into an oversized packet of its own, for the sender to refuse.
class Batcher {
 public:
  static constexpr std::size_t kHeaderSize = 8;
  // The largest message that may be cut into pieces: what a receiver holds while joining them.
  static constexpr std::size_t kMaxFragmentedSize = 1024 * 1024;

  // Throws std::invalid_argument if the size leaves no room after the header.
  explicit Batcher(std::size_t maxPacketSize, bool fragment = false);

  // False, and nothing added, for a message over kMaxFragmentedSize on a fragmenting batcher.
  bool Add(std::span<const uint8_t> message);
  bool Empty() const { return packets_.empty(); }
  // The frame's packets in order, each stamped with the time; leaves the batcher empty.
  std::vector<std::vector<uint8_t>> Flush(double timestamp);
  // The same, each handed to send(std::span<const uint8_t>) in turn instead of copied out.
  template <typename Send>
  void Flush(double timestamp, Send&& send) {
    NetworkWriter header;
    header.WriteDouble(timestamp);
    // Taken out first: what a send adds meanwhile waits for the next flush.
    std::vector<NetworkWriter> out = std::exchange(packets_, std::move(emptied_));
    for (NetworkWriter& packet : out) {
      packet.Overwrite(0, header.Data());
      send(packet.Data());
    }
    Recycle(out);
    emptied_ = std::move(out);
  }

 private:
  void AddFragments(std::span<const uint8_t> message);
  NetworkWriter& NewPacket();
  // Hands the sent packets' buffers on to the next packets begun, and empties the list.
  static void Recycle(std::vector<NetworkWriter>& sent);

  std::size_t maxPacketSize_;
  bool fragment_;
  std::vector<NetworkWriter> packets_;
  std::vector<NetworkWriter> emptied_;  // the last flush's list, kept for its room
};

}  // namespace engine::net
