#pragma once
#include <string>

#include "game/presentation/CharacterLayer.h"

namespace game {

// A body layer: one sheet per gender, chosen when the layer starts, with optional sheets of
// their own for idle, slash and thrust.
class PlayerSkinModule final : public CharacterLayer {
 public:
  // Facing d starts at d x columns; `frames` per facing. Unused without a sheet or frames.
  struct ExtraSheet {
    std::string spritesheet;
    int32_t columns = kPlayerSpritesheetColumnsSize;
    int32_t frames = 0;
    float duration = 0.1f;  // a whole slash or thrust
    bool used() const { return !spritesheet.empty() && frames > 0 && columns > 0; }
    static ExtraSheet Of(int32_t frames) {
      ExtraSheet sheet;
      sheet.frames = frames;
      return sheet;
    }
  };

  std::string maleSpritesheet;
  std::string femaleSpritesheet;
  ExtraSheet idleSpritesheet = ExtraSheet::Of(1);
  ExtraSheet slashSpritesheet = ExtraSheet::Of(6);
  ExtraSheet thrustSpritesheet = ExtraSheet::Of(8);
  bool isWeapon = false;  // no cast and no death frames; drawn behind when facing away

 protected:
  std::string SheetPath() const override;
  void BuildFrames(AnimationFrames& frames) const override;
  float BaseDuration(LayerAnimation animation) const override;
  int SortingOrderFor(game::Direction facing) const override;
  float WalkVolume(float pitch) const override;
  bool LoadExtraSheets(std::string& error) override;
  const CharacterSheet& SheetOf(LayerAnimation animation) const override;

 private:
  const ExtraSheet* ExtraFor(LayerAnimation animation) const;

  CharacterSheet idleSheet_;
  CharacterSheet slashSheet_;
  CharacterSheet thrustSheet_;
};

}  // namespace game
