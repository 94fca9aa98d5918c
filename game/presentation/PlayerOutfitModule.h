#pragma once
#include <string>
#include <vector>

#include "game/presentation/CharacterLayer.h"

namespace game {

// The drawing order of an outfit layer while the character faces a direction.
struct RenderOrder {
  game::Direction Direction = game::Direction::Bottom;
  int32_t SortingOrder = 0;
};

// Frame numbers of the main sheet replacing an animation's table, per facing.
struct CustomAnimation {
  bool use = false;
  std::vector<int> TopSpritesheet;
  std::vector<int> LeftSpritesheet;
  std::vector<int> BottomSpritesheet;
  std::vector<int> RightSpritesheet;
};

// An outfit or equipment layer over the body: its own sheet, drawn only with the equipment type
// it works with, in an order that depends on the facing.
class PlayerOutfitModule final : public CharacterLayer {
 public:
  EquipmentSlot equipmentSlot = EquipmentSlot::None;  // None stands for the main hand
  EquipmentType worksWithEquipmentType = EquipmentType::Any;
  std::vector<RenderOrder> renderOrders;
  std::string mainSpritesheet;
  CustomAnimation customWalkAnimation;
  CustomAnimation customIdleAnimation;
  CustomAnimation customThrustAnimation;
  CustomAnimation customSlashAnimation;
  CustomAnimation customShootAnimation;
  float customThrustAnimationSpeed = 0.1f;  // seconds of the whole one-shot
  float customSlashAnimationSpeed = 0.1f;
  float customShootAnimationSpeed = 0.1f;

  bool ShouldAnimate() const override;
  void BecomeInvisible() override;

 protected:
  std::string SheetPath() const override { return mainSpritesheet; }
  void BuildFrames(AnimationFrames& frames) const override;
  float BaseDuration(LayerAnimation animation) const override;
  int SortingOrderFor(game::Direction facing) const override;
  float WalkVolume(float pitch) const override;
};

}  // namespace game
