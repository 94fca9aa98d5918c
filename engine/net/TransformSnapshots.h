#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/NetId.h"
#include "engine/net/Serializer.h"

namespace engine::net {

class NetworkReader;
class NetworkWriter;

// Where the server last put synchronised objects, for one observer: one message a send instead
// of one per object, each place short. Places are written relative to an anchor near them (the
// observer's own character) in steps of 1/kSnapshotSteps of a unit, so that the objects around
// a player take a byte or two a coordinate and none depends on an earlier message arriving. The
// time of the places is the packet's: the server writes them as of its send.
// Where an object comes to rest it may stand for long: those places (sent on the reliable
// channel, and rare) go whole.
//   anchor    two floats
//   atRest    bool: the objects have stopped there
//   then, to the end of the message, per object:
//     varuint  zig-zag(net id - the previous one's, 0 for the first) << 1 | 1 when a rotation
//              follows: the relay lists the objects of a tier in net id order, so that their
//              ids take a byte each
//     x, y     moving: zig-zag varints, steps from the anchor; at rest: two floats
//     u16      the rotation in 1/65536 of a turn, when flagged (none: 0)
inline constexpr float kSnapshotSteps = 32;

struct TransformSnapshot {
  NetId netId = 0;
  Vector2 position;
  float rotation = 0;
};

struct TransformSnapshotsMessage {
  static constexpr std::string_view kMessageName = "TransformSnapshotsMessage";
  Vector2 anchor;
  bool atRest = false;
  std::vector<TransformSnapshot> snapshots;
};

// Writes a message a snapshot at a time, with no list in between (the server's side).
// `previous` is the net id of the message's last snapshot so far, 0 after the beginning.
void BeginTransformSnapshots(NetworkWriter& writer, Vector2 anchor, bool atRest);
void WriteTransformSnapshot(NetworkWriter& writer, Vector2 anchor, bool atRest,
                            const TransformSnapshot& snapshot, NetId& previous);
// A rotation in the steps of a turn a snapshot carries (0: none), and a snapshot written with
// it: for a place that goes to many observers, its rotation is worked out once.
uint16_t SnapshotTurn(float rotation);
void WriteTransformSnapshot(NetworkWriter& writer, Vector2 anchor, bool atRest, NetId netId,
                            Vector2 position, uint16_t turn, NetId& previous);

template <>
struct Serializer<TransformSnapshotsMessage> {
  static void Write(NetworkWriter& w, const TransformSnapshotsMessage& m);
  static TransformSnapshotsMessage Read(NetworkReader& r);
};

}  // namespace engine::net
