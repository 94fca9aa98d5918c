/*
 * Builds outgoing length-prefixed frames and cuts an incoming byte stream back into packets. Feed
 * gives Parse either the fresh read or, when a partial frame is waiting, that remainder with the
 * new bytes appended, and keeps what Parse did not consume for the next call. Packet spans point
 * into those buffers, so they hold only during the callback.
 */
#include "engine/net/transports/tcp/TcpFrame.h"

#include <string>

namespace engine::net {
namespace {

uint32_t ReadLength(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void WriteLength(uint8_t* p, uint32_t n) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(n >> (8 * i));
}

}  // namespace

std::vector<uint8_t> EncodeTcpFrame(std::span<const uint8_t> packet, int channel) {
  std::vector<uint8_t> frame(kTcpFrameHeaderSize + packet.size());
  // The count includes the channel byte: a 10-byte packet writes 11, stored as 0B 00 00 00, in a
  // frame of 15 bytes.
  WriteLength(frame.data(), static_cast<uint32_t>(packet.size() + 1));
  frame[kTcpLengthSize] = static_cast<uint8_t>(channel);
  std::copy(packet.begin(), packet.end(), frame.begin() + kTcpFrameHeaderSize);
  return frame;
}

std::vector<uint8_t> EncodeTcpKeepAlive() { return std::vector<uint8_t>(kTcpLengthSize, 0); }

std::size_t TcpFrameReader::Parse(std::span<const uint8_t> bytes, const OnPacket& onPacket,
                                  bool& ok) {
  std::size_t at = 0;
  ok = true;
  while (bytes.size() - at >= kTcpLengthSize) {
    const uint32_t length = ReadLength(bytes.data() + at);
    if (length > maxPacketSize_ + 1) {
      error_ = "frame of " + std::to_string(length - 1) + " bytes exceeds the maximum of " +
               std::to_string(maxPacketSize_);
      ok = false;
      return at;
    }
    if (length == 0) {
      at += kTcpLengthSize;
      continue;
    }
    // The channel is judged once the fifth byte is in, so a bad one is refused without waiting for
    // the body.
    if (bytes.size() - at > kTcpLengthSize) {
      const uint8_t channel = bytes[at + kTcpLengthSize];
      if (channel > 1) {
        error_ = "frame names unknown channel " + std::to_string(channel);
        ok = false;
        return at;
      }
    }
    // `at` stays on the start of the unfinished frame, so the frame is parsed again from its
    // length once more bytes arrive.
    if (bytes.size() - at < kTcpLengthSize + length) break;
    const int channel = bytes[at + kTcpLengthSize];
    if (!onPacket(bytes.subspan(at + kTcpFrameHeaderSize, length - 1), channel)) {
      ok = false;
      return at;
    }
    at += kTcpLengthSize + length;
  }
  return at;
}

bool TcpFrameReader::Feed(std::span<const uint8_t> bytes, const OnPacket& onPacket) {
  bool ok = true;
  if (pending_.empty()) {
    // The usual case: whole frames straight from the read buffer, no copy.
    const std::size_t used = Parse(bytes, onPacket, ok);
    if (ok) pending_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(used), bytes.end());
    return ok;
  }
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  const std::size_t used = Parse(pending_, onPacket, ok);
  if (ok) pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
  return ok;
}

}  // namespace engine::net
