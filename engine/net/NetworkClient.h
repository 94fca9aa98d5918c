#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Subsystem.h"
#include "engine/net/MessagePacking.h"
#include "engine/net/NetId.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/ReadError.h"

namespace engine {
class Engine;
}

namespace engine::net {

class ClientTransport;
class NetworkIdentity;
struct SpawnMessage;
struct RpcMessage;

// The client side of one engine: its connection to the server, handlers, the objects the server
// spawned for it, and the network time estimated from pings.
class NetworkClient final : public Subsystem {
 public:
  explicit NetworkClient(Engine& engine);
  ~NetworkClient() override;
  static NetworkClient& Of(Engine& engine);
  static NetworkClient* Find(Engine& engine);

  // Credentials sent first when the server asks for them.
  void SetCredentials(std::string username, std::string password);
  // Starts connecting over the transport (not owned).
  void Connect(ClientTransport& transport, std::string_view address);
  // Closes the connection now, or after the delay in seconds.
  void Disconnect(float delaySeconds = 0);
  // Stops using a transport that is about to go (its owner is destroyed); nothing is raised.
  void Release(ClientTransport& transport);
  bool isConnecting() const { return transport_ && !connected_; }
  // Connected and, when the server asks for it, authenticated.
  bool isConnected() const { return connected_ && authenticated_; }
  bool isReady() const { return ready_; }
  NetworkConnection* connection() const { return connection_.get(); }

  // Tells the server this client is ready to receive the world.
  void Ready();

  template <typename T>
  void RegisterHandler(std::function<void(const T&)> handler) {
    AddHandler(
        MessageId<T>(), std::string(T::kMessageName),
        [handler = std::move(handler)](NetworkReader& r) { handler(ReadMessageBody<T>(r)); });
  }
  template <typename T>
  void Send(const T& message, int channel = kReliable) {
    if (connection_) connection_->Send(message, channel);
  }

  std::function<void()> onConnected;
  std::function<void()> onDisconnected;
  std::function<void(const std::string& reason)> onAuthenticationFailed;
  // The server changed this client's scene; the default gets ready. The game may replace it.
  std::function<void(const std::string& sceneName)> onSceneChanged;

  NetworkIdentity* localPlayer() const { return localPlayer_; }
  NetworkIdentity* FindSpawned(NetId netId) const;
  const std::unordered_map<NetId, NetworkIdentity*>& spawned() const { return spawned_; }

  // The server's clock as estimated here, and the round trip in seconds.
  double time() const;
  double rtt() const { return rtt_; }

  void EarlyUpdate() override;
  void LateUpdate() override;

 private:
  friend class NetworkIdentity;
  void AddHandler(uint16_t id, std::string name, std::function<void(NetworkReader&)> read);
  void OnTransportConnected();
  void OnTransportData(std::span<const uint8_t> packet, int channel);
  void OnTransportDisconnected();
  void OnSpawn(const SpawnMessage& message);
  void OnRpc(const RpcMessage& message);
  void ApplyState(NetworkIdentity& identity, std::span<const uint8_t> payload, bool initial);
  void OnIdentityDestroyed(NetworkIdentity& identity);
  void DestroySpawned(NetId netId);
  void ClearSpawned();
  double LocalTime() const;

  struct Handler {
    std::string name;
    std::function<void(NetworkReader&)> read;
  };

  Engine& engine_;
  ClientTransport* transport_ = nullptr;
  std::unique_ptr<NetworkConnection> connection_;
  std::unordered_map<uint16_t, Handler> handlers_;
  std::unordered_map<NetId, NetworkIdentity*> spawned_;
  NetworkIdentity* localPlayer_ = nullptr;
  std::string username_, password_;
  bool hasCredentials_ = false;
  bool connected_ = false;
  bool authenticated_ = false;
  bool ready_ = false;
  double disconnectAt_ = -1;
  double packetTime_ = 0;  // the server's network time of the packet being read
  double nextPing_ = 0;
  double rtt_ = 0;
  double offset_ = 0;  // server time minus local time
  bool haveOffset_ = false;
};

}  // namespace engine::net
