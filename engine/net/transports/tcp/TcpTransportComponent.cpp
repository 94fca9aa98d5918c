#include "engine/net/transports/tcp/TcpTransportComponent.h"

namespace engine::net {

// Made on first use with the options as they stand then: the server start sets the port first.
ServerTransport& TcpTransportComponent::serverTransport() {
  if (!server_) server_ = std::make_unique<TcpServerTransport>(options);
  server_->options = options;
  return *server_;
}

ClientTransport& TcpTransportComponent::clientTransport() {
  if (!client_) client_ = std::make_unique<TcpClientTransport>(options);
  client_->options = options;
  return *client_;
}

}  // namespace engine::net
