#include "engine/net/Batcher.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine::net {
namespace {

std::size_t FramedSize(std::size_t messageSize) {
  NetworkWriter prefix;
  prefix.WriteVarUInt(messageSize);
  return prefix.Size() + messageSize;
}

}  // namespace

Batcher::Batcher(std::size_t maxPacketSize) : maxPacketSize_(maxPacketSize) {
  if (maxPacketSize <= kHeaderSize + 1) {
    throw std::invalid_argument("packet size " + std::to_string(maxPacketSize) +
                                " leaves no room for messages");
  }
}

void Batcher::Add(std::span<const uint8_t> message) {
  const std::size_t framedSize = FramedSize(message.size());
  const bool fits = !packets_.empty() && packets_.back().Size() + framedSize <= maxPacketSize_;
  if (!fits) {
    packets_.emplace_back();
    packets_.back().WriteDouble(0);  // the time is stamped at Flush
  }
  packets_.back().WriteVarUInt(message.size());
  packets_.back().WriteBytes(message);
}

std::vector<std::vector<uint8_t>> Batcher::Flush(double timestamp) {
  NetworkWriter header;
  header.WriteDouble(timestamp);
  std::vector<std::vector<uint8_t>> packets;
  packets.reserve(packets_.size());
  for (NetworkWriter& packet : packets_) {
    packets.push_back(packet.Take());
    std::ranges::copy(header.Data(), packets.back().begin());
  }
  packets_.clear();
  return packets;
}

}  // namespace engine::net
