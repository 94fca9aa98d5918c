#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_support {

// A frame as a client writes it (masked unless told otherwise), for peers that speak WebSocket
// by hand. Payloads up to 64 KiB.
inline std::vector<uint8_t> WebSocketClientFrame(uint8_t firstByte,
                                                 const std::vector<uint8_t>& payload,
                                                 bool masked = true) {
  std::vector<uint8_t> frame{firstByte};
  const uint8_t maskBit = masked ? 0x80 : 0;
  if (payload.size() < 126) {
    frame.push_back(static_cast<uint8_t>(maskBit | payload.size()));
  } else {
    frame.push_back(maskBit | 126);
    frame.push_back(static_cast<uint8_t>(payload.size() >> 8));
    frame.push_back(static_cast<uint8_t>(payload.size()));
  }
  const uint8_t mask[4] = {0x11, 0x22, 0x33, 0x44};
  if (masked) frame.insert(frame.end(), mask, mask + 4);
  for (std::size_t i = 0; i < payload.size(); ++i)
    frame.push_back(masked ? payload[i] ^ mask[i % 4] : payload[i]);
  return frame;
}

}  // namespace testing_support
