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
constexpr std::size_t kSlotsPerLine = 4;
// The most distances a sort keeps in order to deal the near and middle tiers in one pass.
constexpr std::size_t kLeastKept = 64;  // of 12 bytes in a 64-byte cache line, at least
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
  const Record& r = records_[slot.record];
  return r.netId == slot.netId && connection.Observes(r.identity) &&
         r.identity->connectionToClient() != &connection;
}

bool TransformRelay::Live(const NetworkConnection& connection, const View& view,
                          const Slot& slot) const {
  const Record& r = records_[slot.record];
  if (r.netId != slot.netId) return false;
  if (view.manyHidden) return connection.Observes(r.identity);
  return std::find(view.hidden.begin(), view.hidden.end(), r.identity) == view.hidden.end();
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
  Record& r = records_[record] = {};
  r.identity = &identity;
  r.transform = transform;
  r.netId = identity.netId();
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
  r.turn = SnapshotTurn(r.transform->transform().rotation());
}

Vector2 TransformRelay::Stands(Record& r) {
  if (r.standsFrame != frame_) {
    r.standsFrame = frame_;
    r.stands = Flat(r.identity->gameObject().transform().position());
  }
  return r.stands;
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
        {record, identity.netId(), records_[record].transform->moves()});
    it->second.shown = true;
  }
}

void TransformRelay::OrderGathered(const std::size_t (&runEnds)[kTiers]) {
  const auto n = static_cast<uint32_t>(gathered_.size());
  order_.resize(n);
  for (uint32_t i = 0; i < n; ++i) order_[i] = i;
  const auto byNetId = [this](uint32_t a, uint32_t b) {
    return gathered_[a].netId < gathered_[b].netId;
  };
  // What follows the runs (newly shown, newly seen) is mostly short: sorted on its own.
  std::sort(order_.begin() + static_cast<std::ptrdiff_t>(runEnds[kFar]), order_.end(), byNetId);
  // Then the runs merged in turn with what came before them, the tail last.
  std::size_t done = runEnds[kNear];
  const std::size_t ends[] = {runEnds[kMid], runEnds[kFar], n};
  for (std::size_t end : ends) {
    if (done == 0 || end == done) {
      done = end;
      continue;
    }
    merged_.resize(end);
    std::merge(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(done),
               order_.begin() + static_cast<std::ptrdiff_t>(done),
               order_.begin() + static_cast<std::ptrdiff_t>(end), merged_.begin(), byNetId);
    std::copy(merged_.begin(), merged_.end(), order_.begin());
    done = end;
  }
}

bool TransformRelay::DealLeast(const RelayTiers& tiers) {
  // The selection below picks the nearest `count` of what is left, then keeps those within
  // range. Where the distances at a tier's edge differ, that is the same objects whichever way
  // they are found: the least few distances, kept in order, decide it in one pass instead of a
  // selection over the whole crowd per tier.
  const std::size_t n = ranked_.size();
  const std::size_t keep = tiers.nearCount >= n || tiers.midCount >= n
                               ? n
                               : std::min(n, tiers.nearCount + tiers.midCount + 1);
  if (keep > kLeastKept) return false;  // tiers that large: the selection is cheaper
  least_.clear();
  for (const Ranked& r : ranked_) {
    if (r.distance != r.distance) return false;  // not a number: no order to go by
    if (least_.size() == keep) {
      if (!(r.distance < least_.back().distance)) continue;
      least_.pop_back();
    }
    auto at = least_.end();
    while (at != least_.begin() && r.distance < (at - 1)->distance) --at;
    least_.insert(at, r);
  }
  // Ranks [from, from + count) of what is left, those within range; m of them taken.
  std::size_t from = 0, taken[2] = {};
  const std::pair<std::size_t, float> rule[2] = {{tiers.nearCount, tiers.nearRange},
                                                 {tiers.midCount, tiers.midRange}};
  for (int t = 0; t < 2; ++t) {
    const auto [count, range] = rule[t];
    const std::size_t end = from + std::min(count, n - from);
    // A tie across the edge, within range: which of the tied the selection takes is its own.
    if (end > from && end < n && least_[end - 1].distance == least_[end].distance &&
        least_[end - 1].distance <= range * range)
      return false;
    std::size_t m = from;
    while (m < end && least_[m].distance <= range * range) ++m;
    taken[t] = m;
    from = m;
  }
  for (std::size_t i = 0; i < taken[1]; ++i)
    tierOf_[least_[i].index] = i < taken[0] ? kNear : kMid;
  return true;
}

