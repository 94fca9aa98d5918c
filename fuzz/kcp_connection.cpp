// The engine's KCP connection, either end: the handshake with its cookie, both channels, pings
// and the close, from any datagrams. The first byte picks the end; the server's cookie is fixed
// so that seeds made by a real client get past the handshake.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/net/transports/kcp/KcpConnection.h"
#include "fuzz/FuzzSupport.h"

namespace {
constexpr uint32_t kCookie = 0x5EED5EED;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using engine::net::KcpConnection;
  if (size < 1) return 0;
  fuzz::QuietLogs();
  engine::net::KcpOptions options;
  options.sendWindowSize = options.receiveWindowSize = 64;
  options.maxMessageSize = 8192;
  const auto role = (data[0] & 1) != 0 ? KcpConnection::Role::Client : KcpConnection::Role::Server;
  bool closed = false;
  KcpConnection::Callbacks callbacks;
  callbacks.send = [](std::span<const uint8_t> datagram) {
    if (datagram.size() > 1200) std::abort();
  };
  callbacks.connected = [] {};
  callbacks.data = [&](std::span<const uint8_t> packet, int channel) {
    if (closed || packet.size() > options.maxMessageSize || channel < 0 || channel > 1)
      std::abort();
  };
  callbacks.closed = [&](std::string_view) { closed = true; };
  uint32_t now = 1000;
  KcpConnection connection(role, options, kCookie, callbacks, now, "fuzz");
  fuzz::ForEachDatagram(fuzz::Bytes(data + 1, size - 1), [&](std::span<const uint8_t> datagram) {
    connection.OnDatagram(datagram, now);
    now += datagram.empty() ? 3000 : 10;
    connection.Tick(now);
    const uint8_t packet[] = {7, 7, 7};
    connection.Send(packet, (now & 1) != 0 ? 0 : 1);
  });
  connection.Disconnect(now);
  return 0;
}
