#include "engine/physics/ChangeGrid.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {

// Far beyond any map; keeps the squares' numbers from overflowing.
constexpr float kLimit = 1e8f;

struct Cells {
  int64_t x0, y0, x1, y1;
  int64_t Count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
};

int64_t CellOf(float at) {
  if (!(at > -kLimit)) at = -kLimit;  // NaN too
  if (at > kLimit) at = kLimit;
  return static_cast<int64_t>(std::floor(at * (1 / ChangeGrid::kCell)));
}

Cells CellsOf(const b2AABB& box) {
  return {CellOf(box.lowerBound.x), CellOf(box.lowerBound.y), CellOf(box.upperBound.x),
          CellOf(box.upperBound.y)};
}

uint32_t Slot(int64_t x, int64_t y, uint32_t slots) {
  const uint64_t h = static_cast<uint64_t>(x) * 0x9e3779b97f4a7c15ull ^
                     static_cast<uint64_t>(y) * 0xc2b2ae3d27d4eb4full;
  return static_cast<uint32_t>(h >> 40) & (slots - 1);
}

}  // namespace

void ChangeGrid::Mark(const b2AABB& box) {
  const Cells cells = CellsOf(box);
  if (cells.Count() > kMaxCells) {
    everywhere_ = now_;
    return;
  }
  for (int64_t y = cells.y0; y <= cells.y1; ++y)
    for (int64_t x = cells.x0; x <= cells.x1; ++x) slots_[Slot(x, y, kSlots)] = now_;
}

bool ChangeGrid::ChangedSince(const b2AABB& box, uint64_t round) const {
  if (everywhere_ > round) return true;
  const Cells cells = CellsOf(box);
  if (cells.Count() > kMaxCells) return true;
  for (int64_t y = cells.y0; y <= cells.y1; ++y)
    for (int64_t x = cells.x0; x <= cells.x1; ++x)
      if (slots_[Slot(x, y, kSlots)] > round) return true;
  return false;
}

}  // namespace engine::physics
