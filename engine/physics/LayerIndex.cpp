#include "engine/physics/LayerIndex.h"

#include <box2d/b2_body.h>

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

}  // namespace

int32_t LayerIndex::Insert(b2Fixture& fixture, int layer) {
  const int32_t proxy = trees_[layer].CreateProxy(FiledBox(fixture), &fixture);
  changes_.Mark(trees_[layer].GetFatAABB(proxy));
  ++counts_[layer];
  occupied_ |= 1u << layer;
  return proxy;
}

void LayerIndex::Remove(int layer, int32_t proxy) {
  changes_.Mark(trees_[layer].GetFatAABB(proxy));
  trees_[layer].DestroyProxy(proxy);
  if (--counts_[layer] == 0) occupied_ &= ~(1u << layer);
}

void LayerIndex::Refile(int layer, int32_t proxy, const b2Fixture& fixture) {
  b2DynamicTree& tree = trees_[layer];
  changes_.Mark(tree.GetFatAABB(proxy));
  if (tree.MoveProxy(proxy, FiledBox(fixture), b2Vec2_zero)) changes_.Mark(tree.GetFatAABB(proxy));
}

}  // namespace engine::physics
