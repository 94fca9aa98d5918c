#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace engine::net {

// The TCP transport's wire format, the same in both directions:
//   4 bytes   little-endian count N of the bytes that follow
//   1 byte    channel: 0 reliable, 1 unreliable (both ride the one ordered stream)
//   N-1 bytes the packet
// N = 0 is a keep-alive with nothing after it.
inline constexpr std::size_t kTcpLengthSize = 4;
inline constexpr std::size_t kTcpFrameHeaderSize = kTcpLengthSize + 1;

std::vector<uint8_t> EncodeTcpFrame(std::span<const uint8_t> packet, int channel);
std::vector<uint8_t> EncodeTcpKeepAlive();

// Cuts a received byte stream into packets. A length beyond the maximum packet size is refused
// as soon as its four bytes are in, before any of the body has to be buffered.
class TcpFrameReader {
 public:
  // Returns false to stop reading (the connection is being dropped).
  using OnPacket = std::function<bool(std::span<const uint8_t> packet, int channel)>;

  explicit TcpFrameReader(std::size_t maxPacketSize) : maxPacketSize_(maxPacketSize) {}

  // False on a malformed frame (see error()) or when onPacket asked to stop.
  bool Feed(std::span<const uint8_t> bytes, const OnPacket& onPacket);
  const std::string& error() const { return error_; }

 private:
  // Parses whole frames from the front of `bytes`; returns how many bytes it consumed.
  std::size_t Parse(std::span<const uint8_t> bytes, const OnPacket& onPacket, bool& ok);

  std::size_t maxPacketSize_;
  std::vector<uint8_t> pending_;  // an incomplete frame carried over to the next read
  std::string error_;
};

}  // namespace engine::net
