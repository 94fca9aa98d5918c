#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/transports/kcp/Kcp.h"
#include "engine/net/transports/kcp/KcpOptions.h"

namespace engine::net {

// One peer of a KCP transport: the handshake, the two channels, pings, the time-out and the
// clean close, over datagrams that someone else sends and receives.
//
// Datagram layout, integers little-endian:
//   offset 0  u8   channel: 1 reliable, 2 unreliable, 3 bundle
//   offset 1  u32  cookie: the connection's cookie, which the server picks at random; 0 from a
//                  client that has not been given one yet
//   offset 5       reliable: KCP segments of conversation 0 (layout in Kcp.h)
//                  unreliable: u8 message kind, then the message's payload
//                  bundle: parts back to back (kMaxBundleParts at most), each a u8 channel (1 or
//                  2), a u16 length (at least 1) and that many bytes: what would follow the
//                  header of a datagram of its own on that channel. Read part by part in order,
//                  or refused whole.
// While a connection is held (Hold), what it sends collects and leaves at Release in as few
// datagrams as the MTU allows: one frame's reliable flush, unreliable packets and acks to one peer
// share a datagram instead of paying the system's cost for each. A datagram of one part leaves as
// it would unheld; bundles are only built once the peer has the cookie.
// Message kinds, the first byte of a reliable KCP message or of an unreliable payload:
//   1 hello       client to server reliable and empty; server to client unreliable and empty,
//                 its datagram's header carrying the cookie
//   2 ping        unreliable, empty; keeps an idle connection from timing out
//   3 data        either channel; the payload is the transport packet
//   4 disconnect  unreliable, empty; sent several times on a clean close, once the peer has
//                 acknowledged every reliable message (or the linger ran out)
// Handshake: the client sends hello with cookie 0. The server answers each hello, a few times at
// most, with a fresh cookie in a datagram smaller than the hello, so that a forged sender cannot
// use it to amplify; it reads nothing else until a datagram brings that cookie back, which
// proves the client receives at the address it sends from, and then takes the client as
// connected. From then on both ends drop datagrams with any other cookie. The client is
// connected when the server's hello arrives, and answers it with a ping at once.
class KcpConnection {
 public:
  static constexpr uint8_t kChannelReliable = 1;
  static constexpr uint8_t kChannelUnreliable = 2;
  static constexpr uint8_t kChannelBundle = 3;
  // A bundle's part: its channel and its length.
  static constexpr std::size_t kPartHeaderSize = 3;
  // What one datagram can make the receiver do is bounded: a frame to one peer has a few parts.
  static constexpr std::size_t kMaxBundleParts = 64;
  static constexpr uint8_t kHello = 1;
  static constexpr uint8_t kPing = 2;
  static constexpr uint8_t kData = 3;
  static constexpr uint8_t kDisconnect = 4;
  static constexpr std::size_t kHeaderSize = 5;
  static constexpr int kDisconnectRepeats = 5;
  // Hellos a server answers before it stays silent.
  static constexpr int kHelloReplies = 4;
  // A handshake not finished after this long is given up, whatever the time-out.
  static constexpr uint32_t kHandshakeTimeoutMs = 5000;
  // How long a client's acks may wait for a datagram that it sends anyway: one in play sends one
  // at least every 50 ms (its moves, 20 a second).
  static constexpr uint32_t kClientAckDelayMs = 55;

  enum class Role { Client, Server };
  // Closing: disconnected by this side, still resending what the peer has not acknowledged;
  // nothing more is sent or delivered.
  enum class State { Handshake, Connected, Closing, Closed };

  // Called from inside the connection's own calls; none of them may destroy it.
  struct Callbacks {
    std::function<void(std::span<const uint8_t> datagram)> send;
    std::function<void()> connected;
    std::function<void(std::span<const uint8_t> packet, int channel)> data;
    // Closed by the peer, the time-out, a dead link or a protocol fault; never by Disconnect.
    std::function<void(std::string_view reason)> closed;
  };

