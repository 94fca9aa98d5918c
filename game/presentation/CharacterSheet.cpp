/*
 * Turns a sheet layout into frame numbers and a texture into the square cells those numbers index.
 * Frames count from 0, left to right and row by row, so the lists and the cutting must agree on
 * the column count. CutCharacterSheet checks the lists against the sheet before it slices, so a
 * layer learns of a bad sheet on loading and not while drawing.
 */
#include "game/presentation/CharacterSheet.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/render/Texture.h"

namespace game {

namespace {
// First frame of the Top row and frames taken, in LayerAnimation order; facings follow row by row.
struct Row {
  // Animations with a row per facing take four rows of 13 frames, hence the steps of 52.
  int first;
  // Idle and walk share their rows: idle is column 0 and walk is columns 1 to 8.
  int column;
  int count;
};
constexpr Row kRows[kLayerAnimationCount] = {
    {0, 0, 7},     // cast
    {52, 0, 8},    // thrust
    {104, 0, 1},   // idle
    {104, 1, 8},   // walk
    {156, 0, 6},   // slash
    {208, 0, 11},  // shoot
    {260, 0, 6},   // death: one row for every facing
};
}  // namespace

AnimationFrames StandardFrames(bool isWeapon) {
  AnimationFrames frames;
  for (int a = 0; a < kLayerAnimationCount; ++a) {
    const auto animation = static_cast<LayerAnimation>(a);
    // The lists stay empty, and a layer draws nothing for an animation without frames.
    if (isWeapon && (animation == LayerAnimation::Cast || animation == LayerAnimation::Death))
      continue;
    for (int d = 0; d < 4; ++d) {
      // Walk facing Right (d = 3) starts its row at 104 + 39 = 143, and column 1 makes its frames
      // 144 to 151. Death adds no row offset, so its four lists are equal.
      const int rowStart =
          kRows[a].first +
          (animation == LayerAnimation::Death ? 0 : d * kPlayerSpritesheetColumnsSize);
      for (int i = 0; i < kRows[a].count; ++i)
        frames[a][d].push_back(rowStart + kRows[a].column + i);
    }
  }
  return frames;
}

FacingFrames RowsPerFacing(int columns, int count) {
  FacingFrames frames;
  for (int d = 0; d < 4; ++d)
    for (int i = 0; i < count; ++i) frames[d].push_back(d * columns + i);
  return frames;
}

bool CutCharacterSheet(const std::shared_ptr<engine::render::Texture>& texture,
                       const std::string& path, int columns, float pixelsPerUnit,
                       const std::vector<const FacingFrames*>& uses, CharacterSheet& sheet,
                       std::string& error) {
  // Cleared first, so a failed cut leaves no cells of an earlier sheet behind.
  sheet.cells.clear();
  if (!texture) {
    error = fmt::format("character sheet '{}' did not load", path);
    return false;
  }
  // The last test catches a width of 0, which divides evenly but would make the cell size 0 and
  // break the division below.
  if (columns <= 0 || texture->width() % columns != 0 || texture->width() < columns) {
    error = fmt::format("character sheet '{}' is {} pixels wide, not {} whole columns", path,
                        texture->width(), columns);
    return false;
  }
  const int cell = texture->width() / columns;
  // Rows are whole cells only: 832 x 1344 pixels in 13 columns gives cells of 64, 21 rows and 273
  // frames.
  const int cellCount = columns * (texture->height() / cell);
  // Starting at -1 lets lists without any frame pass on a sheet of any height.
  int highest = -1;
  int lowest = 0;
  for (const auto* facings : uses)
    for (const auto& frames : *facings)
      for (int frame : frames) {
        highest = std::max(highest, frame);
        lowest = std::min(lowest, frame);
      }
  if (lowest < 0) {
    error = fmt::format("character sheet '{}' is given frame {}", path, lowest);
    return false;
  }
  if (highest >= cellCount) {
    error = fmt::format("character sheet '{}' has {} frames of {} pixels, too few for frame {}",
                        path, cellCount, cell, highest);
    return false;
  }
  sheet.cells = engine::render::SliceGrid(texture, cell, cell, {0.5f, 0.5f}, pixelsPerUnit);
  return true;
}

}  // namespace game
