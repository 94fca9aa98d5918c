#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/NetId.h"
#include "engine/net/ObserverSet.h"

namespace engine::net {

class NetworkBehaviour;
class NetworkClient;
class InterestGrid;
class NetworkConnection;
class NetworkServer;

// Makes an object networked: its net id, the template clients build it from, its owner and its
// behaviours. Spawned by the server; clients build their copy from the spawn message.
class NetworkIdentity final : public Component {
 public:
  NetId netId() const { return netId_; }
  // The template clients instantiate for this object (the object's own template by default).
  std::string assetId;
  // Hidden from every client: only the server has it.
  bool serverOnly = false;
  // Seen by every ready client wherever it is (world-wide managers).
  bool forceShown = false;

  bool isServer() const { return isServer_; }
  bool isClient() const { return isClient_; }
  bool isLocalPlayer() const { return isLocalPlayer_; }
  // Owned by this client (client side), or by some client (server side).
  bool isOwned() const { return isServer_ ? connectionToClient_ != nullptr : isOwned_; }
  // Server side: the owning client's connection, or null.
  NetworkConnection* connectionToClient() const { return connectionToClient_; }
  // Server side: the connections that see it.
  const ObserverSet& observers() const { return observers_; }

  const std::vector<NetworkBehaviour*>& behaviours() const { return behaviours_; }

  // Marks this object to have its changed state sent at the next sync (called by behaviours).
  void SetDirty();

 protected:
  void OnDestroy() override;

 private:
  friend class NetworkServer;
  friend class NetworkClient;
  friend class NetworkBehaviour;
  friend class InterestGrid;
  friend class TransformRelay;

  static constexpr size_t kMaxBehaviours = 64;
  // False, with an error logged, when the object has more networked components than can be
  // told apart.
  bool CollectBehaviours();
  void Wake() { quietUntil_ = -std::numeric_limits<double>::infinity(); }

  NetId netId_ = 0;
  bool isServer_ = false;
  bool isClient_ = false;
  bool isLocalPlayer_ = false;
  bool isOwned_ = false;
  bool dirtyQueued_ = false;
  // While queued with nothing but lazy changes owed to the observers: the game time before which
  // the server's sync has nothing to do with it. Any change, or a change of who sees or owns it,
  // brings it forward (Wake).
  double quietUntil_ = -std::numeric_limits<double>::infinity();
  int32_t interestIndex_ = -1;  // its entry in the server's interest grid
  uint32_t interestPass_ = 0;   // the last view rebuild that wanted it
  uint32_t observedPass_ = 0;   // the last view rebuild that found it seen
  uint32_t relayPass_ = 0;      // the last relay retier that took it up
  NetworkConnection* connectionToClient_ = nullptr;
  ObserverSet observers_;
  std::vector<NetworkBehaviour*> behaviours_;
  NetworkServer* server_ = nullptr;
  NetworkClient* client_ = nullptr;
};

}  // namespace engine::net
