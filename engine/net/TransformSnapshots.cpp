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
  // stray value defined.
  const float steps = std::round(offset * kSnapshotSteps);
  constexpr float kLimit = static_cast<float>(std::numeric_limits<int32_t>::max() / 2);
  return static_cast<int32_t>(std::fmax(-kLimit, std::fmin(kLimit, steps)));
}

}  // namespace

void BeginTransformSnapshots(NetworkWriter& writer, Vector2 anchor, bool atRest) {
  writer.WriteUInt16(MessageId<TransformSnapshotsMessage>());
  writer.WriteFloat(anchor.x);
  writer.WriteFloat(anchor.y);
  writer.WriteBool(atRest);
}

void WriteTransformSnapshot(NetworkWriter& writer, Vector2 anchor, bool atRest,
                            const TransformSnapshot& s, NetId& previous) {
  float turn = std::fmod(s.rotation, 360.0f);
  if (turn < 0) turn += 360.0f;
  const auto angle = static_cast<uint32_t>(std::lround(turn / 360.0f * kTurnSteps)) % 65536u;
  const int64_t step = int64_t{s.netId} - int64_t{previous};
  const uint64_t zigZag = (static_cast<uint64_t>(step) << 1) ^ static_cast<uint64_t>(step >> 63);
  previous = s.netId;
  writer.WriteVarUInt(zigZag << 1 | (angle != 0 ? 1u : 0u));
  if (atRest) {
    writer.WriteFloat(s.position.x);
    writer.WriteFloat(s.position.y);
  } else {
    writer.WriteInt32(Steps(s.position.x - anchor.x));
    writer.WriteInt32(Steps(s.position.y - anchor.y));
  }
  if (angle != 0) writer.WriteUInt16(static_cast<uint16_t>(angle));
}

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
    if (head & 1) s.rotation = static_cast<float>(r.ReadUInt16()) / kTurnSteps * 360.0f;
    m.snapshots.push_back(s);
  }
  return m;
}

}  // namespace engine::net
