#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine::assets {
class TileLayer;
}

namespace engine::render {

class Texture;

// The picture of a tileset: a grid of tiles on one texture, the editor's way.
struct TileSheet {
  uint32_t firstGid = 1;
  std::shared_ptr<Texture> texture;
  int tileWidth = 0;  // pixels
  int tileHeight = 0;
  int columns = 0;
  int tileCount = 0;
  int margin = 0;
  int spacing = 0;
};

// Draws the TileLayer on its object from the sheets of its tilesets; only the tiles in view are
// drawn. Tiles keep the flips and turns their gids carry; a gid of no sheet draws nothing. The
// layer is switched off with the component or its object.
class TileLayerRenderer final : public Renderer {
 public:
  std::vector<TileSheet> Sheets;  // by firstGid, ascending
  engine::Color Color{1, 1, 1, 1};

  void Draw(const CameraView& view) override;

 protected:
  void Awake() override;

 private:
  const TileSheet* SheetOf(uint32_t id) const;

  assets::TileLayer* layer_ = nullptr;
};

}  // namespace engine::render
