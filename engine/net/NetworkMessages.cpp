#include "engine/net/NetworkMessages.h"

namespace engine::net {

void WriteBlock(NetworkWriter& writer, const std::vector<uint8_t>& bytes) {
  writer.WriteVarUInt(bytes.size());
  writer.WriteBytes(bytes);
}

std::vector<uint8_t> ReadBlock(NetworkReader& reader) {
  const uint64_t size = reader.ReadVarUInt();
  if (size > reader.Remaining()) throw ReadError("byte block runs past the end of the message");
  auto bytes = reader.ReadBytes(static_cast<std::size_t>(size));
  return {bytes.begin(), bytes.end()};
}

}  // namespace engine::net
