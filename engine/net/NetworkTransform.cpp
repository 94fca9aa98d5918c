#include "engine/net/NetworkTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/net/RemoteCalls.h"
#include "engine/net/SideGuards.h"

namespace engine::net {
namespace {

constexpr float kPositionPrecision = 0.0005f;
constexpr float kRotationPrecision = 0.01f;
constexpr std::size_t kMaxSnapshots = 32;
// Relay intervals above this are taken as this (the farthest tier's is well below).
constexpr double kMaxSpacing = 5.0;

bool Finite(double time, Vector2 position, float rotation) {
  return std::isfinite(time) && std::isfinite(position.x) && std::isfinite(position.y) &&
         std::isfinite(rotation);
}

float LerpAngle(float from, float to, float t) {
  const float delta = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
  return from + delta * t;
}

}  // namespace

void NetworkTransform::RegisterRemoteCalls(RemoteCalls<NetworkTransform>& calls) {
  calls.Command<&NetworkTransform::CmdSync>("CmdSync", {.channel = kUnreliable});
  calls.Command<&NetworkTransform::CmdSyncAtRest>("CmdSyncAtRest");
  calls.Rpc<&NetworkTransform::RpcTeleport>("RpcTeleport");
  calls.Target<&NetworkTransform::TargetReset>("TargetReset");
}

// Only the teleport count travels as state: an owner spawned after a teleport must send with it.
void NetworkTransform::OnSerialize(NetworkWriter& writer, bool initialState) {
  if (initialState) writer.WriteUInt32(epoch_);
}

void NetworkTransform::OnDeserialize(NetworkReader& reader, bool initialState) {
  if (initialState) epoch_ = reader.ReadUInt32();
}

void NetworkTransform::OnStartServer() {
  placed_ = sentPosition_ = Position();
  sentRotation_ = transform().rotation();
}

void NetworkTransform::OnStartClient() {
  sentPosition_ = Position();
  sentRotation_ = transform().rotation();
}

bool NetworkTransform::IsOwnerClient() const { return isClient() && !isServer() && isOwned(); }
bool NetworkTransform::IsObserverClient() const { return isClient() && !isServer() && !isOwned(); }

Vector2 NetworkTransform::Position() const { return transform().position(); }

bool NetworkTransform::MovedFromSent(Vector2 position, float rotation) const {
  return (position - sentPosition_).SqrMagnitude() > kPositionPrecision * kPositionPrecision ||
         std::fabs(rotation - sentRotation_) > kRotationPrecision;
}

void NetworkTransform::Place(Vector2 position, float rotation) {
  placed_ = position;
  const Vector3 at = transform().position();
  // An object standing still is placed every frame: only a change may wake its watchers.
  if (at.x != position.x || at.y != position.y) transform().SetPosition({position.x, position.y, at.z});
  if (transform().rotation() != rotation) transform().SetRotation(rotation);
}

void NetworkTransform::ServerTeleport(Vector2 position) {
  SERVER_ONLY();
  const float rotation = transform().rotation();
  Place(position, rotation);
  sentPosition_ = position;
  sentRotation_ = rotation;
  ++epoch_;
  teleportMove_ = ++moves_;
  atRest_ = true;
  buffer_.clear();
  if (auto* server = NetworkServer::Find(engine()); server && isServer())
    Rpc<&NetworkTransform::RpcTeleport>(server->time(), epoch_, position, rotation);
}

void NetworkTransform::LateUpdate() {
  if (serverAuthority) {
    if (isServer()) ServerFollow();
    return;
  }
  if (!IsOwnerClient()) return;
  const double now = engine().time().unscaledTime;
  if (now < nextSend_) return;
  nextSend_ = now + sendInterval;
  const Vector2 position = Position();
  const float rotation = transform().rotation();
  if (MovedFromSent(position, rotation)) {
    Cmd<&NetworkTransform::CmdSync>(now, epoch_, position, rotation);
    sentPosition_ = position;
    sentRotation_ = rotation;
    moving_ = true;
  } else if (moving_) {
    Cmd<&NetworkTransform::CmdSyncAtRest>(now, epoch_, position, rotation);
    moving_ = false;
  }
}

// Taken every frame: the relay sends at most once per send interval anyway, and then sends where
// the object stands in that frame, not where it stood at the last sample.
void NetworkTransform::ServerFollow() {
  const Vector2 position = Position();
  const float rotation = transform().rotation();
  if (MovedFromSent(position, rotation)) {
    placed_ = sentPosition_ = position;
    sentRotation_ = rotation;
    ++moves_;
    atRest_ = false;
  } else if (!atRest_) {
    ++moves_;  // where it stopped goes once more, on the reliable channel
    atRest_ = true;
  }
}

void NetworkTransform::CmdSync(double sentAt, uint32_t epoch, Vector2 position, float rotation) {
  ServerApply(sentAt, epoch, position, rotation, false);
}

void NetworkTransform::CmdSyncAtRest(double sentAt, uint32_t epoch, Vector2 position,
                                     float rotation) {
  ServerApply(sentAt, epoch, position, rotation, true);
}

void NetworkTransform::ServerApply(double sentAt, uint32_t epoch, Vector2 position, float rotation,
                                   bool atRest) {
  NetworkServer* server = NetworkServer::Find(engine());
  if (!server || serverAuthority) return;
  // No honest client reports a place that is not a number or lies outside the world, and one
  // that does must not reach the grids and the physics world: refused before the game's check.
  const bool inWorld = Finite(sentAt, position, rotation) &&
                       std::fabs(position.x) <= server->limits.worldExtent &&
                       std::fabs(position.y) <= server->limits.worldExtent;
  if (!inWorld)
    server->LogRefused("NetworkTransform of object {}: move to ({}, {}) rotated {} refused",
                       netId(), position.x, position.y, rotation);
  if (!std::isfinite(sentAt)) return;
  // From before a teleport or snap back, or overtaken by a later one on the unreliable channel.
  if (epoch != epoch_ || sentAt <= lastSentAt_) return;
  lastSentAt_ = sentAt;
  const Vector2 from = Position();
  const float fromRotation = transform().rotation();
  if (!inWorld || (validateMove && !validateMove(from, position, sentAt))) {
    ++epoch_;
    Target<&NetworkTransform::TargetReset>(epoch_, from, fromRotation);
    return;
  }
  Place(position, rotation);
  ++moves_;
  atRest_ = atRest;
}

void NetworkTransform::ClientSnapshot(double serverTime, Vector2 position, float rotation,
                                      bool atRest) {
  if (IsObserverClient() && Finite(serverTime, position, rotation))
    AddSnapshot({serverTime, position, rotation, atRest});
}

void NetworkTransform::RpcTeleport(double serverTime, uint32_t epoch, Vector2 position,
                                   float rotation) {
  if (!Finite(serverTime, position, rotation)) return;
  buffer_.clear();
  teleportTime_ = std::max(teleportTime_, serverTime);
  TargetReset(epoch, position, rotation);
}

void NetworkTransform::TargetReset(uint32_t epoch, Vector2 position, float rotation) {
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(rotation)) return;
  epoch_ = epoch;
  Place(position, rotation);
  sentPosition_ = position;
  sentRotation_ = rotation;
  moving_ = false;
}

