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
// server applies each move (or refuses it and snaps the owner back); the relay (TransformRelay)
// tells the other observers, the nearer ones more often, stamped with its network time; they
// show the object a little over one of its relay intervals in the past (at least
// bufferTimeMultiplier send intervals) by interpolating between the snapshots around it.
// With serverAuthority the server moves the object instead (a monster): it takes where the object
// stands as its move, as it would an owner's, and no client's move counts.
class NetworkTransform final : public NetworkBehaviour {
 public:
  float sendInterval = 0.05f;
  float bufferTimeMultiplier = 2;
  bool serverAuthority = false;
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
  // Server, for the relay to observers (TransformRelay): a count of the places it was put in,
  // whether it rests in the last one, and the count at the last teleport (which told everyone).
  uint32_t moves() const { return moves_; }
  bool atRest() const { return atRest_; }
  uint32_t teleportMove() const { return teleportMove_; }

  // Client: a place the server relayed for an object another client moves, as of `serverTime`.
  void ClientSnapshot(double serverTime, Vector2 position, float rotation, bool atRest);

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
    bool atRest = false;
  };

  bool IsOwnerClient() const;
  bool IsObserverClient() const;
  Vector2 Position() const;
  // Whether the object stands elsewhere, or has turned, since the place last sent.
  bool MovedFromSent(Vector2 position, float rotation) const;
  void Place(Vector2 position, float rotation);
  void ServerApply(double sentAt, uint32_t epoch, Vector2 position, float rotation, bool atRest);
  void ServerFollow();
  void AddSnapshot(Snapshot snapshot);

  // Owner to server. The epoch is the last teleport the owner obeyed: moves made before it are
  // dropped, or they would undo it.
  void CmdSync(double sentAt, uint32_t epoch, Vector2 position, float rotation);
  void CmdSyncAtRest(double sentAt, uint32_t epoch, Vector2 position, float rotation);
  // Server to everyone (teleport) or to the owner (a refused move).
  void RpcTeleport(double serverTime, uint32_t epoch, Vector2 position, float rotation);
  void TargetReset(uint32_t epoch, Vector2 position, float rotation);

  uint32_t epoch_ = 0;
  Vector2 placed_;
  // Owner, or the server of an object it moves: what was last sent or relayed.
  double nextSend_ = 0;
  Vector2 sentPosition_;
  float sentRotation_ = 0;
  bool moving_ = false;
  // Server: the owner's clock of the last move applied, to drop late packets; the relay's counts.
  double lastSentAt_ = -1;
  uint32_t moves_ = 0;
  uint32_t teleportMove_ = 0;
  bool atRest_ = true;
  // Observers: snapshots in time order, and the teleport older ones must not undo.
  std::vector<Snapshot> buffer_;
  double teleportTime_ = -1;
  // The time between the relayed places while it moves: the nearest come at every move, the
  // farther now and then, and each is shown that far behind.
  double spacing_ = 0;
};

}  // namespace engine::net
