#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/Transport.h"

namespace engine::net {

struct TcpTransportOptions {
  // Whether this transport is the one to use, for whoever picks among several.
  bool enabled = true;
  // Listening port (server; 0 picks a free one) or the port a client connects to when its
  // address names none.
  uint16_t port = 7777;
  bool noDelay = true;
  // Largest packet either way; a bigger frame from the peer drops it.
  uint32_t maxMessageSize = 32 * 1024;
  // Seconds a write may make no progress before the peer is dropped; 0 never.
  double sendTimeout = 10;
  // Seconds without anything from the peer before it is dropped; 0 never.
  double receiveTimeout = 30;
  // Client only: seconds of sending nothing before a keep-alive goes out, so that the server's
  // receive time-out spares a quiet client. 0 never.
  double keepAliveInterval = 5;
  // Frames waiting to be written, and received packets waiting for EarlyUpdate, per connection;
  // a connection past either is dropped. 0 no limit.
  int sendQueueLimit = 10000;
  int receiveQueueLimit = 10000;
  // Packets handed over per EarlyUpdate (all connections together); the rest wait. 0 all.
  int maxReceivesPerTick = 1000;
};

class PeerEventQueue;

// TCP server on a worker thread of its own; events are raised in EarlyUpdate.
class TcpServerTransport final : public ServerTransport {
 public:
  explicit TcpServerTransport(TcpTransportOptions options = {});
  ~TcpServerTransport() override;

  TcpTransportOptions options;  // read at Start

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
  std::string Uri() const override;
  std::string BoundAddress() const override;

  // The port actually listened on (0 while stopped).
  uint16_t Port() const { return boundPort_; }

 private:
  struct Io;
  std::unique_ptr<Io> io_;
  std::unique_ptr<PeerEventQueue> queue_;
  std::unordered_map<int, std::string> addresses_;  // connections announced and not yet gone
  std::set<int> closing_;                           // asked to disconnect, not yet gone
  uint16_t boundPort_ = 0;
  std::string boundAddress_;
  uint32_t maxMessageSize_ = 0;
  uint64_t generation_ = 0;  // changes when a handler stops the transport
};

// TCP client: one connection, with its own worker thread while connected.
class TcpClientTransport final : public ClientTransport {
 public:
  explicit TcpClientTransport(TcpTransportOptions options = {});
  ~TcpClientTransport() override;

  TcpTransportOptions options;  // read at Connect

  // "host", "host:port" or "tcp4://host:port"; without a port options.port is used.
  void Connect(std::string_view address) override;
  // Closes at once; raises no event.
  void Disconnect() override;
  bool Connected() const override { return connected_; }
  void Send(std::span<const uint8_t> packet, int channel) override;
  std::size_t MaxPacketSize(int channel) const override;
  void EarlyUpdate() override;

 private:
  struct Io;
  void TearDown();

  std::unique_ptr<Io> io_;
  std::unique_ptr<PeerEventQueue> queue_;
  uint32_t maxMessageSize_ = 0;
  bool connected_ = false;
  uint64_t generation_ = 0;  // changes when a handler disconnects or reconnects
};

}  // namespace engine::net
