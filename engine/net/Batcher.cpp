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

// The buffers of packets sent, for the next packets begun by any batcher of the thread. A
// connection's places are written and sent one connection after another, so the next one's
// packet goes into memory that was just written, not into a fresh allocation; a buffer is not
// kept for its own batcher, where it would be cold by the next frame. Bounded in count and size:
// a crowd's join or a quiet frame gives the rest back.
constexpr std::size_t kSpareBuffers = 1024;
constexpr std::size_t kSpareBytes = 4 * kPacketRoom;
thread_local std::vector<NetworkWriter> spareBuffers;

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
  // Each packet's memory goes to the spare buffers when it leaves (see Recycle).
  if (spareBuffers.empty()) {
    packets_.emplace_back();
  } else {
    packets_.push_back(std::move(spareBuffers.back()));
    spareBuffers.pop_back();
    packets_.back().Clear();
  }
  packets_.back().Reserve(std::min(maxPacketSize_, kPacketRoom));
  packets_.back().WriteDouble(0);  // the time is stamped at Flush
  return packets_.back();
}

void Batcher::Recycle(std::vector<NetworkWriter>& sent) {
  for (NetworkWriter& packet : sent)
    if (spareBuffers.size() < kSpareBuffers && packet.Capacity() <= kSpareBytes)
      spareBuffers.push_back(std::move(packet));
  sent.clear();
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
