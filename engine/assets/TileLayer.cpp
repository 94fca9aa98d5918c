/*
 * Finds a tile id by column and row, and registers the component.
 */
#include "engine/assets/TileLayer.h"

#include "engine/core/ComponentRegistry.h"

namespace engine::assets {

uint32_t TileLayer::GidAt(int32_t column, int32_t row) const {
  if (column < 0 || row < 0 || column >= Width || row >= Height) return 0;
  const size_t index = static_cast<size_t>(row) * static_cast<size_t>(Width) + column;
  // The fields are public and set separately, so Gids may be shorter than Width * Height.
  return index < Gids.size() ? Gids[index] : 0;
}

void TileLayer::Register(ComponentRegistry& registry) {
  registry.Register<TileLayer>("TileLayer").Visual();
}

}  // namespace engine::assets
