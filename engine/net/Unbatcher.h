#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/net/NetworkReader.h"

namespace engine::net {

// The pieces of one fragmented message received so far, kept across packets: one per connection
// and fragmenting channel.
class Reassembly {
 public:
  explicit Reassembly(std::size_t maxMessageSize);

  bool Pending() const { return expected_ != 0; }
  // Bytes held for the message being joined.
  std::size_t Held() const { return buffer_.capacity(); }

 private:
  friend class Unbatcher;
  void Release();

  std::size_t maxMessageSize_;
  std::size_t expected_ = 0;  // the whole message's size while joining, else 0
  bool delivered_ = false;    // buffer_ holds a message handed out by the last Next
  std::vector<uint8_t> buffer_;
};

// Reads back one packet made by Batcher. It views the packet, which must outlive it.
class Unbatcher {
 public:
  // Throws ReadError if the packet is shorter than its header. Without a Reassembly a fragment
  // is a malformed packet.
  explicit Unbatcher(std::span<const uint8_t> packet, Reassembly* fragments = nullptr);

  // The sender's network time when it sent the packet.
  double Timestamp() const { return timestamp_; }
  // The next whole message's bytes, or nullopt after the last. A joined message is viewed in the
  // Reassembly until the next call. Throws ReadError on a frame that runs past the end of the
  // packet or a fragment out of place or over the limit.
  std::optional<std::span<const uint8_t>> Next();

 private:
  std::size_t ReadSize(const char* what);

  NetworkReader reader_;
  Reassembly* fragments_;
  double timestamp_;
};

}  // namespace engine::net
