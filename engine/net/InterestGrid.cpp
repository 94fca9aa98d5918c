/*
 * Answers who sees whom by place, from two hash grids of range-sized cells, one of listed objects
 * and one of viewers. Each listed identity has an entry in a dense array and, when placed, an item
 * in a cell; the three refer to each other by index, so a move or removal has to mend those links
 * together. Objects are kept current step by step through Add, Remove and Refresh, while viewers
 * are rebuilt whole at the first viewer query after being marked stale. Queries append to the
 * caller's lists without clearing them.
 */
#include "engine/net/InterestGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"

namespace engine::net {
namespace {

int32_t CellCoordinate(float at, float range) {
  // Far places share the border cells rather than overflow: the distance check still decides.
  constexpr double kLimit = 1 << 30;
  // Floor, not truncation, keeps cells equally wide on both sides of zero: with range 30, 29 falls
  // in cell 0 and -1 in cell -1. The limit also leaves room in int32_t for the queries' step of
  // one to a neighbour.
  return static_cast<int32_t>(std::clamp(std::floor(double{at} / range), -kLimit, kLimit));
}

}  // namespace

size_t InterestGrid::CellHash::operator()(const CellKey& k) const {
  // The casts to unsigned keep a negative y from spreading its sign bits over x in the upper half.
  uint64_t h = (uint64_t{static_cast<uint32_t>(k.x)} << 32) | static_cast<uint32_t>(k.y);
  h ^= uint64_t{static_cast<uint32_t>(k.map)} * 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return static_cast<size_t>(h ^ (h >> 32));
}

InterestGrid::InterestGrid(const Connections& connections) : connections_(connections) {}
InterestGrid::~InterestGrid() {
  // Writes through the stored pointers, so a listed identity must be removed before it is
  // destroyed.
  for (Entry& e : entries_) e.identity->interestIndex_ = -1;
}

void InterestGrid::SetRange(float range) {
  // The floor on the range keeps CellCoordinate from dividing by zero.
  range = std::isfinite(range) ? std::max(range, 0.001f) : 0.001f;
  if (range == range_) return;
  range_ = range;
  // Unplace finds items by their stored cell and slot, so it still works after range_ has changed.
  for (uint32_t i = 0; i < entries_.size(); ++i) Unplace(i);
  for (uint32_t i = 0; i < entries_.size(); ++i) Put(i);
  viewersStale_ = true;
}

bool InterestGrid::Eligible(const NetworkConnection& c) {
  return c.isReady && c.isAuthenticated && !c.closed_;
}

InterestGrid::Place InterestGrid::PlaceOf(const NetworkIdentity& identity,
                                          const std::string& scene) {
  Place place;
  if (scene.empty()) return place;
  const Vector3 at = identity.gameObject().transform().position();
  if (!std::isfinite(at.x) || !std::isfinite(at.y)) return place;
  // The size is read before the insertion, so a new map gets the next free number; maps are never
  // taken out, so numbers stay unique.
  auto [map, added] = maps_.try_emplace(scene, static_cast<int32_t>(maps_.size()));
  place.placed = true;
  place.map = map->second;
  place.x = at.x;
  place.y = at.y;
  return place;
}

InterestGrid::CellKey InterestGrid::CellOf(const Place& place) const {
  return {place.map, CellCoordinate(place.x, range_), CellCoordinate(place.y, range_)};
}

bool InterestGrid::InRange(const Place& a, float x, float y) const {
  const double dx = double{a.x} - x, dy = double{a.y} - y;
  return dx * dx + dy * dy <= double{range_} * range_;
}

void InterestGrid::Put(uint32_t index) {
  Entry& e = entries_[index];
  if (!e.place.placed) return;
  e.cell = CellOf(e.place);
  auto& cell = objectCells_[e.cell];
  e.slot = static_cast<uint32_t>(cell.size());
  cell.push_back({e.place.x, e.place.y, e.identity, index, e.serverOnly});
}

void InterestGrid::Unplace(uint32_t index) {
  Entry& e = entries_[index];
  if (!e.place.placed) return;
  auto it = objectCells_.find(e.cell);
  if (it == objectCells_.end()) return;
  auto& cell = it->second;
  // The last item fills the gap, and its entry learns the new slot. With items A, B, C, unplacing
  // A leaves C, B, and C's slot goes from 2 to 0.
  const Item last = cell.back();
  cell[e.slot] = last;
  entries_[last.index].slot = e.slot;
  cell.pop_back();
  if (cell.empty()) objectCells_.erase(it);
}

void InterestGrid::Add(NetworkIdentity& identity) {
  if (identity.interestIndex_ >= 0) return;
  const auto index = static_cast<uint32_t>(entries_.size());
  const GameObject& object = identity.gameObject();
  entries_.push_back({&identity,
                      &object,
                      object.transform().version(),
                      object.scene(),
                      PlaceOf(identity, object.scene()),
                      {},
                      0,
                      false,
                      identity.serverOnly});
  identity.interestIndex_ = static_cast<int32_t>(index);
  Put(index);
  if (identity.forceShown) SetForceShown(&identity, true);
}

void InterestGrid::Remove(NetworkIdentity& identity) {
  if (identity.interestIndex_ < 0) return;
  const auto index = static_cast<uint32_t>(identity.interestIndex_);
  ++removals_;
  Unplace(index);
  // Needs interestIndex_ to find the entry, so it comes before the index is reset.
  if (entries_[index].forceShown) SetForceShown(&identity, false);
  identity.interestIndex_ = -1;
  const auto last = static_cast<uint32_t>(entries_.size() - 1);
  if (index != last) {
    entries_[index] = std::move(entries_[last]);
    Entry& moved = entries_[index];
    moved.identity->interestIndex_ = static_cast<int32_t>(index);
    // The last entry has taken over this index, so its item in the cell must name the new one.
    if (moved.place.placed) objectCells_[moved.cell][moved.slot].index = index;
  }
  entries_.pop_back();
}

void InterestGrid::SetForceShown(NetworkIdentity* identity, bool shown) {
  entries_[static_cast<uint32_t>(identity->interestIndex_)].forceShown = shown;
  if (shown)
    forceShown_.push_back(identity);
  else
    std::erase(forceShown_, identity);
}

void InterestGrid::Update(uint32_t index) {
  Entry& e = entries_[index];
  e.version = e.object->transform().version();
  if (e.scene != e.object->scene()) e.scene = e.object->scene();
  const Place place = PlaceOf(*e.identity, e.scene);
  // Within the same cell the slot stays valid and the item is overwritten where it is.
  if (place.placed && e.place.placed && place.map == e.place.map && CellOf(place) == e.cell) {
    e.place = place;
    objectCells_[e.cell][e.slot] = {place.x, place.y, e.identity, index, e.serverOnly};
    return;
  }
  // Unplace looks at the old place to know whether there is an item to take out, so the new place
  // is stored only afterwards.
  Unplace(index);
  entries_[index].place = place;
  Put(index);
}

void InterestGrid::Refresh() {
  // A moved object is looked at whole; the map of one that stays put, an eighth each frame: maps
  // change seldom, and comparing names is most of the cost of a still world.
  constexpr uint32_t kSceneShare = 8;
  sceneTurn_ = (sceneTurn_ + 1) % kSceneShare;
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.version != e.object->transform().version() ||
        (i % kSceneShare == sceneTurn_ && e.scene != e.object->scene()))
      Update(i);
    // Called only on a difference: a repeated true would list the identity twice in forceShown_.
    if (e.identity->forceShown != entries_[i].forceShown)
      SetForceShown(e.identity, e.identity->forceShown);
    if (Entry& f = entries_[i]; f.identity->serverOnly != f.serverOnly) {
      f.serverOnly = f.identity->serverOnly;
      if (f.place.placed) objectCells_[f.cell][f.slot].serverOnly = f.serverOnly;
    }
  }
}

