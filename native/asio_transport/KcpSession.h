#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/transports/kcp/Kcp.h"
#include "native/asio_transport/Server.h"

namespace masiot {

// The server's end of one KCP client: the handshake with the cookie, the two channels, pings,
// the time-out and the clean close, in the datagram layout of the engine's KCP transport
//   u8 channel (1 reliable, 2 unreliable), u32 cookie (little-endian), then KCP segments of
//   conversation 0 or, unreliable, a kind byte and its payload;
// kinds 1 hello (the client's reliable; the server's unreliable and empty, its header carrying
// the cookie), 2 ping, 3 data, 4 disconnect.
// Runs on its listener's strand only.
class KcpSession {
 public:
  static constexpr uint8_t kChannelReliable = 1;
  static constexpr uint8_t kChannelUnreliable = 2;
  static constexpr uint8_t kHello = 1;
  static constexpr uint8_t kPing = 2;
  static constexpr uint8_t kData = 3;
  static constexpr uint8_t kDisconnect = 4;
  static constexpr std::size_t kHeaderSize = 5;
  static constexpr uint32_t kMtu = 1200;
  // One datagram of headers and kind byte around the packet; a little over the MTU is still one
  // IP packet on every link we run on.
  static constexpr std::size_t kMaxUnreliable = 1199;
  // As the engine's KCP server: hellos answered before going silent, and how long a handshake
  // may stay unfinished.
  static constexpr int kHelloReplies = 4;
  static constexpr uint32_t kHandshakeTimeoutMs = 5000;
  // Unfinished handshakes from one address and in all.
  static constexpr std::size_t kMaxHandshakesPerAddress = 8;
  static constexpr std::size_t kMaxHandshakes = 1024;

  enum class State { Handshake, Connected, Closed };

  struct Callbacks {
    std::function<void(std::span<const uint8_t> datagram)> send;
    std::function<void()> connected;
    // False when the message could not be queued; the session is closed then.
    std::function<bool(std::span<const uint8_t> packet, bool reliable)> data;
    // Not raised by Disconnect.
    std::function<void(Severity severity, std::string_view reason)> closed;
  };

  KcpSession(const KcpSettings& settings, uint32_t maxMessageSize, uint32_t cookie,
             Callbacks callbacks, uint32_t nowMs);

  // Only a client's first hello may open a session.
  static bool IsClientHello(std::span<const uint8_t> datagram);

  void OnDatagram(std::span<const uint8_t> datagram, uint32_t nowMs);
  // False (and nothing sent) when not connected or over the channel's limit.
  bool Send(std::span<const uint8_t> packet, bool reliable);
  void Tick(uint32_t nowMs, uint32_t timeoutMs, uint32_t maxSendQueue);
  void Flush(uint32_t nowMs) { kcp_.Flush(nowMs); }
  // Tells the client, then closes without a callback.
  void Disconnect(uint32_t nowMs);

  State state() const { return state_; }
  std::size_t MaxReliable() const { return maxReliable_; }

 private:
  void OnReliableMessage(std::span<const uint8_t> message);
  void SendReliable(uint8_t kind, std::span<const uint8_t> payload);
  void SendUnreliable(uint8_t kind, std::span<const uint8_t> payload);
  void WriteHeader(uint8_t channel);
  void Close(Severity severity, std::string_view reason);

  uint32_t cookie_;
  Callbacks callbacks_;
  engine::net::Kcp kcp_;
  std::size_t maxReliable_;
  State state_ = State::Handshake;
  int helloReplies_ = 0;
  uint32_t createdMs_;
  uint32_t lastReceived_;
  uint32_t lastPing_;
  std::vector<uint8_t> outgoing_;
  std::vector<uint8_t> sending_;
  std::vector<uint8_t> message_;
};

}  // namespace masiot
