/*
 * Encodes and decodes batches of object places as one message: a header with the anchor and rest
 * flag, then entries that run to the end of the data. The streaming functions and the serializer's
 * Write share one entry encoder, and Read mirrors it field by field, so a layout change must touch
 * both. Each entry's net id builds on the one before, so entries can only be decoded in order.
 */
#include "engine/net/TransformSnapshots.h"

#include <cmath>
#include <limits>

#include "engine/net/MessageId.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/ReadError.h"

namespace engine::net {
namespace {

constexpr float kTurnSteps = 65536.0f;

int32_t Steps(float offset) {
  // A place is within the world's extent, far inside an int32 of steps; the clamp only keeps a
  // stray value defined (one that is not a number takes the upper limit).
  const float steps = std::round(offset * kSnapshotSteps);
  // The int32 maximum halved becomes 2^30 as a float, so the cast below stays in range.
  constexpr float kLimit = static_cast<float>(std::numeric_limits<int32_t>::max() / 2);
  const float below = steps <= kLimit ? steps : kLimit;
  return static_cast<int32_t>(below >= -kLimit ? below : -kLimit);
}

}  // namespace

// Every entry that follows must be written with this same anchor and atRest, since the reader
// decodes them all by this header.
void BeginTransformSnapshots(NetworkWriter& writer, Vector2 anchor, bool atRest) {
  writer.WriteUInt16(MessageId<TransformSnapshotsMessage>());
  writer.WriteFloat(anchor.x);
  writer.WriteFloat(anchor.y);
  writer.WriteBool(atRest);
}

// fmod keeps the sign, so -90 becomes 270 and yields 49152. An angle just under 360 can round up
// to 65536, which the modulo turns into 0.
uint16_t SnapshotTurn(float rotation) {
  float turn = std::fmod(rotation, 360.0f);
  if (turn < 0) turn += 360.0f;
  return static_cast<uint16_t>(static_cast<uint32_t>(std::lround(turn / 360.0f * kTurnSteps)) %
                               65536u);
}

void WriteTransformSnapshot(NetworkWriter& writer, Vector2 anchor, bool atRest,
                            const TransformSnapshot& s, NetId& previous) {
  WriteTransformSnapshot(writer, anchor, atRest, s.netId, s.position, SnapshotTurn(s.rotation),
                         previous);
}

void WriteTransformSnapshot(NetworkWriter& writer, Vector2 anchor, bool atRest, NetId netId,
                            Vector2 position, uint16_t turn, NetId& previous) {
  // Widened first, so a lower id gives a negative step: from 7 to 5 is -2, zig-zag 3, and the head
  // is 6, or 7 with a rotation.
  const int64_t step = int64_t{netId} - int64_t{previous};
  const uint64_t zigZag = (static_cast<uint64_t>(step) << 1) ^ static_cast<uint64_t>(step >> 63);
  previous = netId;
  writer.WriteVarUInt(zigZag << 1 | (turn != 0 ? 1u : 0u));
  if (atRest) {
    writer.WriteFloat(position.x);
    writer.WriteFloat(position.y);
  } else {
    // An offset of 1.5 units goes out as 48 steps.
    writer.WriteInt32(Steps(position.x - anchor.x));
    writer.WriteInt32(Steps(position.y - anchor.y));
  }
  if (turn != 0) writer.WriteUInt16(turn);
}

// Writes the body only; unlike BeginTransformSnapshots, it puts no message id in front.
void Serializer<TransformSnapshotsMessage>::Write(NetworkWriter& w,
                                                  const TransformSnapshotsMessage& m) {
  w.WriteFloat(m.anchor.x);
  w.WriteFloat(m.anchor.y);
  w.WriteBool(m.atRest);
  NetId previous = 0;
  for (const TransformSnapshot& s : m.snapshots)
    WriteTransformSnapshot(w, m.anchor, m.atRest, s, previous);
}

TransformSnapshotsMessage Serializer<TransformSnapshotsMessage>::Read(NetworkReader& r) {
  TransformSnapshotsMessage m;
  m.anchor.x = r.ReadFloat();
  m.anchor.y = r.ReadFloat();
  m.atRest = r.ReadBool();
  // Kept in 64 bits so the sum can be range-checked before it is narrowed to a NetId.
  int64_t previous = 0;
  while (!r.AtEnd()) {
    TransformSnapshot s;
    const uint64_t head = r.ReadVarUInt();
    const uint64_t zigZag = head >> 1;
    const int64_t step = static_cast<int64_t>(zigZag >> 1) ^ -static_cast<int64_t>(zigZag & 1);
    // Any id is within 2^32 of the one before: a longer step cannot name one.
    if (step > int64_t{std::numeric_limits<NetId>::max()} ||
        step < -int64_t{std::numeric_limits<NetId>::max()} || previous + step < 0 ||
        previous + step > int64_t{std::numeric_limits<NetId>::max()})
      throw ReadError("snapshot net id out of range");
    previous += step;
    s.netId = static_cast<NetId>(previous);
    if (m.atRest) {
      s.position.x = r.ReadFloat();
      s.position.y = r.ReadFloat();
    } else {
      s.position.x = m.anchor.x + static_cast<float>(r.ReadInt32()) / kSnapshotSteps;
      s.position.y = m.anchor.y + static_cast<float>(r.ReadInt32()) / kSnapshotSteps;
    }
    // Without the flag no turn was written, and rotation keeps its default 0.
    if (head & 1) s.rotation = static_cast<float>(r.ReadUInt16()) / kTurnSteps * 360.0f;
    m.snapshots.push_back(s);
  }
  return m;
}

}  // namespace engine::net
