#pragma once

#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_fixture.h>

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/physics/ChangeGrid.h"

namespace engine::physics {

// Where every fixture of the world lies, one tree per layer, for queries. Box2D's own tree holds
// every layer at once: a look for a few ground items, or for the walls under a step, walked every
// body of the crowd standing there and threw them away one by one. Here a query walks the trees
// of its mask's layers alone. Fixtures of disabled bodies stay listed and are passed over, as
// Box2D's queries pass them.
class LayerIndex {
 public:
  static constexpr int kLayers = 32;
  // A fixture is filed with this much room all round (world units): a body that has gone less
  // far than this since, without turning, still lies inside its boxes, and a character crossing a
  // map is re-filed every few steps instead of every one.
  static constexpr float kRoom = 0.4f;

  // The fixture's proxy, in `layer`'s tree, at where its body stands now.
  int32_t Insert(b2Fixture& fixture, int layer);
  void Remove(int layer, int32_t proxy);
  // Files the fixture anew where its body stands now (unless it has barely moved).
  void Refile(int layer, int32_t proxy, const b2Fixture& fixture);
  // The fixture changed within the box it is filed in: it moved less than its room, or what it
  // touches changed (its layer's rules, its body's type).
  void Touch(int layer, int32_t proxy) { changes_.Mark(trees_[layer].GetFatAABB(proxy)); }

  // Every insert, removal, refile and touch is noted here, for the triggers' looks: whatever
  // changed where a fixture is filed changed inside its box.
  const ChangeGrid& changes() const { return changes_; }
  ChangeGrid& changes() { return changes_; }

  // Calls visit(b2Fixture&) for each fixture on a layer of `mask` whose box meets `box`, until
  // it returns false.
  template <typename Visit>
  void Query(const b2AABB& box, int32_t mask, Visit&& visit) const {
    struct Callback {
      const b2DynamicTree& tree;
      Visit& visit;
      bool more = true;
      bool QueryCallback(int32_t proxy) {
        auto& fixture = *static_cast<b2Fixture*>(tree.GetUserData(proxy));
        if (!fixture.GetBody()->IsEnabled()) return true;
        return more = visit(fixture);
      }
    };
    for (uint32_t layers = Wanted(mask); layers != 0; layers &= layers - 1) {
      const b2DynamicTree& tree = trees_[std::countr_zero(layers)];
      Callback callback{tree, visit};
      tree.Query(&callback, box);
      if (!callback.more) return;
    }
  }

  // Adds to `out` every fixture on a layer of `mask` whose box meets `box`, disabled bodies'
  // too, in no set order: for a trigger's look, which reads much of each one and reads them
  // faster in a pass of its own over the list. A layer whose fixtures lie mostly inside the box
  // (a crowd under a monster's detection area) is read from its list instead of its tree, which
  // would visit every node of it.
  void Gather(const b2AABB& box, int32_t mask, std::vector<b2Fixture*>& out);

  // Casts the ray through the trees of `mask`'s layers; hit(b2Fixture&, const b2RayCastOutput&)
  // is called for each fixture met nearer than the nearest hit so far and returns the fraction
  // to clip the ray at (the hit's own to keep only nearer ones).
  template <typename Hit>
  void RayCast(const b2RayCastInput& ray, int32_t mask, Hit&& hit) const {
    struct Callback {
      const b2DynamicTree& tree;
      Hit& hit;
      float clip;  // the nearest hit so far: the trees after this one look only nearer
      float RayCastCallback(const b2RayCastInput& input, int32_t proxy) {
        auto& fixture = *static_cast<b2Fixture*>(tree.GetUserData(proxy));
        b2RayCastOutput output;
        if (!fixture.GetBody()->IsEnabled() || !fixture.RayCast(&output, input, 0))
          return input.maxFraction;
        const float value = hit(fixture, output);
        if (value >= 0 && value < clip) clip = value;
        return value;
      }
    };
    b2RayCastInput input = ray;
    for (uint32_t layers = Wanted(mask); layers != 0; layers &= layers - 1) {
      const b2DynamicTree& tree = trees_[std::countr_zero(layers)];
      Callback callback{tree, hit, input.maxFraction};
      tree.RayCast(&callback, input);
      if (callback.clip <= 0) return;
      input.maxFraction = callback.clip;
    }
  }

 private:
  uint32_t Wanted(int32_t mask) const { return occupied_ & static_cast<uint32_t>(mask); }
  // Whether the layer's list is the cheaper walk for a look over `box`.
  bool Covers(int layer, const b2AABB& box);

  // A layer's proxies in a list, each with the box it is filed in.
  struct Filed {
    b2AABB box;
    b2Fixture* fixture;
    int32_t proxy;
  };
  struct Layer {
    std::vector<Filed> filed;
    std::vector<int32_t> slotOf;  // by proxy: its place in `filed`
    b2AABB bounds{};              // around every box filed, and maybe more after a removal
    bool boundsLoose = false;     // a removal left `bounds` larger than it need be
  };

  std::array<b2DynamicTree, kLayers> trees_;
  std::array<Layer, kLayers> layers_;
  std::array<int32_t, kLayers> counts_{};
  uint32_t occupied_ = 0;  // bit per layer whose tree holds a proxy
  ChangeGrid changes_;
};

}  // namespace engine::physics
