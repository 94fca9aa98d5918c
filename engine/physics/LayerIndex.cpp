#include "engine/physics/LayerIndex.h"

#include <box2d/b2_body.h>

namespace engine::physics {
namespace {

// Every shape the world makes has a single child.
b2AABB BoxOf(const b2Fixture& fixture) {
  b2AABB box;
  fixture.GetShape()->ComputeAABB(&box, fixture.GetBody()->GetTransform(), 0);
  return box;
}

constexpr float kRoom = 0.4f;  // world units, beyond Box2D's own margin

}  // namespace

int32_t LayerIndex::Insert(b2Fixture& fixture, int layer) {
  const int32_t proxy = trees_[layer].CreateProxy(BoxOf(fixture), &fixture);
  ++counts_[layer];
  occupied_ |= 1u << layer;
  return proxy;
}

void LayerIndex::Remove(int layer, int32_t proxy) {
  trees_[layer].DestroyProxy(proxy);
  if (--counts_[layer] == 0) occupied_ &= ~(1u << layer);
}

void LayerIndex::Move(int layer, int32_t proxy, const b2Fixture& fixture, b2Vec2 displacement) {
  b2DynamicTree& tree = trees_[layer];
  const b2AABB box = BoxOf(fixture);
  if (tree.GetFatAABB(proxy).Contains(box)) return;
  // Re-filed with room to walk: a character crossing a map is re-filed every few steps instead
  // of nearly every one, for boxes a little larger to the queries that meet them.
  const b2Vec2 room(kRoom, kRoom);
  tree.MoveProxy(proxy, {box.lowerBound - room, box.upperBound + room}, displacement);
}

}  // namespace engine::physics
