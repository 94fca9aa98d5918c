#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "engine/net/NetworkReader.h"

namespace engine::net {

// Reads back one packet made by Batcher. It views the packet, which must outlive it.
class Unbatcher {
 public:
  // Throws ReadError if the packet is shorter than its header.
  explicit Unbatcher(std::span<const uint8_t> packet);

  // The sender's network time when it sent the packet.
  double Timestamp() const { return timestamp_; }
  // The next message's bytes, or nullopt after the last; throws ReadError if a frame runs past
  // the end of the packet.
  std::optional<std::span<const uint8_t>> Next();

 private:
  NetworkReader reader_;
  double timestamp_;
};

}  // namespace engine::net
