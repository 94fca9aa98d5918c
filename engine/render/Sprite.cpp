/*
 * Cuts a sheet into sprites that all share ownership of the one texture.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Texture.h"

namespace engine::render {

std::vector<Sprite> SliceGrid(const std::shared_ptr<Texture>& texture, int cellWidth,
                              int cellHeight, Vector2 pivot, float pixelsPerUnit) {
  std::vector<Sprite> cells;
  // Also keeps the divisions below from dividing by zero.
  if (!texture || cellWidth <= 0 || cellHeight <= 0) return cells;
  // Integer division drops partial cells: a sheet 100 pixels wide with 32 pixel cells has 3
  // columns, and the last 4 pixels go unused.
  const int columns = texture->width() / cellWidth;
  const int rows = texture->height() / cellHeight;
  cells.reserve(static_cast<size_t>(columns) * rows);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      cells.push_back(Sprite{texture,
                             {column * cellWidth, row * cellHeight, cellWidth, cellHeight},
                             pivot,
                             pixelsPerUnit});
  return cells;
}

}  // namespace engine::render
