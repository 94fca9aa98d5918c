/*
 * Nests one move in three layers: the arguments become the payload of a command message, and that
 * message is batched into packets within the transport's size limit. No state is kept between
 * calls, so the caller supplies the current time, epoch and position.
 */
#pragma once

// What a crowd bench's owning client sends for its character's walk: one CmdSync, as an owner's
// NetworkTransform sends it, on the unreliable channel.

#include "engine/core/Math.h"
#include "engine/net/Batcher.h"
#include "engine/net/MessagePacking.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/RemoteCallRegistry.h"
#include "engine/net/transports/memory/MemoryTransport.h"

namespace bench {

inline void SendOwnerMove(engine::net::MemoryClientTransport& transport,
                          const engine::net::NetworkTransform& sync, double now, uint32_t epoch,
                          engine::Vector2 at) {
  engine::net::NetworkWriter arguments;
  // The receiver reads these by position, so their order and types (double, uint32_t, Vector2,
  // float) must stay as they are.
  engine::net::WriteValue(arguments, now);
  engine::net::WriteValue(arguments, epoch);
  engine::net::WriteValue(arguments, at);
  engine::net::WriteValue(arguments, 0.0f);
  engine::net::CommandMessage command;
  command.netId = sync.netId();
  // Narrowed to one byte, so an index above 255 would wrap.
  command.componentIndex = static_cast<uint8_t>(sync.componentIndex());
  command.functionHash = engine::net::RemoteCallRegistry::HashOf("NetworkTransform.CmdSync");
  command.payload = arguments.Take();
  engine::net::NetworkWriter packed;
  engine::net::WriteMessage(packed, command);
  engine::net::Batcher batch(transport.MaxPacketSize(engine::net::kUnreliable));
  batch.Add(packed.Data());
  for (const auto& packet : batch.Flush(now)) transport.Send(packet, engine::net::kUnreliable);
}

}  // namespace bench
