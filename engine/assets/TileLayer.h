#pragma once
#include <cstdint>
#include <vector>

#include "engine/assets/TiledMap.h"
#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace engine::assets {

// The tiles of one map layer, kept for drawing. Tile (column, row), counted from the top-left as
// in the editor, covers the unit square whose lower-left corner is at local
// (column, Height - 1 - row) of this object.
class TileLayer final : public Component {
 public:
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t TileWidth = 0;  // pixels of one tile in the tilesets
  int32_t TileHeight = 0;
  std::vector<uint32_t> Gids;  // row by row from the top, flip flags included
  std::vector<TiledTileset> Tilesets;
  float Opacity = 1;

  // 0 outside the layer.
  uint32_t GidAt(int32_t column, int32_t row) const;

  // As "TileLayer", visual: dedicated servers leave it out.
  static void Register(ComponentRegistry& registry);
};

}  // namespace engine::assets