void TransformRelay::Sort(NetworkConnection& connection, View& view, const RelayTiers& tiers) {
  if (++pass_ == 0) ++pass_;
  gathered_.clear();
  // Each tier was left in net id order, the far one up to what was shown since: the runs' ends.
  std::size_t runEnds[kTiers];
  for (int t = 0; t < kTiers; ++t) {
    std::vector<Slot>& tier = view.tiers[t];
    const std::size_t inOrder = t == kFar ? std::min(view.farInOrder, tier.size()) : tier.size();
    for (std::size_t i = 0; i < tier.size(); ++i) {
      if (i == inOrder) runEnds[t] = gathered_.size();
      const Slot& slot = tier[i];
      if (!Live(connection, view, slot)) continue;
      NetworkIdentity* identity = records_[slot.record].identity;
      if (identity->connectionToClient() != &connection && identity->relayPass_ != pass_) {
        identity->relayPass_ = pass_;
        gathered_.push_back(slot);
      }
    }
    if (inOrder == tier.size()) runEnds[t] = gathered_.size();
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
    gathered_.push_back({record, identity->netId(), records_[record].transform->moves()});
  }
  const NetworkIdentity* player = connection.identity();
  const Vector2 at = player ? Flat(player->gameObject().transform().position()) : Vector2{};
  ranked_.resize(gathered_.size());
  for (uint32_t i = 0; i < gathered_.size(); ++i)
    ranked_[i] = {player ? (Stands(records_[gathered_[i].record]) - at).SqrMagnitude()
                         : std::numeric_limits<float>::max(),
                  i};
  // The nearest `count` within range into a tier; those beyond the range stay with the rest.
  // Chosen among small stand-ins in the order gathered, which picks what choosing among the slots
  // themselves would, ties and all.
  tierOf_.assign(gathered_.size(), kFar);
  if (!DealLeast(tiers)) {
    auto first = ranked_.begin();
    const auto take = [&](std::size_t count, float range, Tier into) {
      const auto left = static_cast<std::size_t>(ranked_.end() - first);
      const auto nth = first + static_cast<std::ptrdiff_t>(std::min(count, left));
      if (nth != ranked_.end())
        std::nth_element(first, nth, ranked_.end(),
                         [](const Ranked& a, const Ranked& b) { return a.distance < b.distance; });
      const auto within = std::partition(
          first, nth, [&](const Ranked& r) { return r.distance <= range * range; });
      for (auto r = first; r != within; ++r) tierOf_[r->index] = into;
      first = within;
    };
    take(tiers.nearCount, tiers.nearRange, kNear);
    take(tiers.midCount, tiers.midRange, kMid);
  }
  // In net id order, each tier's places differ from the one before by a short step: the gathered
  // runs merged into that order, and each slot dealt to its tier.
  OrderGathered(runEnds);
  for (uint32_t i : order_) view.tiers[tierOf_[i]].push_back(gathered_[i]);
  view.farInOrder = view.tiers[kFar].size();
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
  // A share of the farther tiers each send, so that each of their objects comes up once per
  // interval.
  std::size_t count[kTiers] = {view.tiers[kNear].size()};
  for (int t = kMid; t < kTiers; ++t) {
    const std::vector<Slot>& list = view.tiers[t];
    if (list.empty()) continue;
    const double every = std::max(double{t == kMid ? tiers.midInterval : tiers.farInterval}, 1e-3);
    view.share[t] += static_cast<double>(list.size()) * std::min(1.0, elapsed / every);
    count[t] = std::min(list.size(), static_cast<std::size_t>(view.share[t]));
    view.share[t] -= static_cast<double>(count[t]);
  }
  // The slots to visit were last touched a send ago, cold by now: all asked for at once.
  for (int t = 0; t < kTiers; ++t) {
    const std::vector<Slot>& list = view.tiers[t];
    const std::size_t from = t == kNear ? 0 : view.cursor[t];
    for (std::size_t i = 0; i < count[t]; i += kSlotsPerLine)
      __builtin_prefetch(&list[(from + i) % list.size()]);
  }
  for (int t = 0; t < kTiers; ++t) {
    std::vector<Slot>& list = view.tiers[t];
    if (t == kNear) {
      for (Slot& slot : list) Visit(connection, view, slot, anchor_);
      continue;
    }
    std::size_t& cursor = view.cursor[t];
    for (std::size_t i = 0; i < count[t]; ++i) {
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
  WriteTransformSnapshot(writer, anchor, atRest, slot.netId, sync.placed, sync.turn, previous);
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
      if (records_[slot.record].identity == &identity && Valid(connection, slot))
        return static_cast<Tier>(t);
  return kTiers;
}

}  // namespace engine::net
