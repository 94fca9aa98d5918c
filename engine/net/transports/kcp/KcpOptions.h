#pragma once
#include <cstdint>

namespace engine::net {

// Settings of a KCP transport, server or client. Both ends should agree on the windows and the
// MTU: a message is only as large as the peer's receive window can reassemble.
struct KcpOptions {
  // Read by whoever picks the transport; the transport itself does not look at it.
  bool enabled = true;
  // Server: the port to listen on, 0 for any free one. Client: the server's port.
  uint16_t port = 7000;
  bool noDelay = true;
  uint32_t intervalMs = 10;
  // Acks that skipped a segment before it is sent again early; 0 or less turns fast resend off.
  int32_t fastResend = 2;
  uint32_t sendWindowSize = 4096;
  uint32_t receiveWindowSize = 4096;
  bool congestionWindow = false;
  // No datagram from the peer for this long closes the connection.
  uint32_t timeoutMs = 10000;
  // The largest datagram sent, headers included.
  uint32_t mtu = 1200;
  // The largest reliable packet; further bounded by what the windows let KCP fragment.
  uint32_t maxMessageSize = 32768;
  // Reliable segments waiting to be sent or acknowledged beyond which a connection is
  // closed, as a peer that stops acknowledging (or shows a closed window) would otherwise make
  // them pile up without end; 0 for no limit.
  uint32_t sendQueueLimit = 4096;
  // A clean close waits this long at most for the peer to acknowledge the reliable data already
  // sent: a goodbye sent at once would overtake the last messages still being resent.
  uint32_t lingerMs = 1500;
  // Server: handshakes begun and not finished, from one address and in all.
  uint32_t maxHandshakesPerAddress = 8;
  uint32_t maxHandshakes = 1024;
  // Tests and benchmarks only: the share of outgoing datagrams dropped on purpose.
  float simulatedLoss = 0;
  uint64_t lossSeed = 1;
};

}  // namespace engine::net
