#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Subsystem.h"
#include "engine/net/IdIndex.h"
#include "engine/net/LogThrottle.h"
#include "engine/net/MessagePacking.h"
#include "engine/net/NetId.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/ReadError.h"
#include "engine/net/ServerLimits.h"
#include "engine/net/TransformRelay.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::net {

class InterestGrid;
class NetworkIdentity;
class ServerTransport;
struct CommandMessage;

// Checks who a new connection is before anything else it sends is accepted.
struct ServerCredentials {
  std::string username;
  std::string password;
};

// The server side of one engine: its connections, message handlers, spawned objects, their
// observers and state sync.
class NetworkServer final : public Subsystem {
 public:
  explicit NetworkServer(Engine& engine);
  ~NetworkServer() override;
  // The engine's server, made on first use.
  static NetworkServer& Of(Engine& engine);
  static NetworkServer* Find(Engine& engine);

  // Starts listening on the transport (not owned; it must outlive the server's activity).
  bool Listen(ServerTransport& transport);
  void Shutdown();
  bool active() const { return transport_ != nullptr; }
  ServerTransport* transport() const { return transport_; }

  // With credentials, a client must send them first; without, every connection is accepted.
  void RequireCredentials(ServerCredentials credentials);

  // Deadlines, message budgets and the world's extent; read at every use, so they may change.
  ServerLimits limits;
  // The game's login is done, or under way on a road that ends in a player or a closed
  // connection: the login deadline no longer applies. Being given a player object marks it too.
  void MarkLoggedIn(NetworkConnection& connection);
  // A line about a refused peer, held back when a crowd of them writes too many.
  template <typename... Args>
  void LogRefused(fmt::format_string<Args...> format, Args&&... args) {
    refusalLog_.Warning(time(), limits.refusalLogLines, limits.refusalLogInterval,
                        fmt::format(format, std::forward<Args>(args)...));
  }

  // Handlers per message type; registering a type again replaces its handler.
  template <typename T>
  void RegisterHandler(std::function<void(NetworkConnection&, const T&)> handler,
                       bool requireAuthentication = true) {
    AddHandler(MessageId<T>(), std::string(T::kMessageName), requireAuthentication,
               [handler = std::move(handler)](NetworkConnection& c, NetworkReader& r) {
                 handler(c, ReadMessageBody<T>(r));
               });
  }
  template <typename T>
  void UnregisterHandler() {
    handlers_.erase(MessageId<T>());
  }

  // Game hooks. onDisconnected replaces the default, which destroys the player object.
  std::function<void(NetworkConnection&)> onConnected;
  std::function<void(NetworkConnection&)> onDisconnected;
  std::function<void(NetworkConnection&)> onReady;

  const std::map<int, std::unique_ptr<NetworkConnection>>& connections() const {
    return connections_;
  }
  NetworkConnection* FindConnection(int connectionId) const;

  template <typename T>
  void SendToAll(const T& message, int channel = kReliable, bool readyOnly = true) {
    bool packed = false;
    for (auto& [id, c] : connections_) {
      if (!c->isAuthenticated || (readyOnly && !c->isReady)) continue;
      if (!packed) PackShared(message);
      packed = true;
      c->SendPacked(shared_.Data(), channel);
    }
  }
  template <typename T>
  void SendToObservers(NetworkIdentity& identity, const T& message, int channel = kReliable,
                       bool includeOwner = true);

  // Objects.
  bool Spawn(GameObject& object, NetworkConnection* owner = nullptr);
  // Tells observers it is gone, then destroys it at the end of the frame.
  void Destroy(GameObject& object);
  NetworkIdentity* FindSpawned(NetId netId) const;
  const std::unordered_map<NetId, NetworkIdentity*>& spawned() const { return spawned_; }

  void SetClientReady(NetworkConnection& connection);
  bool AddPlayerForConnection(NetworkConnection& connection, GameObject& player);
  // Gives an existing (detached) player object to a connection.
  bool ReplacePlayerForConnection(NetworkConnection& connection, GameObject& player);
  // Unlinks the connection's player object without destroying it; it stays in the world.
  GameObject* DetachPlayer(NetworkConnection& connection);
  // The default disconnect rule: the player object goes with its connection.
  void DestroyPlayerForConnection(NetworkConnection& connection);

  // Interest: observers are the ready connections whose player is on the same map and within
  // range, plus the owner; objects flagged force-shown are seen by every ready connection and
  // server-only ones by none. Each connection's view is rebuilt once per interval, a share of
  // the connections each frame, and at once when it gets ready or another player object.
  float visibilityRange = 30;
  float rebuildInterval = 0.25f;
  void RebuildObservers(NetworkIdentity& identity, bool initial = false);
  // How often each observer hears where the synchronised objects around it moved; the tiers are
  // sorted again with each view rebuild.
  RelayTiers relayTiers;
  const TransformRelay& relay() const { return relay_; }

