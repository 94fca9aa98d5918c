/*
 * Supplies the outfit's own answers to the questions its base layer and the animation driver ask:
 * whether it takes part, which frames it uses, how long a one-shot lasts, its drawing order and
 * how loud its steps are. The driver leaves a layer that does not take part out of a one-shot's
 * timing, so a weapon not in hand cannot lengthen an attack.
 */
#include "game/presentation/PlayerOutfitModule.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/core/IMovementControl.h"
#include "game/presentation/PlayerAnimationDriver.h"
#include "game/presentation/SoundEffectVolume.h"

namespace game {

bool PlayerOutfitModule::ShouldAnimate() const {
  // These two types pass without looking at what is equipped.
  if (worksWithEquipmentType == EquipmentType::Any ||
      worksWithEquipmentType == EquipmentType::EmptyHands)
    return true;
  const auto* equipped = gameObject().GetComponentInParent<IEquippedTypes>();
  const auto slot = equipmentSlot == EquipmentSlot::None ? EquipmentSlot::MainHand : equipmentSlot;
  // The equipment is looked up through the parents because the layer sits on a child object of the
  // player. Where nothing reports equipment, the layer stays out.
  return equipped && equipped->EquippedType(slot) == worksWithEquipmentType;
}

void PlayerOutfitModule::BecomeInvisible() { alpha_ = 0; }

void PlayerOutfitModule::BuildFrames(AnimationFrames& frames) const {
  // The standard table is filled first and then overwritten per animation, so those without a
  // custom set keep their usual frames, as death and cast always do. A custom set in use replaces
  // all four facings, even with an empty list.
  frames = StandardFrames(false);
  const std::pair<LayerAnimation, const CustomAnimation*> customs[] = {
      {LayerAnimation::Walk, &customWalkAnimation},
      {LayerAnimation::Idle, &customIdleAnimation},
      {LayerAnimation::Thrust, &customThrustAnimation},
      {LayerAnimation::Slash, &customSlashAnimation},
      {LayerAnimation::Shoot, &customShootAnimation}};
  for (auto [animation, custom] : customs)
    if (custom->use)
      frames[static_cast<size_t>(animation)] = {custom->TopSpritesheet, custom->LeftSpritesheet,
                                                custom->BottomSpritesheet,
                                                custom->RightSpritesheet};
}

float PlayerOutfitModule::BaseDuration(LayerAnimation animation) const {
  switch (animation) {
    case LayerAnimation::Death:
      return PlayerAnimationDriver::kDeathDuration;
    case LayerAnimation::Cast:
      return PlayerAnimationDriver::kCastDuration;
    // Only the three weapon attacks have a length of their own per outfit; death and cast share
    // the driver's constants.
    case LayerAnimation::Thrust:
      return customThrustAnimationSpeed;
    case LayerAnimation::Slash:
      return customSlashAnimationSpeed;
    case LayerAnimation::Shoot:
      return customShootAnimationSpeed;
    default:
      return PlayerAnimationDriver::kAttackDuration;
  }
}

int PlayerOutfitModule::SortingOrderFor(game::Direction facing) const {
  // The first entry for a facing wins if there are several; without one the layer keeps its
  // initial order.
  for (const auto& order : renderOrders)
    if (order.Direction == facing) return order.SortingOrder;
  return initialSortingOrder_;
}

float PlayerOutfitModule::WalkVolume(float pitch) const {
  // Faster steps sound quieter: pitch 1 gives 0.8, 1.28 gives 0.625, and from 1.6 up it stays at
  // 0.5. A pitch of 0 or less takes 0.8 and avoids the division.
  const float scale = pitch > 0 ? std::clamp(0.8f / pitch, 0.5f, 0.8f) : 0.8f;
  return SoundEffectsPreference(gameObject().engine()) * scale;
}

}  // namespace game
