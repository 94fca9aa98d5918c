// A hostile server's packets into the game client's receive path: unbatching, the client's
// handler table (spawns, state, the game's connection messages), remote calls to the spawned
// player's game components. Whatever arrives, only the link may be lost.
#include <cstddef>
#include <cstdint>

#include "fuzz/GameWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLogs();
  fuzz::GameWorld world;
  if (!world.player) return 0;
  const int id = world.connection->connectionId();
  fuzz::ForEachPacket(fuzz::Bytes(data, size), [&](std::span<const uint8_t> packet, int channel) {
    if (!world.client->transport.Connected()) return false;
    world.serverTransport.Send(id, packet, channel);
    world.Frame();
    return true;
  });
  world.Frames(2);
  return 0;
}
