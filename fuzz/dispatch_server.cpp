// A hostile client's packets into the game server's receive path: unbatching, the handler
// table, commands to the player's game components. Whatever arrives, the server goes on.
#include <cstddef>
#include <cstdint>

#include "fuzz/GameWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLogs();
  fuzz::GameWorld world;
  if (!world.player) return 0;
  fuzz::ForEachPacket(fuzz::Bytes(data, size), [&](std::span<const uint8_t> packet, int channel) {
    if (!world.client->transport.Connected()) return false;
    world.client->transport.Send(packet, channel);
    world.Frame();
    return true;
  });
  world.Frames(2);
  return 0;
}
