/*
 * Brings up a dedicated server in one pass: the settings are read first, then a transport is
 * picked, given its port and set listening, and last the NetworkModule gets the settings. A step
 * that fails sets failed_ and ends the pass there, so a finished pass leaves either started_ or
 * failed_ set, not both.
 */
#include "game/core/ServerModule.h"

#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/transports/TransportComponent.h"
#include "game/core/NetworkModule.h"

namespace game {

using engine::net::TransportComponent;

namespace {

// The first match in component order, or null when the object has none of that kind.
TransportComponent* OfKind(const engine::GameObject& object, TransportComponent::Kind kind) {
  for (auto* t : object.GetComponents<TransportComponent>())
    if (t->kind() == kind) return t;
  return nullptr;
}

}  // namespace

std::optional<ServerSettings> ServerModule::LoadServerSettings(const std::filesystem::path& path) {
  std::error_code error;
  // The error_code overload does not throw, so a path that cannot be examined ends as not found,
  // just as a directory does.
  if (!std::filesystem::is_regular_file(path, error)) {
    engine::Log::Error("Settings file not found on path: {}", path.string());
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  // Parse throws on bad input; catching it here leaves Start with just an empty optional to test.
  try {
    game::ServerSettings settings = game::ServerSettings::Parse(text.str());
    engine::Log::Info("Settings loaded for server id: {} @ port {}", settings.ServerId,
                      settings.ServerPort);
    return settings;
  } catch (const std::exception& e) {
    engine::Log::Error("Settings file {} could not be read: {}", path.string(), e.what());
    return std::nullopt;
  }
}

// The native transport when it is there and enabled, else KCP when enabled, else TCP whatever
// its flag; the ones passed over are removed.
TransportComponent* ServerModule::ChooseTransport() {
  // Removal stops at the first match: with native disabled and KCP enabled, native is destroyed,
  // KCP is returned and a TCP component stays untouched.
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
  settings_ = LoadServerSettings(settingsPath);
  if (!settings_) {
    failed_ = true;
    return;
  }
  const game::ServerSettings* settings = &*settings_;
  TransportComponent* transport = ChooseTransport();
  auto* network = GetComponent<NetworkModule>();
  if (!transport || !network) {
    engine::Log::Error("Server start failed: the network manager needs {}",
                       transport ? "a NetworkModule" : "a transport");
    failed_ = true;
    return;
  }
  // The port has to be in place before Listen starts the transport.
  transport->SetPort(static_cast<uint16_t>(settings->ServerPort));
  if (!engine::net::NetworkServer::Of(engine()).Listen(transport->serverTransport())) {
    failed_ = true;
    return;
  }
  network->StartServer(*settings);
  started_ = true;
}

}  // namespace game
