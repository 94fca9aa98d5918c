#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/net/Transport.h"

namespace engine::net {

struct WebSocketTransportOptions {
  // Whether this transport is the one to use, for whoever picks among several.
  bool enabled = true;
  // Listening port (server; 0 picks a free one) or the port a client connects to when its
  // address names none.
  uint16_t port = 7778;
  // wss: the server loads the certificate chain and key below (PEM files); a client address
  // without a scheme uses wss.
  bool secure = false;
  std::string certificatePath;
  std::string privateKeyPath;
  // Client: accept a self-signed or otherwise unverifiable server certificate (tests only).
  bool allowSelfSigned = false;
  // Largest packet either way; a bigger message from the peer drops it.
  uint32_t maxMessageSize = 32 * 1024;
  // Seconds queued messages may wait without any being written before the peer is dropped; 0
  // never.
  double sendTimeout = 10;
  // Seconds without anything from the peer before it is dropped; 0 never.
  double receiveTimeout = 30;
  // Client only: seconds of sending nothing before a keep-alive goes out. 0 never.
  double keepAliveInterval = 5;
  // Messages waiting to be written, and received packets waiting for EarlyUpdate, per
  // connection; a connection past either is dropped. 0 no limit.
  int sendQueueLimit = 10000;
  int receiveQueueLimit = 10000;
  // Packets handed over per EarlyUpdate (all connections together); the rest wait. 0 all.
  int maxReceivesPerTick = 1000;
};

class PeerEventQueue;

// WebSocket server (ws or wss) on a service thread of its own; events are raised in EarlyUpdate.
// Each binary message is a channel byte (0 reliable, 1 unreliable) and the packet; an empty
// message is a keep-alive.
class WebSocketServerTransport final : public ServerTransport {
 public:
  explicit WebSocketServerTransport(WebSocketTransportOptions options = {});
  ~WebSocketServerTransport() override;

  WebSocketTransportOptions options;  // read at Start

  bool Start() override;
  // Drops every connection without raising events for them.
  void Stop() override;
  bool Active() const override;
  void Send(int connectionId, std::span<const uint8_t> packet, int channel) override;
  void Disconnect(int connectionId) override;
  // "ip:port" of a connection, or empty for one not (or no longer) connected.
  std::string Address(int connectionId) const override;
  std::size_t MaxPacketSize(int channel) const override;
  void EarlyUpdate() override;
  std::string BoundAddress() const override;
  std::string Uri() const override;

  uint16_t Port() const { return boundPort_; }

 private:
  struct Service;
  std::unique_ptr<PeerEventQueue> queue_;
  std::unique_ptr<Service> service_;
  std::unordered_map<int, std::string> addresses_;
  std::set<int> closing_;
  uint16_t boundPort_ = 0;
  uint32_t maxMessageSize_ = 0;
  uint64_t generation_ = 0;
};

// WebSocket client: one connection, with its own service thread while connected.
class WebSocketClientTransport final : public ClientTransport {
 public:
  explicit WebSocketClientTransport(WebSocketTransportOptions options = {});
  ~WebSocketClientTransport() override;

  WebSocketTransportOptions options;  // read at Connect

  // "host", "host:port" or "ws[s]://host[:port][/path]".
  void Connect(std::string_view address) override;
  // Closes now (allowing the close handshake a moment); raises no event.
  void Disconnect() override;
  bool Connected() const override { return connected_; }
  void Send(std::span<const uint8_t> packet, int channel) override;
  std::size_t MaxPacketSize(int channel) const override;
  void EarlyUpdate() override;

 private:
  struct Service;
  void TearDown();

  std::unique_ptr<PeerEventQueue> queue_;
  std::unique_ptr<Service> service_;
  uint32_t maxMessageSize_ = 0;
  int linkId_ = 0;
  bool connected_ = false;
  uint64_t generation_ = 0;
};

}  // namespace engine::net
