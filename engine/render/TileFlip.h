#pragma once
#include <cstdint>

namespace engine::render {

// How SDL draws a tile whose gid carries the editor's flip flags: mirror first (horizontal or
// not), then turn clockwise by the angle about the tile's centre.
struct TileFlip {
  bool mirror = false;
  int angle = 0;  // 0, 90, 180 or 270 degrees
  constexpr bool operator==(const TileFlip&) const = default;
};

TileFlip TileFlipOf(uint32_t gid);

}  // namespace engine::render
