#include "engine/render/TileFlip.h"

#include <array>

#include "engine/assets/TiledMap.h"

namespace engine::render {

namespace {

// 2x2 integer matrices on (x right, y down) about the tile's centre.
using Matrix = std::array<int, 4>;  // a b / c d

constexpr Matrix Multiply(const Matrix& m, const Matrix& n) {
  return {m[0] * n[0] + m[1] * n[2], m[0] * n[1] + m[1] * n[3], m[2] * n[0] + m[3] * n[2],
          m[2] * n[1] + m[3] * n[3]};
}

constexpr Matrix kIdentity{1, 0, 0, 1};
constexpr Matrix kDiagonal{0, 1, 1, 0};  // x and y swapped
constexpr Matrix kHorizontal{-1, 0, 0, 1};
constexpr Matrix kVertical{1, 0, 0, -1};
constexpr Matrix kQuarterTurn{0, -1, 1, 0};  // clockwise on a y-down screen

// The editor applies the diagonal flip first, then the horizontal, then the vertical; SDL can
// only mirror horizontally, then turn. Each of the eight results is one of SDL's eight.
constexpr std::array<TileFlip, 8> BuildTable() {
  std::array<TileFlip, 8> table{};
  for (int flags = 0; flags < 8; ++flags) {
    Matrix m = kIdentity;
    if (flags & 4) m = Multiply(kDiagonal, m);
    if (flags & 1) m = Multiply(kHorizontal, m);
    if (flags & 2) m = Multiply(kVertical, m);
    for (int mirror = 0; mirror < 2; ++mirror) {
      Matrix candidate = mirror ? kHorizontal : kIdentity;
      for (int quarter = 0; quarter < 4; ++quarter) {
        if (candidate == m) table[flags] = TileFlip{mirror == 1, quarter * 90};
        candidate = Multiply(kQuarterTurn, candidate);
      }
    }
  }
  return table;
}

constexpr std::array<TileFlip, 8> kTable = BuildTable();

}  // namespace

TileFlip TileFlipOf(uint32_t gid) {
  const int flags = ((gid & assets::kTiledFlipHorizontal) ? 1 : 0) |
                    ((gid & assets::kTiledFlipVertical) ? 2 : 0) |
                    ((gid & assets::kTiledFlipDiagonal) ? 4 : 0);
  return kTable[flags];
}

}  // namespace engine::render
