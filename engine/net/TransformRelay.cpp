#include "engine/net/TransformRelay.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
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
// Connections start their sends at different points of the interval, so that they spread over
// the frames.
constexpr int kPhases = 8;

Vector2 Flat(const Vector3& v) { return {v.x, v.y}; }

}  // namespace

bool TransformRelay::Relayed(const NetworkConnection& connection, const Slot& slot) {
  return slot.identity->netId() == slot.netId && slot.identity->connectionToClient() != &connection;
}

bool TransformRelay::Valid(const NetworkConnection& connection, const Slot& slot) {
  // The lookup reads no object: a slot whose object went is found out before it is touched.
  return connection.Observes(slot.identity) && Relayed(connection, slot);
}

bool TransformRelay::Readable(const NetworkConnection& connection, const View& view,
                              const Slot& slot) {
  if (view.manyHidden) return Valid(connection, slot);
  return std::find(view.hidden.begin(), view.hidden.end(), slot.identity) == view.hidden.end() &&
         Relayed(connection, slot);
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

void TransformRelay::Retier(NetworkConnection& connection, const RelayTiers& tiers, double now) {
  View& view = views_[&connection];
  // Newly seen objects wait in the far tier only until the next view rebuild.
  if (now < view.nextRetier && !view.shown) return;
  view.nextRetier = now + tiers.retierInterval;
  view.shown = false;
  Sort(connection, view, tiers);
}

void TransformRelay::Shown(NetworkConnection& connection, NetworkIdentity& identity) {
  auto it = views_.find(&connection);
  if (it == views_.end() || identity.connectionToClient() == &connection) return;
  if (auto* transform = identity.GetComponent<NetworkTransform>()) {
    it->second.tiers[kFar].push_back(
        {&identity, transform, identity.netId(), transform->moves(), 0});
    it->second.shown = true;
  }
}

void TransformRelay::Sort(NetworkConnection& connection, View& view, const RelayTiers& tiers) {
  if (++pass_ == 0) ++pass_;
  gathered_.clear();
  for (auto& tier : view.tiers) {
    for (Slot& slot : tier)
      if (Readable(connection, view, slot) && slot.identity->relayPass_ != pass_) {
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
    auto* transform = identity->GetComponent<NetworkTransform>();
    if (!transform) continue;
    // What it was shown with stands for the moves made so far.
    gathered_.push_back({identity, transform, identity->netId(), transform->moves(), 0});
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
    it = views_.try_emplace(&connection).first;
    it->second.nextFlush =
        now + tiers.sendInterval * (connection.connectionId() % kPhases) / kPhases;
    Retier(connection, tiers, now);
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
  if (!Readable(connection, view, slot)) return;
  const NetworkTransform& sync = *slot.transform;
  const uint32_t move = sync.moves();
  if (move == slot.sentMove) return;
  slot.sentMove = move;
  if (move == sync.teleportMove()) return;  // the teleport itself told every observer
  const bool atRest = sync.atRest();
  NetworkWriter& writer = atRest ? resting_ : moving_;
  NetId& previous = atRest ? lastResting_ : lastMoving_;
  if (writer.Size() == 0) {
    BeginTransformSnapshots(writer, anchor, atRest);
    previous = 0;
  }
  WriteTransformSnapshot(writer, anchor, atRest,
                         {slot.netId, sync.placed(), sync.transform().rotation()}, previous);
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
