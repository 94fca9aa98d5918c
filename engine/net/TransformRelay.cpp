#include "engine/net/TransformRelay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/TransformSnapshots.h"

namespace engine::net {
namespace {

// Hidden objects a view lists before its visits fall back to looking each object up.
constexpr std::size_t kHiddenListed = 16;
// A message is cut here, well inside any transport's unreliable packet.
constexpr std::size_t kMaxMessageBytes = 960;
Vector2 Flat(const Vector3& v) { return {v.x, v.y}; }

// Where in an interval the connection's periodic work falls, evenly spread over [0, 1) by id:
// the sends and sorts of a crowd that came together then land on different frames.
double Phase(const NetworkConnection& connection) {
  const double turn =
      static_cast<double>(static_cast<uint32_t>(connection.connectionId())) * 0.6180339887498949;
  return turn - std::floor(turn);
}

}  // namespace

bool TransformRelay::Valid(const NetworkConnection& connection, const Slot& slot) const {
  // A freed or reused record is found out before its object is touched.
  return records_[slot.record].netId == slot.netId && connection.Observes(slot.identity) &&
         slot.identity->connectionToClient() != &connection;
}

bool TransformRelay::Live(const NetworkConnection& connection, const View& view,
                          const Slot& slot) const {
  if (records_[slot.record].netId != slot.netId) return false;
  if (view.manyHidden) return connection.Observes(slot.identity);
  return std::find(view.hidden.begin(), view.hidden.end(), slot.identity) == view.hidden.end();
}

bool TransformRelay::RecordOf(NetworkIdentity& identity, uint32_t& record) {
  if (auto it = recordOf_.find(&identity); it != recordOf_.end()) {
    record = it->second;
    return true;
  }
  auto* transform = identity.GetComponent<NetworkTransform>();
  if (!transform) return false;
  if (freeRecords_.empty()) {
    record = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
  } else {
    record = freeRecords_.back();
    freeRecords_.pop_back();
  }
  records_[record] = {.identity = &identity, .transform = transform, .netId = identity.netId()};
  recordOf_.emplace(&identity, record);
  return true;
}

TransformRelay::Record& TransformRelay::Read(uint32_t index) {
  Record& r = records_[index];
  if (r.frame == frame_) return r;
  const NetworkTransform& sync = *r.transform;
  r.frame = frame_;
  r.owner = r.identity->connectionToClient();
  r.moves = sync.moves();
  r.teleportMove = sync.teleportMove();
  r.atRest = sync.atRest();
  return r;
}

void TransformRelay::ReadPlace(Record& r) {
  // Only for an object someone is told of: a still one's place is not looked at.
  if (r.placeFrame == frame_) return;
  r.placeFrame = frame_;
  r.placed = r.transform->placed();
  r.rotation = r.transform->transform().rotation();
}

void TransformRelay::Destroyed(const NetworkIdentity& identity) {
  auto it = recordOf_.find(&identity);
  if (it == recordOf_.end()) return;
  records_[it->second] = {};
  freeRecords_.push_back(it->second);
  recordOf_.erase(it);
}

void TransformRelay::Clear() {
  views_.clear();
  records_.clear();
  freeRecords_.clear();
  recordOf_.clear();
}

void TransformRelay::Hidden(const NetworkConnection& connection, const NetworkIdentity& identity) {
  auto it = views_.find(&connection);
  if (it == views_.end()) return;
  View& view = it->second;
  if (view.manyHidden) return;
  if (view.hidden.size() < kHiddenListed)
    view.hidden.push_back(&identity);
  else
    view.manyHidden = true;
}

TransformRelay::View& TransformRelay::ViewOf(NetworkConnection& connection, const RelayTiers& tiers,
                                             double now) {
  auto [it, added] = views_.try_emplace(&connection);
  View& view = it->second;
  if (added) {
    view.phase = Phase(connection);
    view.nextFlush = now + tiers.sendInterval * view.phase;
  }
  return view;
}

void TransformRelay::Retier(NetworkConnection& connection, const RelayTiers& tiers, double now) {
  View& view = ViewOf(connection, tiers, now);
  // Newly seen objects wait in the far tier only until the next view rebuild.
  if (now < view.nextRetier && !view.shown) return;
  // The next sort is due at the connection's phase of the interval, whenever this one came.
  const double every = tiers.retierInterval, offset = every * view.phase;
  view.nextRetier = every > 0 ? NextBeat(offset, every, now) : now;
  view.shown = false;
  Sort(connection, view, tiers);
}

void TransformRelay::Shown(NetworkConnection& connection, NetworkIdentity& identity) {
  auto it = views_.find(&connection);
  if (it == views_.end() || identity.connectionToClient() == &connection) return;
  if (uint32_t record; RecordOf(identity, record)) {
    it->second.tiers[kFar].push_back(
        {&identity, record, identity.netId(), records_[record].transform->moves(), 0});
    it->second.shown = true;
  }
}

void TransformRelay::Sort(NetworkConnection& connection, View& view, const RelayTiers& tiers) {
  if (++pass_ == 0) ++pass_;
  gathered_.clear();
  for (auto& tier : view.tiers) {
    for (Slot& slot : tier)
      if (Live(connection, view, slot) && slot.identity->connectionToClient() != &connection &&
          slot.identity->relayPass_ != pass_) {
        slot.identity->relayPass_ = pass_;
        gathered_.push_back(slot);
      }
    tier.clear();
  }
  view.hidden.clear();
  view.manyHidden = false;
  for (NetworkIdentity* identity : connection.observing()) {
    if (identity->relayPass_ == pass_ || identity->connectionToClient() == &connection) continue;
    identity->relayPass_ = pass_;
    uint32_t record;
    if (!RecordOf(*identity, record)) continue;
    // What it was shown with stands for the moves made so far.
    gathered_.push_back(
        {identity, record, identity->netId(), records_[record].transform->moves(), 0});
  }
  const NetworkIdentity* player = connection.identity();
  const Vector2 at = player ? Flat(player->gameObject().transform().position()) : Vector2{};
  for (Slot& slot : gathered_)
    slot.distance =
        player ? (Flat(slot.identity->gameObject().transform().position()) - at).SqrMagnitude()
               : std::numeric_limits<float>::max();
  // The nearest `count` within range into a tier; those beyond the range stay with the rest.
  auto first = gathered_.begin();
  const auto take = [&](std::size_t count, float range, std::vector<Slot>& into) {
    const auto left = static_cast<std::size_t>(gathered_.end() - first);
    const auto nth = first + static_cast<std::ptrdiff_t>(std::min(count, left));
    if (nth != gathered_.end())
      std::nth_element(first, nth, gathered_.end(),
                       [](const Slot& a, const Slot& b) { return a.distance < b.distance; });
    const auto within = std::partition(
        first, nth, [&](const Slot& slot) { return slot.distance <= range * range; });
    into.assign(first, within);
    first = within;
  };
  take(tiers.nearCount, tiers.nearRange, view.tiers[kNear]);
  take(tiers.midCount, tiers.midRange, view.tiers[kMid]);
  view.tiers[kFar].assign(first, gathered_.end());
  // In net id order, each tier's places differ from the one before by a short step.
  for (auto& tier : view.tiers)
    std::sort(tier.begin(), tier.end(),
              [](const Slot& a, const Slot& b) { return a.netId < b.netId; });
}

void TransformRelay::Flush(NetworkConnection& connection, double now, const RelayTiers& tiers) {
  auto it = views_.find(&connection);
  if (it == views_.end()) {
    Retier(connection, tiers, now);
    it = views_.find(&connection);
  }
  View& view = it->second;
  if (now < view.nextFlush) return;
  const double interval = std::max(double{tiers.sendInterval}, 1e-3);
  // The phase is kept, so that a tick rate the interval does not divide still sends as often.
  view.nextFlush = now - view.nextFlush > interval ? now + interval : view.nextFlush + interval;
  const double elapsed = view.lastFlush < 0 ? interval : now - view.lastFlush;
  view.lastFlush = now;
  const NetworkIdentity* player = connection.identity();
  anchor_ = player ? Flat(player->gameObject().transform().position()) : Vector2{};
  moving_.Clear();
  resting_.Clear();
  for (Slot& slot : view.tiers[kNear]) Visit(connection, view, slot, anchor_);
  for (int t = kMid; t < kTiers; ++t) {
    std::vector<Slot>& list = view.tiers[t];
    if (list.empty()) continue;
    const double every = std::max(double{t == kMid ? tiers.midInterval : tiers.farInterval}, 1e-3);
    // A share of the tier each send, so that each of its objects comes up once per interval.
    view.share[t] += static_cast<double>(list.size()) * std::min(1.0, elapsed / every);
    const auto count = std::min(list.size(), static_cast<std::size_t>(view.share[t]));
    view.share[t] -= static_cast<double>(count);
    std::size_t& cursor = view.cursor[t];
    for (std::size_t i = 0; i < count; ++i) {
      if (cursor >= list.size()) cursor = 0;
      Visit(connection, view, list[cursor++], anchor_);
    }
  }
  Send(connection, moving_, false);
  Send(connection, resting_, true);
}

void TransformRelay::Visit(NetworkConnection& connection, const View& view, Slot& slot,
                           Vector2 anchor) {
  if (!Live(connection, view, slot)) return;
  Record& sync = Read(slot.record);
  if (sync.owner == &connection) return;
  const uint32_t move = sync.moves;
  if (move == slot.sentMove) return;
  slot.sentMove = move;
  if (move == sync.teleportMove) return;  // the teleport itself told every observer
  const bool atRest = sync.atRest;
  NetworkWriter& writer = atRest ? resting_ : moving_;
  NetId& previous = atRest ? lastResting_ : lastMoving_;
  ReadPlace(sync);
  if (writer.Size() == 0) {
    BeginTransformSnapshots(writer, anchor, atRest);
    previous = 0;
  }
  WriteTransformSnapshot(writer, anchor, atRest, {slot.netId, sync.placed, sync.rotation},
                         previous);
  if (writer.Size() >= kMaxMessageBytes) Send(connection, writer, atRest);
}

void TransformRelay::Send(NetworkConnection& connection, NetworkWriter& writer, bool atRest) {
  if (writer.Size() == 0) return;
  connection.SendPacked(writer.Data(), atRest ? kReliable : kUnreliable);
  writer.Clear();
}

void TransformRelay::Forget(const NetworkConnection& connection) { views_.erase(&connection); }

TransformRelay::Tier TransformRelay::TierOf(const NetworkConnection& connection,
                                            const NetworkIdentity& identity) const {
  auto it = views_.find(&connection);
  if (it == views_.end()) return kTiers;
  for (int t = 0; t < kTiers; ++t)
    for (const Slot& slot : it->second.tiers[t])
      if (slot.identity == &identity && Valid(connection, slot)) return static_cast<Tier>(t);
  return kTiers;
}

}  // namespace engine::net
