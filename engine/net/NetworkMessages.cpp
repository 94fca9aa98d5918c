/*
 * Writes and reads counted byte blocks, and packs an entity's state message from bytes already
 * serialized.
 */
#include "engine/net/NetworkMessages.h"

#include "engine/net/MessagePacking.h"

namespace engine::net {

void WriteBlock(NetworkWriter& writer, std::span<const uint8_t> bytes) {
  writer.WriteVarUInt(bytes.size());
  writer.WriteBytes(bytes);
}

void WritePackedEntityState(NetworkWriter& writer, NetId netId, std::span<const uint8_t> payload) {
  // Same order as Serializer<EntityStateMessage> reads: net id, then block; change both together.
  writer.WriteUInt16(MessageId<EntityStateMessage>());
  writer.WriteNetId(netId);
  WriteBlock(writer, payload);
}

std::vector<uint8_t> ReadBlock(NetworkReader& reader) {
  const uint64_t size = reader.ReadVarUInt();
  // Compared as 64 bits before the cast and the copy.
  if (size > reader.Remaining()) throw ReadError("byte block runs past the end of the message");
  auto bytes = reader.ReadBytes(static_cast<std::size_t>(size));
  return {bytes.begin(), bytes.end()};
}

}  // namespace engine::net
