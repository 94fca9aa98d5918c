#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/NetId.h"
#include "engine/net/NetworkWriter.h"

namespace engine::net {

class NetworkConnection;
class NetworkIdentity;
class NetworkTransform;

// How often an observer hears of the synchronised objects it sees, by how near they are: the
// nearest few (within a range) at every move, the next ones a few times a second, and the rest
// of the crowd now and then. A crowd's worth of movers then costs each observer about the same
// as a few, and every object it sees is still brought up to date, only less often far away.
struct RelayTiers {
  std::size_t nearCount = 10;
  float nearRange = 12;
  std::size_t midCount = 30;
  float midRange = 24;
  float midInterval = 0.25f;
  float farInterval = 2.0f;
  // An observer's places leave at most this often, all of them in one message.
  float sendInterval = 0.05f;
  // How often the tiers are sorted again, each connection's at its own moment of the interval;
  // an object shown in between goes to the far tier.
  float retierInterval = 1.0f;
};

// Server: relays where the synchronised objects (NetworkTransform) now stand to the connections
// that see them, in one compact message per connection and send (TransformSnapshots.h): moves
// on the unreliable channel, the place an object came to rest in on the reliable one; an object
// that has not moved since this connection last heard of it is left out.
class TransformRelay {
 public:
  enum Tier : uint8_t { kNear, kMid, kFar, kTiers };

  // Sorts what the connection sees into tiers by distance to its player, unless its next sort
  // (once per retier interval, at the connection's phase) is not due and it has been shown
  // nothing new since.
  void Retier(NetworkConnection& connection, const RelayTiers& tiers, double now);
  // The connection began to see the object (the spawn told it where it stood): it is relayed
  // from now on, in the far tier until the next retier (at the connection's next view rebuild).
  void Shown(NetworkConnection& connection, NetworkIdentity& identity);
  // A frame's sorts and sends begin: where the objects stand and what their places are is read
  // again, once per object.
  void BeginFrame() { ++frame_; }
  // Writes what is due to the connection, at most once per send interval.
  void Flush(NetworkConnection& connection, double now, const RelayTiers& tiers);
  // The connection stopped seeing the object: its slot is not read again.
  void Hidden(const NetworkConnection& connection, const NetworkIdentity& identity);
  // The object is gone (every connection it was shown to was told so first).
  void Destroyed(const NetworkIdentity& identity);
  void Forget(const NetworkConnection& connection);
  void Clear();

  // The tier an object stands in for the connection, or kTiers when it is not relayed to it.
  Tier TierOf(const NetworkConnection& connection, const NetworkIdentity& identity) const;

 private:
  // One relayed object, its place read at most once per frame however many observers visit
  // it: a crowd's visits then read one dense list instead of every object's components.
  struct Record {
    NetworkIdentity* identity = nullptr;  // null while the record is free
    NetworkTransform* transform = nullptr;
    NetId netId = 0;
    uint64_t frame = 0;       // the frame the owner and moves were read in
    uint64_t placeFrame = 0;  // the frame the place was read in
    const NetworkConnection* owner = nullptr;
    uint32_t moves = 0, teleportMove = 0;
    bool atRest = false;
    Vector2 placed;
    uint16_t turn = 0;  // the rotation as snapshots carry it
    // Where the object stands, read at most once per frame however many connections sort.
    uint64_t standsFrame = 0;
    Vector2 stands;
  };
  // Small, for a crowd's worth of connections each holds one per object it sees: the object is
  // the record's while the net ids agree.
  struct Slot {
    uint32_t record;
    NetId netId;
    uint32_t sentMove;  // the object's move this connection last heard of
  };
  // A sort's candidate by distance (squared), standing for gathered_[index].
  struct Ranked {
    float distance;
    uint32_t index;
  };
  struct View {
    std::vector<Slot> tiers[kTiers];
    std::size_t cursor[kTiers] = {};
    // How many of the far tier's first slots are in net id order: those shown since the last
    // sort follow them in the order they came.
    std::size_t farInOrder = 0;
    double share[kTiers] = {};
    double lastFlush = -1;
    double nextFlush = 0;
    double nextRetier = 0;
    double phase = 0;  // where in their intervals its sends and sorts fall, in [0, 1)
    bool shown = false;  // objects were taken up since the last sort
    // What was hidden from the connection since the last sort. Every other slot names an object
    // the connection still sees, so a visit reads it without looking it up among those: in a
    // crowd that lookup, hundreds of slots per connection and send, was the relay's main cost.
    std::vector<const NetworkIdentity*> hidden;
    bool manyHidden = false;  // more than are worth scanning: each visit looks up instead
  };

  // Whether the slot still names an object the connection sees (only then may its object be
  // read), and one it does not own.
  bool Live(const NetworkConnection& connection, const View& view, const Slot& slot) const;
  bool Valid(const NetworkConnection& connection, const Slot& slot) const;
  // The object's record, made on first use; none for an object without a NetworkTransform.
  bool RecordOf(NetworkIdentity& identity, uint32_t& record);
  Record& Read(uint32_t record);
  void ReadPlace(Record& record);
  Vector2 Stands(Record& record);
  // Deals ranked_ into the near and middle tiers (tierOf_) from its few least distances, when
  // no tie at a tier's edge leaves the choice to the selection's order; false, and nothing
  // dealt, when one does.
  bool DealLeast(const RelayTiers& tiers);
  // Lists gathered_'s indices in net id order, given the ends of its runs already in that order.
  void OrderGathered(const std::size_t (&runEnds)[kTiers]);
  // The connection's view, made on first use with the connection's phase of sends and sorts.
  View& ViewOf(NetworkConnection& connection, const RelayTiers& tiers, double now);
  void Sort(NetworkConnection& connection, View& view, const RelayTiers& tiers);
  void Visit(NetworkConnection& connection, const View& view, Slot& slot, Vector2 anchor);
  void Send(NetworkConnection& connection, NetworkWriter& writer, bool atRest);

  std::unordered_map<const NetworkConnection*, View> views_;
  std::vector<Record> records_;
  std::vector<uint32_t> freeRecords_;
  std::unordered_map<const NetworkIdentity*, uint32_t> recordOf_;
  uint64_t frame_ = 1;
  // Reused by Retier.
  std::vector<Slot> gathered_;
  std::vector<Ranked> ranked_, least_;
  std::vector<uint32_t> order_, merged_;
  std::vector<uint8_t> tierOf_;
  NetworkWriter moving_, resting_;
  NetId lastMoving_ = 0, lastResting_ = 0;  // the last net id written into each
  Vector2 anchor_;
  uint32_t pass_ = 0;
};

}  // namespace engine::net
