#pragma once
#include <memory>

#include "engine/net/transports/TransportComponent.h"
#include "engine/net/transports/kcp/KcpTransport.h"

namespace engine::net {

// The KCP transport as a component of the network manager's object.
class KcpTransportComponent final : public TransportComponent {
 public:
  KcpOptions options;

  Kind kind() const override { return Kind::Kcp; }
  uint16_t port() const override { return options.port; }
  // Also the client's, when made: its next connect goes to the new port.
  void SetPort(uint16_t port) override {
    options.port = port;
    if (client_) client_->SetPort(port);
  }
  ServerTransport& serverTransport() override;
  ClientTransport& clientTransport() override;

 protected:
  ServerTransport* serverIfMade() override { return server_.get(); }
  ClientTransport* clientIfMade() override { return client_.get(); }

 private:
  std::unique_ptr<KcpServerTransport> server_;
  std::unique_ptr<KcpClientTransport> client_;
};

}  // namespace engine::net