void NetworkTransform::AddSnapshot(Snapshot snapshot) {
  if (snapshot.time <= teleportTime_) return;
  if (buffer_.empty() || snapshot.time > buffer_.back().time) {
    const double interval = std::max(double{sendInterval}, spacing_);
    if (!buffer_.empty() && !buffer_.back().atRest) {
      // Smoothed, so that one late packet does not set the delay of all that follow.
      const double gap = std::min(snapshot.time - buffer_.back().time, kMaxSpacing);
      spacing_ = spacing_ <= 0 ? gap : spacing_ + (gap - spacing_) * 0.25;
    }
    // After a rest the last snapshot is old: start the move from where the object stands, one
    // interval before this one, rather than jump most of the way at once.
    const double restStart = snapshot.time - interval;
    if (buffer_.empty())
      buffer_.push_back({restStart, Position(), transform().rotation(), true});
    else if (buffer_.back().atRest && restStart > buffer_.back().time)
      buffer_.push_back({restStart, buffer_.back().position, buffer_.back().rotation, true});
    buffer_.push_back(snapshot);
  } else {
    // Late on the unreliable channel: into its place, unless its time is taken.
    auto at = std::lower_bound(buffer_.begin(), buffer_.end(), snapshot.time,
                               [](const Snapshot& s, double t) { return s.time < t; });
    if (at != buffer_.end() && at->time == snapshot.time)
      *at = snapshot;
    else
      buffer_.insert(at, snapshot);
  }
  if (buffer_.size() > kMaxSnapshots)
    buffer_.erase(buffer_.begin(), buffer_.end() - static_cast<std::ptrdiff_t>(kMaxSnapshots));
}

void NetworkTransform::Update() {
  if (buffer_.empty() || !IsObserverClient()) return;
  const NetworkClient* client = NetworkClient::Find(engine());
  if (!client) return;
  // One relay interval behind the newest, and the usual margin for late packets on top.
  const double spacing = std::max(double{sendInterval}, spacing_);
  const double renderTime =
      client->time() - spacing - std::max(0.0f, bufferTimeMultiplier - 1) * sendInterval;
  // Keep the last snapshot before the render time and those after it.
  auto passed = std::find_if(buffer_.begin(), buffer_.end(),
                             [&](const Snapshot& s) { return s.time > renderTime; });
  if (passed - buffer_.begin() > 1) buffer_.erase(buffer_.begin(), passed - 1);
  const Snapshot& a = buffer_.front();
  if (renderTime <= a.time) return;  // not there yet: it stands where it stood
  if (buffer_.size() == 1) {
    Place(a.position, a.rotation);
    return;
  }
  const Snapshot& b = buffer_[1];
  if (b.time <= a.time) return Place(b.position, b.rotation);
  const float t = static_cast<float>((renderTime - a.time) / (b.time - a.time));
  Place(Vector2::Lerp(a.position, b.position, t), LerpAngle(a.rotation, b.rotation, t));
}

}  // namespace engine::net
