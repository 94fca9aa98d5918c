#include "engine/net/Batcher.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine::net {
namespace {

constexpr std::size_t VarUIntSize(std::size_t value) { return NetworkWriter::VarUIntSize(value); }

// The smallest piece worth starting in what is left of a packet rather than in a new one.
constexpr std::size_t kMinPiece = 16;
// Room a new packet takes at once, up to its maximum size: a busy frame's packet fills in one
// allocation instead of growing through several.
constexpr std::size_t kPacketRoom = 1500;

}  // namespace

Batcher::Batcher(std::size_t maxPacketSize, bool fragment)
    : maxPacketSize_(maxPacketSize), fragment_(fragment) {
  // A fragment frame needs room for its marker, two sizes and some piece.
  const std::size_t least = kHeaderSize + (fragment ? 1 + 4 + 4 + kMinPiece : 2);
  if (maxPacketSize < least) {
    throw std::invalid_argument("packet size " + std::to_string(maxPacketSize) +
                                " leaves no room for messages");
  }
}

NetworkWriter& Batcher::NewPacket() {
  // Each packet's memory is given back when it leaves: a batcher kept with room for its next
  // frame would hold a crowd's worth of buffers that are cold by the time they are written.
  packets_.emplace_back();
  packets_.back().Reserve(std::min(maxPacketSize_, kPacketRoom));
  packets_.back().WriteDouble(0);  // the time is stamped at Flush
  return packets_.back();
}

bool Batcher::Add(std::span<const uint8_t> message) {
  const std::size_t framedSize = VarUIntSize(message.size()) + message.size();
  if (fragment_ && kHeaderSize + framedSize > maxPacketSize_) {
    if (message.size() > kMaxFragmentedSize) return false;
    AddFragments(message);
    return true;
  }
  const bool fits = !packets_.empty() && packets_.back().Size() + framedSize <= maxPacketSize_;
  NetworkWriter& packet = fits ? packets_.back() : NewPacket();
  packet.WriteVarUInt(message.size());
  packet.WriteBytes(message);
  return true;
}

void Batcher::AddFragments(std::span<const uint8_t> message) {
  const std::size_t total = message.size();
  const std::size_t lead = 1 + VarUIntSize(total);
  for (std::size_t at = 0; at < total;) {
    const std::size_t left = total - at;
    std::size_t room = packets_.empty() ? 0 : maxPacketSize_ - packets_.back().Size();
    // The piece's own size is counted at its largest possible width.
    auto pieceFor = [&](std::size_t space) -> std::size_t {
      const std::size_t overhead = lead + VarUIntSize(std::min(left, space));
      return space > overhead ? std::min(left, space - overhead) : 0;
    };
    std::size_t piece = pieceFor(room);
    if (piece < std::min(left, kMinPiece)) {
      NewPacket();
      room = maxPacketSize_ - kHeaderSize;
      piece = pieceFor(room);
    }
    NetworkWriter& packet = packets_.back();
    packet.WriteVarUInt(0);
    packet.WriteVarUInt(total);
    packet.WriteVarUInt(piece);
    packet.WriteBytes(message.subspan(at, piece));
    at += piece;
  }
}

std::vector<std::vector<uint8_t>> Batcher::Flush(double timestamp) {
  std::vector<std::vector<uint8_t>> packets;
  packets.reserve(packets_.size());
  Flush(timestamp, [&](std::span<const uint8_t> packet) {
    packets.emplace_back(packet.begin(), packet.end());
  });
  return packets;
}

}  // namespace engine::net