  // `label` names the peer in log lines. A server connection takes its cookie here; a client's
  // starts at 0 and sends its hello at once.
  KcpConnection(Role role, const KcpOptions& options, uint32_t cookie, Callbacks callbacks,
                uint32_t nowMs, std::string label);

  void OnDatagram(std::span<const uint8_t> datagram, uint32_t nowMs);
  // False when the packet is too large or the connection is not (yet) connected.
  bool Send(std::span<const uint8_t> packet, int channel);
  // KCP's update, pings and the time-out; call every interval.
  void Tick(uint32_t nowMs);
  // Sends queued reliable data now instead of at the next interval. A client's acks go only with
  // a datagram that leaves anyway, until they have waited kClientAckDelayMs.
  void Flush(uint32_t nowMs);
  // For an owner of many connections that skips the calls with nothing to do: the earliest time
  // at which Tick, or Flush, may have some. Any other call may bring it closer, so it is asked
  // again after each; calling earlier than named is harmless.
  uint32_t TickDue(uint32_t nowMs) const;
  uint32_t FlushDue(uint32_t nowMs) const;
  // Closes cleanly, telling the peer once what was sent has arrived; raises no callback.
  void Disconnect(uint32_t nowMs);
  // Datagrams sent from here to the matching Release wait and then leave bundled. Holds nest.
  void Hold() { ++holds_; }
  void Release();

  State state() const { return state_; }
  uint32_t cookie() const { return cookie_; }
  std::size_t MaxPacketSize(int channel) const { return MaxPacketSize(options_, channel); }
  static std::size_t MaxPacketSize(const KcpOptions& options, int channel);
  // The first datagram of a handshake: what a server may open a connection for.
  static bool IsClientHello(std::span<const uint8_t> datagram);

 private:
  Kcp NewKcp(uint32_t nowMs);
  void OnReliableMessage(std::span<const uint8_t> message);
  void OnUnreliable(std::span<const uint8_t> payload, uint32_t cookie);
  void SendUnreliable(uint8_t kind, std::span<const uint8_t> payload);
  void SendReliable(uint8_t kind, std::span<const uint8_t> payload);
  void BecomeConnected();
  void Fail(std::string_view reason);  // a protocol fault: logged, then closed
  void Close(std::string_view reason);
  void SayGoodbye();  // the end of a clean close
  void WriteHeader(uint8_t channel, std::vector<uint8_t>& out) const;
  void OnPayload(uint8_t channel, std::span<const uint8_t> payload, uint32_t cookie);
  // `payload` follows the header of a datagram on `channel`, which may wait in a bundle.
  void Emit(uint8_t channel, std::span<const uint8_t> payload);
  void SendHeld();
  void SendNow(std::span<const uint8_t> datagram);
  void TickHeld(uint32_t nowMs);
  static bool IsWellFormedBundle(std::span<const uint8_t> parts);

  Role role_;
  KcpOptions options_;
  uint32_t cookie_;
  Callbacks callbacks_;
  std::string label_;
  Kcp kcp_;
  State state_ = State::Handshake;
  int helloReplies_ = 0;  // server: hellos answered during the handshake
  uint32_t timeoutMs_;
  uint32_t pingIntervalMs_;
  uint32_t mtu_;
  uint32_t createdMs_;
  uint32_t now_;  // the latest time any call brought
  uint32_t lastReceived_;
  uint32_t lastSent_;
  uint32_t closingSince_ = 0;
  std::vector<uint8_t> outgoing_;  // reused for every datagram this side builds
  std::vector<uint8_t> payload_;   // reused for every payload this side builds
  int holds_ = 0;
  std::vector<uint8_t> held_;  // parts waiting for Release, in a bundle's layout
  std::size_t heldParts_ = 0;
  std::vector<uint8_t> sending_;  // reused for every reliable message sent
  std::vector<uint8_t> message_;  // reused for every reliable message received
};

}  // namespace engine::net
