#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/Transport.h"
#include "engine/net/transports/kcp/KcpEventQueue.h"
#include "engine/net/transports/kcp/KcpOptions.h"

namespace engine::net {

// KCP over UDP, server side: one I/O thread owns the socket and every connection's KCP state;
// EarlyUpdate hands what it saw to the main thread. The datagram format is in KcpConnection.h.
class KcpServerTransport final : public ServerTransport {
 public:
  explicit KcpServerTransport(KcpOptions options = {});
  ~KcpServerTransport() override;

  bool Start() override;
  // Closes the socket; connections end without a word to the peers and without events.
  void Stop() override;
  bool Active() const override { return worker_ != nullptr; }
  void Send(int connectionId, std::span<const uint8_t> packet, int channel) override;
  void Disconnect(int connectionId) override;
  // The peer's IP address, or empty for an unknown connection.
  std::string Address(int connectionId) const override;
  std::size_t MaxPacketSize(int channel) const override;
  void EarlyUpdate() override;
  // Sends what this frame queued, both channels, without waiting for the next interval; each
  // peer's packets leave together in as few datagrams as they fit. Until then a crowd's packets
  // go out in runs, as they gather.
  void LateUpdate() override;
  std::string Uri() const override;
  std::string BoundAddress() const override;

  // The port listened on (the one picked when the options said 0), 0 when not listening.
  uint16_t BoundPort() const;
  const KcpOptions& options() const { return options_; }
  // Taken by the next Connect: one client may dial another server each time.
  void SetPort(uint16_t port) { options_.port = port; }

 private:
  struct Worker;

  KcpOptions options_;
  std::unique_ptr<Worker> worker_;
  std::unordered_map<int, std::string> addresses_;  // connections announced to the main thread
  KcpEventQueue::Batch taken_;
  uint64_t generation_ =
      0;  // bumped by Start and Stop, so that a stop inside an event ends the drain
};

class KcpClientIoGroup;

// KCP over UDP, client side: one connection to one server, on its own I/O thread or on the
// shared thread of a group of clients.
class KcpClientTransport final : public ClientTransport {
 public:
  explicit KcpClientTransport(KcpOptions options = {});
  KcpClientTransport(KcpOptions options, std::shared_ptr<KcpClientIoGroup> io);
  ~KcpClientTransport() override;

  // `address` is a host name or IP address; the port comes from the options.
  void Connect(std::string_view address) override;
  // Tells the server once it has what was sent (on the I/O thread, which then stops); raises no
  // event. A Connect may follow at once.
  void Disconnect() override;
  bool Connected() const override { return connected_; }
  bool Closing() const override;
  void Send(std::span<const uint8_t> packet, int channel) override;
  std::size_t MaxPacketSize(int channel) const override;
  void EarlyUpdate() override;
  void LateUpdate() override;

  const KcpOptions& options() const { return options_; }
  // Taken by the next Connect: one client may dial another server each time.
  void SetPort(uint16_t port) { options_.port = port; }

 private:
  struct Worker;

  KcpOptions options_;
  std::shared_ptr<KcpClientIoGroup> io_;  // none: each connection has a thread of its own
  void EndClosing();

  std::unique_ptr<Worker> worker_;
  std::unique_ptr<Worker> closing_;  // the last connection disconnected, while it lingers
  bool connected_ = false;
  KcpEventQueue::Batch taken_;
  uint64_t generation_ = 0;
};

}  // namespace engine::net