  double time() const;  // the network time: the server's unscaled time

  void EarlyUpdate() override;
  void LateUpdate() override;

 private:
  friend class NetworkIdentity;
  struct Handler {
    std::string name;
    bool requireAuthentication;
    std::function<void(NetworkConnection&, NetworkReader&)> read;
    bool readyChange = false;  // spends the ready-change budget, not the message one
    // Where each connection keeps this kind's budget: a dense index instead of a lookup by id
    // per message received.
    uint32_t budget = 0;
  };

  void AddHandler(uint16_t id, std::string name, bool requireAuthentication,
                  std::function<void(NetworkConnection&, NetworkReader&)> read);
  void OnTransportConnected(int connectionId);
  void OnTransportData(int connectionId, std::span<const uint8_t> packet, int channel);
  void OnTransportDisconnected(int connectionId);
  void Accept(NetworkConnection& connection);
  void Drop(NetworkConnection& connection, const std::string& reason);
  bool WithinBudget(NetworkConnection& connection, const Handler& handler);
  // Closes the connections past their deadline to authenticate or to log in.
  void CloseOverdue(double now, std::vector<int>& closing);
  void OnCommand(NetworkConnection& connection, const CommandMessage& message);

  void QueueDirty(NetworkIdentity& identity);
  void OnIdentityDestroyed(NetworkIdentity& identity);
  void ShowTo(NetworkIdentity& identity, NetworkConnection& connection);
  void HideFrom(NetworkIdentity& identity, NetworkConnection& connection, bool destroyed);
  // Writes the state the audience gets: the mask of behaviours included, then a block each.
  void WriteState(NetworkWriter& out, NetworkIdentity& identity, bool initial, bool forOwner,
                  double now);
  void SyncDirty();
  void RebuildView(NetworkConnection& connection);
  void RebuildViewsDue();
  void RebuildViewSoon(NetworkConnection& connection);
  // Packs a message once into shared_, for several connections to copy.
  template <typename T>
  void PackShared(const T& message) {
    shared_.Clear();
    WriteMessage(shared_, message);
  }

  Engine& engine_;
  ServerTransport* transport_ = nullptr;
  std::unique_ptr<ServerCredentials> credentials_;
  LogThrottle refusalLog_;
  std::unordered_map<uint16_t, Handler> handlers_;
  // The budget slot of every message id ever registered: one registered again, even after it was
  // unregistered, spends what is left of its budget as before.
  std::unordered_map<uint16_t, uint32_t> budgetSlots_;
  std::map<int, std::unique_ptr<NetworkConnection>> connections_;
  std::unordered_map<NetId, NetworkIdentity*> spawned_;
  // The same two, for the lookups of every packet and command; kept with them.
  IdIndex<int, NetworkConnection> connectionIndex_;
  IdIndex<NetId, NetworkIdentity> spawnedIndex_;
  // Connections ever removed: a pointer taken before a handler ran still holds when this has
  // not changed since.
  uint64_t connectionsRemoved_ = 0;
  std::vector<NetworkIdentity*> dirty_;
  // Reused frame after frame, so that sending state allocates nothing once they have grown:
  // each object's changes are written once per audience (observers, owner) and every connection
  // of that audience copies the same bytes into its batch.
  std::vector<NetworkIdentity*> syncing_, syncLater_;
  NetworkWriter stateBlock_, statePayload_, stateForObservers_, stateForOwner_, shared_;
  // While RebuildObservers shows one object: its spawn for those who do not own it.
  bool reuseSpawn_ = false;
  NetworkIdentity* spawnSharedFor_ = nullptr;
  NetworkWriter spawnForOthers_;
  NetId nextNetId_ = 1;
  double nextPing_ = 0;
  // Interest bookkeeping: the grid, the connections to rebuild this frame, where the rotation of
  // rebuilds stands, and lists reused from pass to pass.
  std::unique_ptr<InterestGrid> interest_;
  TransformRelay relay_;
  std::set<int> viewsSoon_;
  int viewCursor_ = 0;
  double lastViewRotation_ = -1;
  double viewShare_ = 0;
  uint32_t viewPass_ = 0;
  std::vector<NetworkIdentity*> wantedObjects_, wantedOthers_;
  std::vector<uint32_t> wantedAround_;
  std::vector<NetworkIdentity*> seenObjects_;
  std::vector<NetworkConnection*> wantedViewers_;
  std::vector<NetworkConnection*> seenViewers_;
};

template <typename T>
void NetworkServer::SendToObservers(NetworkIdentity& identity, const T& message, int channel,
                                    bool includeOwner) {
  bool packed = false;
  for (NetworkConnection* c : identity.observers()) {
    if (!includeOwner && c == identity.connectionToClient()) continue;
    if (!packed) PackShared(message);
    packed = true;
    c->SendPacked(shared_.Data(), channel);
  }
}

}  // namespace engine::net
