#include "engine/physics/LayerIndex.h"

#include <box2d/b2_body.h>

#include <algorithm>

namespace engine::physics {
namespace {

// Where the fixture stands now, with the room it is filed with. Every shape the world makes has
// a single child.
b2AABB FiledBox(const b2Fixture& fixture) {
  b2AABB box;
  fixture.GetShape()->ComputeAABB(&box, fixture.GetBody()->GetTransform(), 0);
  const b2Vec2 room(LayerIndex::kRoom, LayerIndex::kRoom);
  return {box.lowerBound - room, box.upperBound + room};
}

// A layer of so few fixtures is cheaper walked as a list whatever the box.
constexpr size_t kShortList = 64;

}  // namespace

int32_t LayerIndex::Insert(b2Fixture& fixture, int layer) {
  const int32_t proxy = trees_[layer].CreateProxy(FiledBox(fixture), &fixture);
  const b2AABB& box = trees_[layer].GetFatAABB(proxy);
  changes_.Mark(box);
  Layer& list = layers_[layer];
  if (list.filed.empty()) list.bounds = box;
  list.bounds.Combine(box);
  if (list.slotOf.size() <= static_cast<size_t>(proxy)) list.slotOf.resize(proxy + 1);
  list.slotOf[proxy] = static_cast<int32_t>(list.filed.size());
  list.filed.push_back({box, &fixture, proxy});
  ++counts_[layer];
  occupied_ |= 1u << layer;
  return proxy;
}

void LayerIndex::Remove(int layer, int32_t proxy) {
  changes_.Mark(trees_[layer].GetFatAABB(proxy));
  trees_[layer].DestroyProxy(proxy);
  Layer& list = layers_[layer];
  const int32_t slot = list.slotOf[proxy];
  list.filed[slot] = list.filed.back();
  list.slotOf[list.filed[slot].proxy] = slot;
  list.filed.pop_back();
  list.boundsLoose = true;
  if (--counts_[layer] == 0) occupied_ &= ~(1u << layer);
}

void LayerIndex::Refile(int layer, int32_t proxy, const b2Fixture& fixture) {
  b2DynamicTree& tree = trees_[layer];
  changes_.Mark(tree.GetFatAABB(proxy));
  if (!tree.MoveProxy(proxy, FiledBox(fixture), b2Vec2_zero)) return;
  const b2AABB& box = tree.GetFatAABB(proxy);
  changes_.Mark(box);
  Layer& list = layers_[layer];
  list.filed[list.slotOf[proxy]].box = box;
  list.bounds.Combine(box);
  list.boundsLoose = true;  // it may have left the edge
}

bool LayerIndex::Covers(int layer, const b2AABB& box) {
  Layer& list = layers_[layer];
  if (list.filed.size() <= kShortList) return true;
  if (list.boundsLoose) {
    list.bounds = list.filed.front().box;
    for (const Filed& f : list.filed) list.bounds.Combine(f.box);
    list.boundsLoose = false;
  }
  // The tree walks at least the part of the layer under the box, with more nodes than leaves and
  // at several times a list entry's cost each: the list is walked whole once the box is over a
  // quarter of the layer.
  const b2AABB& all = list.bounds;
  const float w = std::min(all.upperBound.x, box.upperBound.x) -
                  std::max(all.lowerBound.x, box.lowerBound.x);
  const float h = std::min(all.upperBound.y, box.upperBound.y) -
                  std::max(all.lowerBound.y, box.lowerBound.y);
  if (!(w > 0 && h > 0)) return false;
  const b2Vec2 size = all.upperBound - all.lowerBound;
  return 4 * w * h >= size.x * size.y;
}

void LayerIndex::Gather(const b2AABB& box, int32_t mask, std::vector<b2Fixture*>& out) {
  struct Callback {
    const b2DynamicTree& tree;
    std::vector<b2Fixture*>& out;
    bool QueryCallback(int32_t proxy) {
      out.push_back(static_cast<b2Fixture*>(tree.GetUserData(proxy)));
      return true;
    }
  };
  for (uint32_t layers = Wanted(mask); layers != 0; layers &= layers - 1) {
    const int layer = std::countr_zero(layers);
    if (Covers(layer, box)) {
      // The tree's own test of a leaf (b2TestOverlap), so that both walks find the same, without
      // its branches: every entry is written and only those found are kept, as a crowd half under
      // the box defeats any guess.
      const std::vector<Filed>& filed = layers_[layer].filed;
      size_t kept = out.size();
      out.resize(kept + filed.size());
      for (const Filed& f : filed) {
        const bool apart = (box.lowerBound.x - f.box.upperBound.x > 0) |
                           (box.lowerBound.y - f.box.upperBound.y > 0) |
                           (f.box.lowerBound.x - box.upperBound.x > 0) |
                           (f.box.lowerBound.y - box.upperBound.y > 0);
        out[kept] = f.fixture;
        kept += apart ? 0 : 1;
      }
      out.resize(kept);
      continue;
    }
    Callback callback{trees_[layer], out};
    trees_[layer].Query(&callback, box);
  }
}

}  // namespace engine::physics
