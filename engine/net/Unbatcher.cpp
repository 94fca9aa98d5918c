#include "engine/net/Unbatcher.h"

#include <string>

#include "engine/net/Batcher.h"
#include "engine/net/ReadError.h"

namespace engine::net {

Unbatcher::Unbatcher(std::span<const uint8_t> packet) : reader_(packet), timestamp_(0) {
  if (packet.size() < Batcher::kHeaderSize) {
    throw ReadError("packet of " + std::to_string(packet.size()) + " bytes has no batch header");
  }
  timestamp_ = reader_.ReadDouble();
}

std::optional<std::span<const uint8_t>> Unbatcher::Next() {
  if (reader_.AtEnd()) return std::nullopt;
  const std::size_t start = reader_.Position();
  const uint64_t size = reader_.ReadVarUInt();
  if (size > reader_.Remaining()) {
    throw ReadError("message of " + std::to_string(size) + " bytes at offset " +
                    std::to_string(start) + " runs past the end of its packet");
  }
  return reader_.ReadBytes(static_cast<std::size_t>(size));
}

}  // namespace engine::net
