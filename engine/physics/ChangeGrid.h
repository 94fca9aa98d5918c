#pragma once

#include <box2d/b2_collision.h>

#include <array>
#include <cstdint>

namespace engine::physics {

// When something last changed in each square of the world, coarsely, so that a trigger can tell
// whether anything it could touch moved since it last looked. Squares share a slot of a fixed
// table: two that fall together only make a look that was not needed.
class ChangeGrid {
 public:
  static constexpr float kCell = 4.0f;  // world units on a side; a power of two
  // A box over more squares than this marks, or asks about, the whole world.
  static constexpr int64_t kMaxCells = 64;

  // Something in the box changed now.
  void Mark(const b2AABB& box);
  // Whether anything in the box changed after the look of `round`.
  bool ChangedSince(const b2AABB& box, uint64_t round) const;
  // Begins a round of looks: changes from now on come after it.
  uint64_t NewRound() { return now_++; }

 private:
  static constexpr uint32_t kSlots = 4096;

  std::array<uint64_t, kSlots> slots_{};
  uint64_t everywhere_ = 0;  // the round after which a change too large to place was marked
  uint64_t now_ = 1;
};

}  // namespace engine::physics
