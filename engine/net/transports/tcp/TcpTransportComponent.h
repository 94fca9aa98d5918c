#pragma once
#include <memory>

#include "engine/net/transports/TransportComponent.h"
#include "engine/net/transports/tcp/TcpTransport.h"

namespace engine::net {

// The TCP transport as a component of the network manager's object.
class TcpTransportComponent final : public TransportComponent {
 public:
  TcpTransportOptions options;

  Kind kind() const override { return Kind::Tcp; }
  uint16_t port() const override { return options.port; }
  // Also the client's, when made: its next connect goes to the new port.
  void SetPort(uint16_t port) override {
    options.port = port;
    if (client_) client_->options.port = port;
  }
  ServerTransport& serverTransport() override;
  ClientTransport& clientTransport() override;

 protected:
  ServerTransport* serverIfMade() override { return server_.get(); }
  ClientTransport* clientIfMade() override { return client_.get(); }

 private:
  std::unique_ptr<TcpServerTransport> server_;
  std::unique_ptr<TcpClientTransport> client_;
};

}  // namespace engine::net
