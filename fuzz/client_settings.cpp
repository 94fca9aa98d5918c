// The client's settings file: any text reads as settings or as a ClientSettingsError.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "game/core/ClientSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLogs();
  try {
    game::ClientSettings::Load(fuzz::Scratch().Write("client.json", fuzz::Text(data, size)));
  } catch (const game::ClientSettingsError&) {
  }
  return 0;
}
