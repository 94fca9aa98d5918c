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
  trees_[layer].MoveProxy(proxy, BoxOf(fixture), displacement);
}

}  // namespace engine::physics
