#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {
class GameObject;
}

namespace engine::assets {
class TileLayer;
struct TiledTileset;
}  // namespace engine::assets

namespace engine::render {

class Texture;
class TextureCache;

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

// The sheets of a map's tilesets, their pictures from the cache; tilesets of single-image tiles
// (collections) and pictures that fail to load are left out, with a log line from the cache.
std::vector<TileSheet> SheetsFor(const std::vector<assets::TiledTileset>& tilesets,
                                 TextureCache& textures);

// Gives every tile layer under a loaded map's root (inactive ones too) a renderer on the sorting
// layer, ordered as the map draws its layers. Returns how many it added.
int AddTileLayerRenderers(GameObject& mapRoot, TextureCache& textures,
                          std::string_view sortingLayer = "Default");

}  // namespace engine::render
