/*
 * Answers the questions a body or weapon layer is asked: which main sheet to load, how many frames
 * an animation has, how long it lasts, how it sorts and how loud a step is. ExtraFor decides
 * whether idle, slash or thrust has a usable sheet of its own. Frame counts, durations, loading
 * and sheet lookup all go through it, so they cannot disagree about which sheet is in use.
 * LoadExtraSheets cuts by the entries of frames(), so the frame table has to be built before it
 * runs.
 */
#include "game/presentation/PlayerSkinModule.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TextureCache.h"
#include "game/core/PlayerStatsModule.h"
#include "game/presentation/PlayerAnimationDriver.h"

namespace game {

std::string PlayerSkinModule::SheetPath() const {
  // A layer with no PlayerStatsModule on or above it gets the female sheet, as does any gender
  // other than Male.
  const auto* stats = gameObject().GetComponentInParent<PlayerStatsModule>();
  const bool male = stats && stats->PlayerGender == Gender::Male;
  return male ? maleSpritesheet : femaleSpritesheet;
}

const PlayerSkinModule::ExtraSheet* PlayerSkinModule::ExtraFor(LayerAnimation animation) const {
  const ExtraSheet* extra = animation == LayerAnimation::Idle     ? &idleSpritesheet
                            : animation == LayerAnimation::Slash  ? &slashSpritesheet
                            : animation == LayerAnimation::Thrust ? &thrustSpritesheet
                                                                  : nullptr;
  // A sheet without a path, frames or columns counts as absent, and null sends callers back to the
  // standard layout.
  return extra && extra->used() ? extra : nullptr;
}

void PlayerSkinModule::BuildFrames(AnimationFrames& frames) const {
  frames = StandardFrames(isWeapon);
  for (auto animation : {LayerAnimation::Idle, LayerAnimation::Slash, LayerAnimation::Thrust})
    if (const auto* extra = ExtraFor(animation))
      frames[static_cast<size_t>(animation)] = RowsPerFacing(extra->columns, extra->frames);
}

float PlayerSkinModule::BaseDuration(LayerAnimation animation) const {
  switch (animation) {
    case LayerAnimation::Death:
      return PlayerAnimationDriver::kDeathDuration;
    case LayerAnimation::Slash:
    case LayerAnimation::Thrust:
      if (const auto* extra = ExtraFor(animation)) return extra->duration;
      return PlayerAnimationDriver::kAttackDuration;
    case LayerAnimation::Cast:
      return PlayerAnimationDriver::kCastDuration;
    default:
      return PlayerAnimationDriver::kAttackDuration;
  }
}

int PlayerSkinModule::SortingOrderFor(game::Direction facing) const {
  return isWeapon && facing == game::Direction::Top ? 5 : initialSortingOrder_;
}

float PlayerSkinModule::WalkVolume(float pitch) const {
  // Pitch 1.25 gives 0.64; pitch 2 gives 0.4, raised to 0.5; pitch 0.5 gives 1.6, capped at 0.8. A
  // pitch of zero or below skips the division.
  return pitch > 0 ? std::clamp(0.8f / pitch, 0.5f, 0.8f) : 0.8f;
}

bool PlayerSkinModule::LoadExtraSheets(std::string& error) {
  auto& textures = gameObject().engine().FindSubsystem<engine::render::RenderWorld>()->textures();
  const std::pair<LayerAnimation, CharacterSheet*> sheets[] = {
      {LayerAnimation::Idle, &idleSheet_},
      {LayerAnimation::Slash, &slashSheet_},
      {LayerAnimation::Thrust, &thrustSheet_}};
  for (auto [animation, sheet] : sheets) {
    const auto* extra = ExtraFor(animation);
    if (!extra) continue;
    // The first sheet that cannot be cut ends the load with its error; sheets cut before it stay
    // filled.
    if (!CutCharacterSheet(textures.Load(extra->spritesheet), extra->spritesheet, extra->columns,
                           pixelsPerUnit, {&frames()[static_cast<size_t>(animation)]}, *sheet,
                           error))
      return false;
  }
  return true;
}

const CharacterSheet& PlayerSkinModule::SheetOf(LayerAnimation animation) const {
  // The same test as in loading, so a sheet that was skipped there is not handed out here.
  if (!ExtraFor(animation)) return sheet_;
  return animation == LayerAnimation::Idle    ? idleSheet_
         : animation == LayerAnimation::Slash ? slashSheet_
                                              : thrustSheet_;
}

}  // namespace game
