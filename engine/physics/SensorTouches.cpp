#include "engine/physics/SensorTouches.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "engine/physics/Collider2D.h"
#include "engine/physics/FixtureCollider.h"
#include "engine/physics/LayerIndex.h"
#include "engine/physics/ShapeOverlap.h"

namespace engine::physics {
namespace {

// As Box2D: two bodies that are not dynamic never touch (the world makes no joints).
bool OneMoves(const b2Body& a, const b2Body& b) {
  return a.GetType() == b2_dynamicBody || b.GetType() == b2_dynamicBody;
}

// How many candidates ahead of the one tested a look fetches what it will read of them.
constexpr size_t kAhead = 6;

}  // namespace

void SensorTouches::Add(b2Fixture& sensor) { sensors_.try_emplace(&sensor); }

void SensorTouches::Remove(b2Fixture& fixture, std::vector<Change>& changes) {
  if (auto own = sensors_.find(&fixture); own != sensors_.end()) {
    for (b2Fixture* other : own->second.touching) {
      changes.push_back({&fixture, other, false});
      Untouch(other, &fixture);
    }
    sensors_.erase(own);
  }
  if (auto by = touchedBy_.find(&fixture); by != touchedBy_.end()) {
    for (b2Fixture* sensor : by->second) {
      changes.push_back({sensor, &fixture, false});
      auto& touching = sensors_.at(sensor).touching;
      const auto at = std::lower_bound(touching.begin(), touching.end(), &fixture, std::less<>());
      if (at != touching.end() && *at == &fixture) touching.erase(at);
    }
    touchedBy_.erase(by);
  }
}

void SensorTouches::Update(LayerIndex& index, std::vector<Change>& changes) {
  const uint64_t round = index.changes().NewRound();
  for (auto& entry : sensors_) {
    b2Fixture* sensor = entry.first;  // named: lambdas cannot capture a structured binding
    Sensor& state = entry.second;
    b2Body& body = *sensor->GetBody();
    const b2Shape& shape = *sensor->GetShape();
    const b2Transform& at = body.GetTransform();
    b2AABB box;
    shape.ComputeAABB(&box, at, 0);
    // Whatever it could touch is filed in a box that meets its own, and its own body's moves
    // are noted over its own box: nothing changed there, nothing it touches did.
    if (state.lookedIn != 0 && !index.changes().ChangedSince(box, state.lookedIn)) continue;
    state.lookedIn = round;
    // Colliders of one piece are marked with this look: what the trigger still touches, what it
    // came to touch and what it left are told from the marks, and the finds need no sorting.
    // The pieces of a collider of several (a wall of a map) would share one mark: they are kept
    // apart and only they are sorted.
    const uint64_t touched = marks_ += 2, found = touched + 1;
    for (b2Fixture* other : state.touching) {
      const Collider2D& collider = *ColliderOf(other);
      if (collider.fixtures_.size() == 1) collider.touchMark_ = touched;
    }
    began_.clear();
    pieces_.clear();
    const Collider2D& own = *ColliderOf(sensor);
    const uint32_t mask = own.collidesWith_;
    if (body.IsEnabled() && mask != 0) {
      // A look over a crowd meets hundreds of fixtures, each read through its body, collider and
      // shape: they are gathered first and fetched a few ahead of the one being tested, which
      // waits on none of them.
      candidates_.clear();
      index.Gather(box, static_cast<int32_t>(mask), candidates_);
      const size_t count = candidates_.size();
      for (size_t i = 0; i < count; ++i) {
        if (i + 2 * kAhead < count) __builtin_prefetch(candidates_[i + 2 * kAhead]);
        if (i + kAhead < count) {
          const b2Fixture& ahead = *candidates_[i + kAhead];
          const Collider2D& collider = *ColliderOf(&ahead);
          __builtin_prefetch(ahead.GetBody());
          __builtin_prefetch(ahead.GetShape());
          __builtin_prefetch(&collider.fixtures_);
          __builtin_prefetch(&collider.touchMark_);
        }
        b2Fixture& other = *candidates_[i];
        b2Body& otherBody = *other.GetBody();
        if (!otherBody.IsEnabled() || &otherBody == &body ||
            (other.IsSensor() && std::less<>()(&other, sensor)))
          continue;
        const Collider2D& collider = *ColliderOf(&other);
        if (OneMoves(body, otherBody) && own.Meets(collider) &&
            ShapesOverlap(shape, at, *other.GetShape(), otherBody.GetTransform())) {
          if (collider.fixtures_.size() != 1) {
            pieces_.push_back(&other);
            continue;
          }
          if (collider.touchMark_ != touched) began_.push_back(&other);
          collider.touchMark_ = found;
        }
      }
    }
    kept_.clear();
    for (b2Fixture* other : state.touching) {
      const Collider2D& collider = *ColliderOf(other);
      if (collider.fixtures_.size() == 1 && collider.touchMark_ == found) kept_.push_back(other);
    }
    // Nothing changed: it touches the same colliders of one piece, and none of several.
    if (pieces_.empty() && began_.empty() && kept_.size() == state.touching.size()) continue;
    std::sort(began_.begin(), began_.end(), std::less<>());
    found_.clear();
    std::merge(kept_.begin(), kept_.end(), began_.begin(), began_.end(), std::back_inserter(found_),
               std::less<>());
    if (!pieces_.empty()) {
      std::sort(pieces_.begin(), pieces_.end(), std::less<>());
      kept_.swap(found_);
      found_.clear();
      std::merge(kept_.begin(), kept_.end(), pieces_.begin(), pieces_.end(),
                 std::back_inserter(found_), std::less<>());
    }
    Touched(*sensor, state.touching, changes);
  }
}

void SensorTouches::Untouch(const b2Fixture* other, const b2Fixture* sensor) {
  auto by = touchedBy_.find(other);
  std::vector<b2Fixture*>& sensors = by->second;
  if (const auto at = std::find(sensors.begin(), sensors.end(), sensor); at != sensors.end())
    sensors.erase(at);
  if (sensors.empty()) touchedBy_.erase(by);
}

// Merges the look's finds into the trigger's touches.
void SensorTouches::Touched(b2Fixture& sensor, std::vector<b2Fixture*>& touching,
                            std::vector<Change>& changes) {
  if (touching == found_) return;
  auto was = touching.begin();
  auto is = found_.begin();
  while (was != touching.end() || is != found_.end()) {
    if (is == found_.end() || (was != touching.end() && std::less<>()(*was, *is))) {
      changes.push_back({&sensor, *was, false});
      Untouch(*was, &sensor);
      ++was;
    } else if (was == touching.end() || std::less<>()(*is, *was)) {
      changes.push_back({&sensor, *is, true});
      touchedBy_[*is].push_back(&sensor);
      ++is;
    } else {
      ++was;
      ++is;
    }
  }
  touching.assign(found_.begin(), found_.end());
}

}  // namespace engine::physics
