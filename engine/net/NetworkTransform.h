#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/NetworkBehaviour.h"

namespace engine::net {

template <typename T>
class RemoteCalls;

// Position and rotation of an object its owning client moves. The owner sends what changed on
// the unreliable channel every send interval, and the state it comes to rest in once more on the
// reliable one, so that a lost last packet cannot leave the others with a stale position. The
// server applies each move (or refuses it and snaps the owner back) and relays it to the other
// observers, stamped with its network time; they show the object that far in the past
// (bufferTimeMultiplier send intervals) by interpolating between the snapshots around it.
class NetworkTransform final : public NetworkBehaviour {
 public:
  float sendInterval = 0.05f;
  float bufferTimeMultiplier = 2;
  // Server: may refuse a move the owner reports, which snaps the owner back to `from`; a refused
  // move is never relayed. `sentAt` is the owner's clock when it sent the move, as it claims: a
  // later move always claims a later time. A move to a place that is not finite or outside the
  // server's world extent is refused before it asks.
  std::function<bool(Vector2 from, Vector2 to, double sentAt)> validateMove;

  // Server: puts the object there at once, for its owner and every observer.
  void ServerTeleport(Vector2 position);
  // Where the synchronisation last put the object: on the server, the owner's last accepted
  // move or a teleport, the only places an owned object may stand.
  Vector2 placed() const { return placed_; }

  static void RegisterRemoteCalls(RemoteCalls<NetworkTransform>& calls);

  void OnSerialize(NetworkWriter& writer, bool initialState) override;
  void OnDeserialize(NetworkReader& reader, bool initialState) override;
  void OnStartServer() override;
  void OnStartClient() override;

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  struct Snapshot {
    double time;
    Vector2 position;
    float rotation;
  };

  bool IsOwnerClient() const;
  bool IsObserverClient() const;
  Vector2 Position() const;
  void Place(Vector2 position, float rotation);
  void ServerApply(double sentAt, uint32_t epoch, Vector2 position, float rotation, bool atRest);
  void AddSnapshot(Snapshot snapshot);

  // Owner to server. The epoch is the last teleport the owner obeyed: moves made before it are
  // dropped, or they would undo it.
  void CmdSync(double sentAt, uint32_t epoch, Vector2 position, float rotation);
  void CmdSyncAtRest(double sentAt, uint32_t epoch, Vector2 position, float rotation);
  // Server to the other observers.
  void RpcSnapshot(double serverTime, Vector2 position, float rotation);
  void RpcSnapshotAtRest(double serverTime, Vector2 position, float rotation);
  // Server to everyone (teleport) or to the owner (a refused move).
  void RpcTeleport(double serverTime, uint32_t epoch, Vector2 position, float rotation);
  void TargetReset(uint32_t epoch, Vector2 position, float rotation);

  uint32_t epoch_ = 0;
  Vector2 placed_;
  // Owner.
  double nextSend_ = 0;
  Vector2 sentPosition_;
  float sentRotation_ = 0;
  bool moving_ = false;
  // Server: the owner's clock of the last move applied, to drop late packets.
  double lastSentAt_ = -1;
  // Observers: snapshots in time order, and the teleport older ones must not undo.
  std::vector<Snapshot> buffer_;
  double teleportTime_ = -1;
};

}  // namespace engine::net
