// The native library's event records as the engine's binding decodes them (connections, data,
// log lines, socket statistics), from a stand-in library that hands out any events. Each input
// is records of a type, a connection id, a two-byte length and the event's bytes.
#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/net/Transport.h"
#include "engine/net/transports/asio/AsioTransport.h"
#include "engine/net/transports/asio/AsioTransportLibrary.h"
#include "fuzz/FuzzSupport.h"
#include "tests/engine/net/transports/asio/ScriptedLibrary.h"
#include "tests/support/TestEngine.h"

namespace {

testing_support::ScriptedState& Script() {
  static testing_support::ScriptedState* state = [] {
    void* handle = dlopen(SCRIPTED_ASIO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) std::abort();
    auto get =
        reinterpret_cast<testing_support::ScriptedState* (*)()>(dlsym(handle, "scripted_state"));
    engine::net::AsioTransportLibrary::SetPath(SCRIPTED_ASIO_LIBRARY);
    return get();
  }();
  return *state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLogs();
  auto& script = Script();
  script = testing_support::ScriptedState{};
  testing_support::TestEngine host("asio");
  auto& transport = host.engine.CreateObject("network").AddComponent<engine::net::AsioTransport>();
  transport.MaxMessageSize = 1024;
  std::set<int> open;
  transport.AsServerTransport().SetEvents({
      [&](int id) {
        if (!open.insert(id).second) std::abort();  // connected twice
      },
      [&](int id, std::span<const uint8_t> packet, int) {
        if (!open.contains(id) || packet.size() > 1024) std::abort();
      },
      [&](int id) { open.erase(id); },
      {},
  });
  transport.ServerStart();
  if (!transport.ServerActive()) return 0;
  auto input = fuzz::Bytes(data, size);
  while (input.size() >= 4) {
    const uint8_t type = input[0];
    const uint32_t id = input[1];
    const std::size_t length = std::min<std::size_t>(input[2] | input[3] << 8, input.size() - 4);
    script.Push(id, type, {input.begin() + 4, input.begin() + 4 + static_cast<long>(length)});
    input = input.subspan(4 + length);
    if (type == 0xFF) transport.ServerEarlyUpdate();  // a frame boundary
  }
  for (int frame = 0; frame < 4; ++frame) transport.ServerEarlyUpdate();
  transport.ServerStop();
  return 0;
}