void InterestGrid::RebuildViewers() {
  viewersStale_ = false;
  viewers_.clear();
  // Emptying the lists but keeping the cells reuses their memory for players who stay nearby;
  // cells still empty at the end are erased.
  for (auto& [key, cell] : viewerCells_) cell.clear();
  for (auto& [id, c] : connections_) {
    if (!Eligible(*c)) continue;
    viewers_.push_back(c.get());
    if (!c->identity_) continue;
    const NetworkIdentity& player = *c->identity_;
    const Place place = PlaceOf(player, player.gameObject().scene());
    if (place.placed) viewerCells_[CellOf(place)].push_back({c.get(), place.x, place.y});
  }
  std::erase_if(viewerCells_, [](const auto& cell) { return cell.second.empty(); });
}

void InterestGrid::ObjectsAround(const NetworkConnection& connection,
                                 std::vector<NetworkIdentity*>& out,
                                 std::vector<uint32_t>& listed) {
  const NetworkIdentity* player = connection.identity_;
  if (!player) return;
  const Place at = PlaceOf(*player, player->gameObject().scene());
  if (!at.placed) return;
  const CellKey centre = CellOf(at);
  // InRange's sums, with what they share taken out of the crowd's loop.
  const double ax = at.x, ay = at.y, reach = double{range_} * range_;
  // Cells are as wide as the range, so one step each way is enough. With range 30, a player at x
  // 29 is in cell 0: an object at 59 is in cell 1 and just in range, one at 60 is in cell 2 and
  // already 31 away.
  for (int32_t dx = -1; dx <= 1; ++dx)
    for (int32_t dy = -1; dy <= 1; ++dy) {
      auto cell = objectCells_.find({centre.map, centre.x + dx, centre.y + dy});
      if (cell == objectCells_.end()) continue;
      for (const Item& item : cell->second) {
        const double ix = ax - item.x, iy = ay - item.y;
        if (!item.serverOnly && ix * ix + iy * iy <= reach) {
          out.push_back(item.identity);
          listed.push_back(item.index);
        }
      }
    }
}

