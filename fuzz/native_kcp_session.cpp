// The native library's KCP session (the server's end): the opening hello check and the session
// fed any datagrams, as its listener does, with time passing between them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "native/asio_transport/KcpSession.h"

namespace {
constexpr uint32_t kCookie = 0x5EED5EED;
constexpr uint32_t kMaxMessage = 8192;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using masiot::KcpSession;
  masiot::KcpSettings settings;
  settings.sendWindowSize = settings.receiveWindowSize = 64;
  bool closed = false;
  KcpSession::Callbacks callbacks;
  callbacks.send = [](std::span<const uint8_t> datagram) {
    if (datagram.size() > KcpSession::kMtu) std::abort();
  };
  callbacks.connected = [] {};
  callbacks.data = [&](std::span<const uint8_t> packet) {
    if (closed || packet.size() > kMaxMessage) std::abort();
    return true;
  };
  callbacks.closed = [&](masiot::Severity, std::string_view) { closed = true; };
  uint32_t now = 1000;
  KcpSession session(settings, kMaxMessage, kCookie, callbacks, now);
  bool opened = false;
  fuzz::ForEachDatagram(fuzz::Bytes(data, size), [&](std::span<const uint8_t> datagram) {
    // The listener opens a session only for a client's hello.
    if (!opened && !KcpSession::IsClientHello(datagram)) return;
    opened = true;
    session.OnDatagram(datagram, now);
    now += datagram.empty() ? 3000 : 10;
    session.Tick(now, 10000, 64);
    const uint8_t packet[] = {7, 7, 7};
    session.Send(packet, (now & 1) != 0);
  });
  session.Disconnect(now);
  return 0;
}
