#include "game/core/ServerModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/transports/TransportComponent.h"
#include "game/core/NetworkModule.h"

namespace game {

using engine::net::TransportComponent;

namespace {

TransportComponent* OfKind(const engine::GameObject& object, TransportComponent::Kind kind) {
  for (auto* t : object.GetComponents<TransportComponent>())
    if (t->kind() == kind) return t;
  return nullptr;
}

}  // namespace

// The native transport when it is there and enabled, else KCP when enabled, else TCP whatever
// its flag; the ones passed over are removed.
TransportComponent* ServerModule::ChooseTransport() {
  if (auto* native = OfKind(gameObject(), TransportComponent::Kind::Native)) {
    if (native->enabled()) return native;
    engine().Destroy(*native);
  }
  if (auto* kcp = OfKind(gameObject(), TransportComponent::Kind::Kcp)) {
    if (kcp->enabled()) return kcp;
    engine().Destroy(*kcp);
  }
  if (auto* tcp = OfKind(gameObject(), TransportComponent::Kind::Tcp)) {
    tcp->SetEnabled(true);
    return tcp;
  }
  return nullptr;
}

void ServerModule::Start() {
  std::optional<ServerSettings> settings = LoadServerSettings(settingsPath);
  if (!settings) {
    failed_ = true;
    return;
  }
  TransportComponent* transport = ChooseTransport();
  auto* network = GetComponent<NetworkModule>();
  if (!transport || !network) {
    engine::Log::Error("Server start failed: the network manager needs {}",
                       transport ? "a NetworkModule" : "a transport");
    failed_ = true;
    return;
  }
  transport->SetPort(static_cast<uint16_t>(settings->ServerPort));
  if (!engine::net::NetworkServer::Of(engine()).Listen(transport->serverTransport())) {
    failed_ = true;
    return;
  }
  network->StartServer(*settings);
  started_ = true;
}

}  // namespace game
