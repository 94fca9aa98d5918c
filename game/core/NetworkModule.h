#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "game/core/ServerSettings.h"

namespace engine::net {
class NetworkConnection;
}

namespace game {

struct PlayerSpawnMessage;

// The program's one network manager, on both sides: the client's login message, the server's
// login road from that message to a filled player object, and what a disconnect does to it.
class NetworkModule final : public engine::Component {
 public:
  static NetworkModule& Singleton();
  static NetworkModule* SingletonOrNull();

  // Set by the client's sign-in screens and character list.
  std::string CredentialJwt;
  std::string PlayerJwt;
  // Only game masters and above are admitted while it is set.
  bool LockdownMode = false;
  // The template player objects are built from, on both sides.
  std::string playerTemplate = "Player";
  // Seconds a refused client may keep its connection open to read why before the server closes
  // it.
  float refusedConnectionGrace = 30;
  // Client: where this device's identifier is kept; empty for the user's config folder
  // (DefaultDeviceIdFile).
  std::filesystem::path deviceIdFile;

  // Server: takes over the engine's network server (handlers, disconnect rule, the periodic
  // connected-player post). Call once the server listens.
  void StartServer(ServerSettings settings);
  const ServerSettings& Settings() const { return settings_; }
  // Client: takes over the scene-changed rule that sends the login message.
  void StartClient();
  // Client only: disconnects after the delay.
  void Disconnect(float delaySeconds);

  // Logins whose road is running, by connection id (server).
  bool LoginRunning(int connectionId) const { return loginsRunning_.contains(connectionId); }
  // Server: logins of one account run one at a time (two at once would each find nobody
  // online). False when a login of the account is already running; EndAccountLogin frees it.
  bool BeginAccountLogin(int32_t credentialId) {
    return accountsLoggingIn_.insert(credentialId).second;
  }
  void EndAccountLogin(int32_t credentialId) { accountsLoggingIn_.erase(credentialId); }
  // Server: a refused client keeps its connection for a while to read why, then it is closed.
  void CloseLaterIfStillOpen(int connectionId);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend struct LoginRoad;
  void OnPlayerSpawnMessage(engine::net::NetworkConnection& connection,
                            const PlayerSpawnMessage& message);
  void OnServerDisconnect(engine::net::NetworkConnection& connection);
  void SendConnectedPlayersToDiscord();

  ServerSettings settings_;
  std::set<int> loginsRunning_;
  std::set<int32_t> accountsLoggingIn_;
};

}  // namespace game
