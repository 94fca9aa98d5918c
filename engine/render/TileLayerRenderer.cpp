/*
 * Draws a map layer as textured tiles and gives the layers of a loaded map their renderers.
 * AddTileLayerRenderers walks the layers under a root, and SheetsFor turns each layer's tilesets
 * into sheets sorted by first gid. Draw then goes cell by cell: it strips the flip bits from the
 * gid, has SheetOf find the sheet, cuts the source rectangle out of it and copies that through the
 * camera view. One cell is one world unit, and world y grows upward while map rows count downward.
 */
#include "engine/render/TileLayerRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/TileLayer.h"
#include "engine/assets/TiledMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/CameraView.h"
#include "engine/render/ColorBytes.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TileFlip.h"

namespace engine::render {

void TileLayerRenderer::Awake() {
  layer_ = GetComponent<assets::TileLayer>();
  if (!layer_)
    Log::Warning("TileLayerRenderer on '{}' has no TileLayer to draw", gameObject().name());
}

// Picks the last sheet whose firstGid is not above the id, which relies on Sheets being sorted:
// with sheets starting at 1 and 101, id 100 gives the first and id 150 the second. It checks no
// upper end, so Draw compares with tileCount itself. The pointer leads into Sheets and must not
// outlive a change to that vector.
const TileSheet* TileLayerRenderer::SheetOf(uint32_t id) const {
  const TileSheet* found = nullptr;
  for (const TileSheet& sheet : Sheets) {
    if (sheet.firstGid > id) break;
    found = &sheet;
  }
  return found;
}

void TileLayerRenderer::Draw(const CameraView& view) {
  if (!layer_) layer_ = GetComponent<assets::TileLayer>();  // added after this renderer
  if (!layer_ || layer_->Width <= 0 || layer_->Height <= 0) return;
  // The layer's opacity multiplies into the alpha: a colour alpha of 0.5 on a layer at 0.5 gives
  // 0.25. When the alpha byte comes out as zero, the whole layer is skipped.
  const ColorBytes tint = ToBytes({Color.r, Color.g, Color.b, Color.a * layer_->Opacity});
  if (tint.a == 0) return;
  const Vector2 origin = transform().position();  // lower-left corner of the bottom row
  const int height = layer_->Height;
  // Tiles whose cell is in view, one cell of slack for tiles taller or wider than a cell.
  const int firstColumn = std::max(0, static_cast<int>(std::floor(view.bounds.x - origin.x)) - 1);
  const int lastColumn =
      std::min(layer_->Width - 1,
               static_cast<int>(std::floor(view.bounds.x + view.bounds.width - origin.x)));
  const int bottomUp0 = std::max(0, static_cast<int>(std::floor(view.bounds.y - origin.y)));
  const int bottomUp1 = std::min(
      height - 1, static_cast<int>(std::floor(view.bounds.y + view.bounds.height - origin.y)) + 1);
  if (firstColumn > lastColumn || bottomUp0 > bottomUp1) return;
  const float cellWidth = layer_->TileWidth > 0 ? static_cast<float>(layer_->TileWidth) : 1;
  const float cellHeight = layer_->TileHeight > 0 ? static_cast<float>(layer_->TileHeight) : 1;

  SDL_Texture* tinted = nullptr;
  // Rows count from the top of the map, bottomUp from its lowest row: in a map 10 rows high,
  // bottomUp 0 is row 9, and row 0 gets y = origin.y + 9.
  for (int row = height - 1 - bottomUp1; row <= height - 1 - bottomUp0; ++row) {
    const float y = origin.y + static_cast<float>(height - 1 - row);
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const uint32_t gid = layer_->GidAt(column, row);
      // The flip bits have to go before the lookup, or they would count as part of the id; the
      // full gid is kept for TileFlipOf.
      const uint32_t id = gid & assets::kTiledGidMask;
      if (id == 0) continue;
      const TileSheet* sheet = SheetOf(id);
      if (!sheet || !sheet->texture || sheet->columns <= 0) continue;
      const int local = static_cast<int>(id - sheet->firstGid);
      if (sheet->tileCount > 0 && local >= sheet->tileCount) continue;
      // With 8 columns of 16 pixel tiles, margin 1 and spacing 2, local tile 10 sits in column 2
      // of row 1, so its rectangle starts at x = 1 + 2 * 18 = 37 and y = 1 + 1 * 18 = 19.
      const SDL_Rect src{
          sheet->margin + (local % sheet->columns) * (sheet->tileWidth + sheet->spacing),
          sheet->margin + (local / sheet->columns) * (sheet->tileHeight + sheet->spacing),
          sheet->tileWidth, sheet->tileHeight};
      // A tile stands on its cell's lower-left corner, however large it is.
      const float x = origin.x + static_cast<float>(column);
      const float w = static_cast<float>(sheet->tileWidth) / cellWidth;
      const float h = static_cast<float>(sheet->tileHeight) / cellHeight;
      // Edges rounded to whole pixels: neighbours share them, so no seams show.
      const Vector2 topLeft = view.ToPixel({x, y + h});
      const Vector2 bottomRight = view.ToPixel({x + w, y});
      const int left = static_cast<int>(std::lround(topLeft.x));
      const int top = static_cast<int>(std::lround(topLeft.y));
      // The size is the distance between rounded edges, not a rounded size: edges at 10.4 and 26.6
      // become 10 and 27, so the tile is 17 pixels wide and its right neighbour starts at 27.
      const SDL_Rect dst{left, top, static_cast<int>(std::lround(bottomRight.x)) - left,
                         static_cast<int>(std::lround(bottomRight.y)) - top};
      if (dst.w <= 0 || dst.h <= 0) continue;
      SDL_Texture* texture = sheet->texture->sdl();
      // The tint is state of the texture itself, so it is set again only when the sheet changes.
      // Because tinted starts as null in each Draw, a tint left on a shared texture by an earlier
      // draw is replaced.
      if (texture != tinted) {
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        tinted = texture;
      }
      const TileFlip flip = TileFlipOf(gid);
      if (!flip.mirror && flip.angle == 0)
        SDL_RenderCopy(view.renderer, texture, &src, &dst);
      else
        SDL_RenderCopyEx(view.renderer, texture, &src, &dst, flip.angle, nullptr,
                         flip.mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
  }
}

std::vector<TileSheet> SheetsFor(const std::vector<assets::TiledTileset>& tilesets,
                                 TextureCache& textures) {
  std::vector<TileSheet> sheets;
  for (const assets::TiledTileset& t : tilesets) {
    if (t.image.empty() || t.columns <= 0) continue;
    auto texture = textures.Load(t.image);
    if (!texture) continue;
    sheets.push_back({.firstGid = t.firstGid,
                      .texture = std::move(texture),
                      .tileWidth = t.tileWidth,
                      .tileHeight = t.tileHeight,
                      .columns = t.columns,
                      .tileCount = t.tileCount,
                      .margin = t.margin,
                      .spacing = t.spacing});
  }
  // SheetOf stops at the first sheet above the id, so the order must hold however the tilesets
  // were listed.
  std::sort(sheets.begin(), sheets.end(),
            [](const TileSheet& a, const TileSheet& b) { return a.firstGid < b.firstGid; });
  return sheets;
}

int AddTileLayerRenderers(GameObject& mapRoot, TextureCache& textures,
                          std::string_view sortingLayer) {
  int added = 0;
  for (assets::TileLayer* layer : mapRoot.GetComponentsInChildren<assets::TileLayer>(true)) {
    // A layer that already has a renderer keeps it unchanged and is not counted. For the others,
    // added is both the count and the order: the first gets 0, the next 1.
    if (layer->GetComponent<TileLayerRenderer>()) continue;
    auto& renderer = layer->gameObject().AddComponent<TileLayerRenderer>();
    renderer.Sheets = SheetsFor(layer->Tilesets, textures);
    renderer.SortingLayer = std::string(sortingLayer);
    renderer.SortingOrder = added++;
  }
  return added;
}

}  // namespace engine::render
