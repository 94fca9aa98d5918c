#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/core/Identifiers.h"

namespace engine::render {
class Texture;
}

namespace game {

// The animations every character layer cuts from its sheet.
enum class LayerAnimation : int32_t {
  Cast = 0,
  Thrust = 1,
  Idle = 2,
  Walk = 3,
  Slash = 4,
  Shoot = 5,
  Death = 6
};
inline constexpr int kLayerAnimationCount = 7;

// Sheet frame numbers of one animation, per facing (Top, Left, Bottom, Right).
using FacingFrames = std::array<std::vector<int>, 4>;
// Sheet frame numbers of all seven animations.
using AnimationFrames = std::array<FacingFrames, kLayerAnimationCount>;

inline constexpr int kPlayerSpritesheetColumnsSize = 13;

// The shared layout: rows per facing, numbered row by row. A weapon layer has no cast and no
// death frames.
AnimationFrames StandardFrames(bool isWeapon);
// `count` frames per facing, facing d starting at d x columns (the extra sheets of a body layer).
FacingFrames RowsPerFacing(int columns, int count);

// A sheet cut into square cells, `columns` to a row.
struct CharacterSheet {
  std::vector<engine::render::Sprite> cells;
  const engine::render::Sprite* Cell(int frame) const {
    return frame >= 0 && frame < static_cast<int>(cells.size()) ? &cells[frame] : nullptr;
  }
};

// Cuts the sheet and checks that every frame the lists name lies on it. False with the reason,
// naming the file, when the texture is missing, the width does not split into `columns` cells or
// a frame lies outside the sheet.
bool CutCharacterSheet(const std::shared_ptr<engine::render::Texture>& texture,
                       const std::string& path, int columns, float pixelsPerUnit,
                       const std::vector<const FacingFrames*>& uses, CharacterSheet& sheet,
                       std::string& error);

}  // namespace game
