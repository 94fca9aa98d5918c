// The server's settings file, through the loader the server starts with: any text is logged and
// refused, never thrown.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "game/core/ServerModule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLogs();
  game::ServerModule::LoadServerSettings(fuzz::Scratch().Write("server.json", fuzz::Text(data, size)));
  return 0;
}