bool InterestGrid::SameObjects(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  // Neither lists an object twice: of the same length, b holds a's objects when each is in a.
  if (a.size() != b.size()) return false;
  if (marks_.size() < entries_.size()) marks_.resize(entries_.size(), 0);
  // A new pass number outdates all earlier marks without clearing them. When the counter wraps to
  // 0 the marks are wiped, or old ones could match again.
  if (++markPass_ == 0) {
    std::fill(marks_.begin(), marks_.end(), 0);
    markPass_ = 1;
  }
  for (uint32_t i : a) {
    if (i >= marks_.size()) return false;
    marks_[i] = markPass_;
  }
  for (uint32_t i : b)
    if (i >= marks_.size() || marks_[i] != markPass_) return false;
  return true;
}

void InterestGrid::ViewersAround(const NetworkIdentity& identity,
                                 std::vector<NetworkConnection*>& out) {
  if (viewersStale_) RebuildViewers();
  // A listed object is taken where the last refresh or its addition put it, an unlisted one where
  // it is now.
  const Place at = identity.interestIndex_ >= 0
                       ? entries_[static_cast<uint32_t>(identity.interestIndex_)].place
                       : PlaceOf(identity, identity.gameObject().scene());
  if (!at.placed) return;
  const CellKey centre = CellOf(at);
  for (int32_t dx = -1; dx <= 1; ++dx)
    for (int32_t dy = -1; dy <= 1; ++dy) {
      auto cell = viewerCells_.find({centre.map, centre.x + dx, centre.y + dy});
      if (cell == viewerCells_.end()) continue;
      for (const Viewer& v : cell->second)
        if (InRange(at, v.x, v.y)) out.push_back(v.connection);
    }
}

void InterestGrid::AllViewers(std::vector<NetworkConnection*>& out) {
  if (viewersStale_) RebuildViewers();
  out.insert(out.end(), viewers_.begin(), viewers_.end());
}

}  // namespace engine::net
