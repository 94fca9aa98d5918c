/*
 * When the component is destroyed, shuts the engine's server down only if it runs on this
 * component's transport, and has the client release this component's client transport.
 */
#include "engine/net/transports/TransportComponent.h"

#include "engine/core/Engine.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"

namespace engine::net {

void TransportComponent::OnDestroy() {
  if (auto* server = NetworkServer::Find(engine());
      server && server->transport() && server->transport() == serverIfMade())
    server->Shutdown();
  if (auto* client = NetworkClient::Find(engine()); client && clientIfMade())
    client->Release(*clientIfMade());
}

}  // namespace engine::net
