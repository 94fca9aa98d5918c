// The engine's WebSocket server over a real loopback socket: the input is all a client sends
// (the opening handshake, then frames), read from libwebsockets' raw socket by our codec on the
// service thread. Each message raised has a known channel and fits the limit.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/net/transports/websocket/WebSocketTransport.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr uint32_t kMaxMessage = 4096;
int connected = 0;
int disconnected = 0;

engine::net::WebSocketServerTransport& Server() {
  static engine::net::WebSocketServerTransport* server = [] {
    engine::net::WebSocketTransportOptions options;
    options.port = 0;
    options.maxMessageSize = kMaxMessage;
    auto* made = new engine::net::WebSocketServerTransport(options);
    made->SetEvents({[](int) { ++connected; },
                     [](int, std::span<const uint8_t> packet, int channel) {
                       if (packet.size() > kMaxMessage || channel < 0 || channel > 1) std::abort();
                     },
                     [](int) { ++disconnected; }, [](int, std::string_view) {}});
    if (!made->Start()) std::abort();
    return made;
  }();
  return *server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLogs();
  auto& server = Server();
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  if (socket < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(server.Port());
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval wait{0, 10'000};
  ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
  ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof(wait));
  if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
    for (std::size_t sent = 0; sent < size;) {
      const ssize_t n = ::send(socket, data + sent, size - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    // Until the server hangs up, or has had a moment. No half-close: libwebsockets would take
    // the end of our side as the end of the connection before parsing all that came.
    uint8_t answer[4096];
    for (int reads = 0; reads < 8 && ::recv(socket, answer, sizeof(answer), 0) > 0; ++reads) {
    }
  }
  ::close(socket);
  // Every connection ends before the next input, so that what it sent is all taken.
  for (int i = 0; i < 200 && disconnected < connected; ++i) {
    server.EarlyUpdate();
    if (disconnected < connected) ::usleep(1000);
  }
  server.EarlyUpdate();
  return 0;
}
