/*
 * Lets one test body run over TCP, WebSocket or secure WebSocket by picking a TransportKind.
 * LinkLimits is translated into the chosen transport's options, and the recording server and
 * client build that transport and store what its callbacks report. A test starts the server, asks
 * it for the address clients should use, then drives both ends through PollUntil or PollFor. Those
 * helpers call the update functions on the calling thread, so the test decides when each end is
 * stepped.
 */
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/Transport.h"
#include "engine/net/transports/tcp/TcpTransport.h"
#include "engine/net/transports/websocket/WebSocketTransport.h"
#include "tests/engine/net/transports/SelfSignedCertificate.h"
#include "tests/support/Pattern.h"

namespace testing_support {

// The options the loopback tests vary, mapped onto each transport's own options.
struct LinkLimits {
  uint32_t maxMessageSize = 32 * 1024;
  double receiveTimeout = 30;
  double keepAliveInterval = 5;
  int receiveQueueLimit = 10000;
  int maxReceivesPerTick = 1000;
};

enum class TransportKind { Tcp, WebSocket, SecureWebSocket };

inline const char* KindName(TransportKind kind) {
  switch (kind) {
    case TransportKind::Tcp:
      return "Tcp";
    case TransportKind::WebSocket:
      return "Ws";
    case TransportKind::SecureWebSocket:
      return "Wss";
  }
  return "?";
}

inline engine::net::TcpTransportOptions TcpOptions(const LinkLimits& l) {
  engine::net::TcpTransportOptions o;
  // Port 0 has the system choose a free port, so tests do not collide on a fixed one; the server's
  // Port() tells which it was.
  o.port = 0;
  o.maxMessageSize = l.maxMessageSize;
  o.receiveTimeout = l.receiveTimeout;
  o.keepAliveInterval = l.keepAliveInterval;
  o.receiveQueueLimit = l.receiveQueueLimit;
  o.maxReceivesPerTick = l.maxReceivesPerTick;
  return o;
}

inline engine::net::WebSocketTransportOptions WebSocketOptions(TransportKind kind,
                                                               const LinkLimits& l) {
  engine::net::WebSocketTransportOptions o;
  o.port = 0;
  o.secure = kind == TransportKind::SecureWebSocket;
  // Only the secure kind touches the certificate, so the other kinds never cause the key files to
  // be made. Server and client get the same options, and the client has to accept a certificate
  // that no authority signed.
  if (o.secure) {
    o.certificatePath = SelfSignedCertificate::Get().certificatePath;
    o.privateKeyPath = SelfSignedCertificate::Get().privateKeyPath;
    o.allowSelfSigned = true;
  }
  o.maxMessageSize = l.maxMessageSize;
  o.receiveTimeout = l.receiveTimeout;
  o.keepAliveInterval = l.keepAliveInterval;
  o.receiveQueueLimit = l.receiveQueueLimit;
  o.maxReceivesPerTick = l.maxReceivesPerTick;
  return o;
}

// One delivered packet, copied out of the callback's span so that it can be inspected after the
// callback has returned. Records made by a client always have connectionId 0.
struct Received {
  int connectionId;
  std::vector<uint8_t> bytes;
  int channel;
};

// A server transport with what it raised recorded.
struct RecordingServer {
  RecordingServer(TransportKind kind, const LinkLimits& limits) : kind(kind) {
    if (kind == TransportKind::Tcp)
      transport = std::make_unique<engine::net::TcpServerTransport>(TcpOptions(limits));
    else
      transport =
          std::make_unique<engine::net::WebSocketServerTransport>(WebSocketOptions(kind, limits));
    // The handlers are given by position: connected, data, disconnected, error. They capture this,
    // so the object must stay where it was built for as long as the transport can call them.
    transport->SetEvents({
        [this](int id) { connected.push_back(id); },
        [this](int id, std::span<const uint8_t> p, int channel) {
          received.push_back({id, {p.begin(), p.end()}, channel});
        },
        [this](int id) {
          // The address is read inside the handler, so a test can check what the transport still
          // reports for a connection at the moment it announces the loss.
          addressWhenGone = transport->Address(id);
          disconnected.push_back(id);
        },
        [this](int, std::string_view e) { errors.emplace_back(e); },
    });
  }

  // The casts are unchecked and rely on kind being the value the constructor used to choose the
  // transport. Ask after Start, when the system has picked the port.
  uint16_t Port() const {
    if (kind == TransportKind::Tcp)
      return static_cast<engine::net::TcpServerTransport&>(*transport).Port();
    return static_cast<engine::net::WebSocketServerTransport&>(*transport).Port();
  }
  std::string AddressForClients() const {
    const char* scheme = kind == TransportKind::Tcp               ? "tcp4"
                         : kind == TransportKind::SecureWebSocket ? "wss"
                                                                  : "ws";
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(Port());
  }

  TransportKind kind;
  std::unique_ptr<engine::net::ServerTransport> transport;
  std::vector<int> connected, disconnected;
  std::vector<Received> received;
  std::vector<std::string> errors;
  std::string addressWhenGone;
};

struct RecordingClient {
  RecordingClient(TransportKind kind, const LinkLimits& limits) {
    if (kind == TransportKind::Tcp)
      transport = std::make_unique<engine::net::TcpClientTransport>(TcpOptions(limits));
    else
      transport =
          std::make_unique<engine::net::WebSocketClientTransport>(WebSocketOptions(kind, limits));
    transport->SetEvents({
        [this] { ++connected; },
        [this](std::span<const uint8_t> p, int channel) {
          received.push_back({0, {p.begin(), p.end()}, channel});
        },
        [this] { ++disconnected; },
        [this](std::string_view e) { errors.emplace_back(e); },
    });
  }

  std::unique_ptr<engine::net::ClientTransport> transport;
  // Plain counts are enough here because the client's callbacks carry no connection id. A value
  // above 1 shows a repeated event.
  int connected = 0, disconnected = 0;
  std::vector<Received> received;
  std::vector<std::string> errors;
};

// Runs the given updates every millisecond until done, for at most about ten seconds.
inline bool PollUntil(const std::function<bool()>& done,
                      const std::vector<std::function<void()>>& updates) {
  for (int i = 0; i < 10000; ++i) {
    // Updates run before the check, so even a condition that already holds gets one full round.
    for (auto& update : updates) update();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The last round was followed by a sleep, so the condition gets one more look without further
  // updates.
  return done();
}

// Keeps updating for a span of real time, for checks that something does not happen.
inline void PollFor(double seconds, const std::vector<std::function<void()>>& updates) {
  // A steady clock keeps the span right if the system time is changed meanwhile.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    for (auto& update : updates) update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace testing_support
