// The native library's TCP connections over a real loopback socket: the input is all a client
// sends, told apart as our framing or a WebSocket handshake and its frames, and read on the
// library's worker thread. Each message queued belongs to a connected peer and fits the limit.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "fuzz/FuzzSupport.h"
#include "tests/native/asio_transport/NativeServer.h"

namespace {

constexpr uint32_t kMaxMessage = 4096;

testing_support::NativeServer& Server() {
  static testing_support::NativeServer* server = [] {
    auto* made = new testing_support::NativeServer(kMaxMessage, 0, 0, 10000, false, 1);
    if (!made->Listen()) std::abort();
    return made;
  }();
  return *server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& server = Server();
  static std::set<uint32_t> open;
  bool ended = false;
  server.onEvent = [&](const testing_support::NativeEvent& event) {
    switch (event.type) {
      case MASIOT_EVENT_CONNECTED:
        if (!open.insert(event.connectionId).second) std::abort();
        break;
      case MASIOT_EVENT_DATA:
        if (!open.contains(event.connectionId) || event.data.size() > kMaxMessage) std::abort();
        break;
      case MASIOT_EVENT_DISCONNECTED:
        if (open.erase(event.connectionId) != 1) std::abort();
        ended = true;
        break;
      default:
        break;
    }
  };

  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  if (socket < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(server.port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval wait{0, 200'000};
  ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
  ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof(wait));
  if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
    for (std::size_t sent = 0; sent < size;) {
      const ssize_t n = ::send(socket, data + sent, size - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    // The end of our side follows all we sent: the library reads it all, then hangs up.
    ::shutdown(socket, SHUT_WR);
    uint8_t answer[4096];
    for (int reads = 0; reads < 64 && ::recv(socket, answer, sizeof(answer), 0) > 0; ++reads) {
    }
  }
  ::close(socket);
  // Every connection ends before the next input, so that ids and what each sent are its own.
  testing_support::PollUntil([&] { return ended && open.empty(); }, {[&] { server.Drain(); }},
                             2000);
  server.Drain();
  server.onEvent = nullptr;
  server.connected.clear();
  server.disconnected.clear();
  server.data.clear();
  server.logs.clear();
  server.order.clear();
  return 0;
}
