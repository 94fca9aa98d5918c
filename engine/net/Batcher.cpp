#include "engine/net/Batcher.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine::net {
namespace {

constexpr std::size_t VarUIntSize(std::size_t value) { return NetworkWriter::VarUIntSize(value); }

// Packets whose memory a batcher keeps from frame to frame: a frame's usual sends fit, and a
// burst's many packets are given back.
constexpr std::size_t kKeptPackets = 2;

// The smallest piece worth starting in what is left of a packet rather than in a new one.
constexpr std::size_t kMinPiece = 16;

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
  if (used_ == packets_.size()) packets_.emplace_back();
  NetworkWriter& packet = packets_[used_++];
  packet.Clear();
  packet.WriteDouble(0);  // the time is stamped at Flush
  return packet;
}

void Batcher::Recycle(std::vector<NetworkWriter>& flushed) {
  if (used_ == 0) std::swap(packets_, flushed);
  if (packets_.size() > kKeptPackets) packets_.resize(kKeptPackets);
  spare_ = std::move(flushed);
  spare_.clear();
}

bool Batcher::Add(std::span<const uint8_t> message) {
  const std::size_t framedSize = VarUIntSize(message.size()) + message.size();
  if (fragment_ && kHeaderSize + framedSize > maxPacketSize_) {
    if (message.size() > kMaxFragmentedSize) return false;
    AddFragments(message);
    return true;
  }
  const bool fits = used_ != 0 && LastPacket().Size() + framedSize <= maxPacketSize_;
  NetworkWriter& packet = fits ? LastPacket() : NewPacket();
  packet.WriteVarUInt(message.size());
  packet.WriteBytes(message);
  return true;
}

void Batcher::AddFragments(std::span<const uint8_t> message) {
  const std::size_t total = message.size();
  const std::size_t lead = 1 + VarUIntSize(total);
  for (std::size_t at = 0; at < total;) {
    const std::size_t left = total - at;
    std::size_t room = used_ == 0 ? 0 : maxPacketSize_ - LastPacket().Size();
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
    NetworkWriter& packet = LastPacket();
    packet.WriteVarUInt(0);
    packet.WriteVarUInt(total);
    packet.WriteVarUInt(piece);
    packet.WriteBytes(message.subspan(at, piece));
    at += piece;
  }
}

std::vector<std::vector<uint8_t>> Batcher::Flush(double timestamp) {
  std::vector<std::vector<uint8_t>> packets;
  packets.reserve(used_);
  Flush(timestamp, [&](std::span<const uint8_t> packet) {
    packets.emplace_back(packet.begin(), packet.end());
  });
  return packets;
}

}  // namespace engine::net
