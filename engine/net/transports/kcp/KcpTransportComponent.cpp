#include "engine/net/transports/kcp/KcpTransportComponent.h"

namespace engine::net {

// The transports take their options when first asked for: the server start sets the port first.
ServerTransport& KcpTransportComponent::serverTransport() {
  if (!server_) server_ = std::make_unique<KcpServerTransport>(options);
  return *server_;
}

ClientTransport& KcpTransportComponent::clientTransport() {
  if (!client_) client_ = std::make_unique<KcpClientTransport>(options);
  return *client_;
}

}  // namespace engine::net
