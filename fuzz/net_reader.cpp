// Feeds arbitrary bytes to the receiving side: unbatching and the readers of a few message kinds.
// Only ReadError may come out of malformed input. Built as a libFuzzer target under clang, and
// run over seeded random input by NetReaderFuzzTest everywhere.
#include <cstddef>
#include <cstdint>

#include "engine/net/MessagePacking.h"
#include "engine/net/ReadError.h"
#include "engine/net/Unbatcher.h"
#include "tests/engine/net/SampleMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine::net;
  try {
    Unbatcher unbatcher({data, size});
    while (const auto message = unbatcher.Next()) {
      NetworkReader reader(*message);
      switch (ReadMessageId(reader)) {
        case MessageId<sample::SpawnRequest>():
          ReadValue<sample::SpawnRequest>(reader);
          break;
        case MessageId<sample::InventoryUpdate>():
          ReadValue<sample::InventoryUpdate>(reader);
          break;
        case MessageId<sample::MoveUpdate>():
          ReadValue<sample::MoveUpdate>(reader);
          break;
        case MessageId<sample::Ping>():
          ReadValue<sample::Ping>(reader);
          break;
        default:
          break;
      }
    }
  } catch (const ReadError&) {
  }
  return 0;
}
