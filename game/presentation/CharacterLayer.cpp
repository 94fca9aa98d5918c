/*
 * Draws one layer of a character by following a shared animation driver found on a parent. Start
 * joins the driver and Reload builds the frame lists and cuts the sheet; after that LateUpdate
 * picks a frame and hands it to Show, or calls Hide when there is nothing to draw. Subclasses
 * supply the sheet path, frame lists, durations, sorting order and walk volume. Visibility has two
 * sources: Hide applies until the next Show, while hidden_ lasts until BecomeVisible.
 */
#include "game/presentation/CharacterLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "game/presentation/PlayerAnimationDriver.h"
#include "game/world/SpriteColorModule.h"

namespace game {

namespace {
// The mask keeps the index within the four facings whatever value comes in.
size_t At(game::Direction facing) { return static_cast<size_t>(facing) & 3u; }
size_t At(LayerAnimation animation) { return static_cast<size_t>(animation); }
}  // namespace

float CharacterLayer::OneShotDuration(LayerAnimation animation, game::Direction facing) const {
  const float duration = BaseDuration(animation);
  return HasFrames(animation, facing) ? duration : duration + PlayerAnimationDriver::kOneShotGrace;
}

bool CharacterLayer::HasFrames(LayerAnimation animation, game::Direction facing) const {
  return !frames_[At(animation)][At(facing)].empty();
}

// Only the stored alpha changes here; the next Show puts it on the renderer.
void CharacterLayer::BecomeTranslucent() { alpha_ = 0.15f; }

void CharacterLayer::BecomeVisible() {
  alpha_ = 1;
  hidden_ = false;
  // A layer whose sheet failed to load stays off even when the character becomes visible.
  if (renderer_ && loaded_) renderer_->SetEnabled(true);
}

void CharacterLayer::BecomeInvisible() {
  hidden_ = true;
  if (renderer_) renderer_->SetEnabled(false);
}

void CharacterLayer::TransitionSpriteColor(engine::Color color) {
  if (color_) color_->StartColorTransition(color);
}

void CharacterLayer::Awake() {
  renderer_ = GetComponent<engine::render::SpriteRenderer>();
  // From here on renderer_ is set, which Start and the drawing code rely on without a check.
  if (!renderer_) renderer_ = &gameObject().AddComponent<engine::render::SpriteRenderer>();
  color_ = GetComponent<SpriteColorModule>();
  audio_ = GetComponent<engine::audio::AudioSource>();
}

void CharacterLayer::Start() {
  initialSortingOrder_ = renderer_->SortingOrder;  // as the scene set it
  driver_ = gameObject().GetComponentInParent<PlayerAnimationDriver>();
  if (driver_) driver_->Join(*this);
  Reload();
}

void CharacterLayer::OnDestroy() {
  if (driver_) driver_->Leave(*this);
  driver_ = nullptr;
}

bool CharacterLayer::Reload() {
  loaded_ = false;
  loadError_.clear();
  frames_ = {};
  BuildFrames(frames_);
  auto* world = gameObject().engine().FindSubsystem<engine::render::RenderWorld>();
  const std::string path = SheetPath();
  std::vector<const FacingFrames*> uses;
  // Only animations drawn from the main sheet are checked against it. The comparison is by
  // address, so an animation that SheetOf sends to an extra sheet is left out.
  for (int a = 0; a < kLayerAnimationCount; ++a)
    if (&SheetOf(static_cast<LayerAnimation>(a)) == &sheet_) uses.push_back(&frames_[a]);
  std::string error;
  // The order matters: the world is tested before its textures are used, and extra sheets load
  // only once the main sheet has been cut.
  const bool ok =
      world &&
      CutCharacterSheet(world->textures().Load(path), path, kPlayerSpritesheetColumnsSize,
                        pixelsPerUnit, uses, sheet_, error) &&
      LoadExtraSheets(error);
  if (!ok) {
    loadError_ = error.empty() ? "no render world to load '" + path + "' into" : error;
    engine::Log::Error("{}: {}", gameObject().name(), loadError_);
    Hide();
    return false;
  }
  loaded_ = true;
  return true;
}

void CharacterLayer::LateUpdate() {
  if (!loaded_ || !driver_) return;
  if (!ShouldAnimate()) {
    Hide();
    StopWalkSound();
    return;
  }
  const auto& driver = *driver_;
  // Once the death one-shot is over, the body rests on the last death frame. The Bottom list is
  // used whatever the facing; a layer without death frames, such as a weapon, disappears.
  if (driver.dead() && !driver.playingOneShot()) {
    const auto& frames = frames_[At(LayerAnimation::Death)][At(game::Direction::Bottom)];
    if (frames.empty())
      Hide();
    else
      Show(LayerAnimation::Death, frames.back());
    return;
  }
  const auto facing = driver.Facing();
  const auto animation = driver.animation();
  const auto& frames = frames_[At(animation)][At(facing)];
  if (driver.playingOneShot()) {
    if (frames.empty()) return Hide();
    // The layer's duration is spread evenly over its frames: 8 frames in 0.8 s last 0.1 s each, so
    // 0.35 s shows index 3. The clamp below holds the last frame if the one-shot runs on longer
    // than this layer's own duration.
    const float perFrame = BaseDuration(animation) / static_cast<float>(frames.size());
    const auto index = perFrame > 0 ? static_cast<size_t>(driver.oneShotElapsed() / perFrame) : 0;
    renderer_->SortingOrder = SortingOrderFor(facing);
    Show(animation, frames[std::min(index, frames.size() - 1)]);
    return;
  }
  // A pause leaves the last frame on show.
  if (driver.paused) return;
  if (frames.empty()) {
    Hide();
  } else {
    // Every layer counts from the driver's clock, not its own, which keeps layers in step. At
    // clock 2.65 and speed 10 the step is 26, which in a list of 8 frames is index 2.
    const auto step = static_cast<int64_t>(std::floor(driver.clock() * driver.WalkSpeed()));
    renderer_->SortingOrder = SortingOrderFor(facing);
    Show(animation, frames[static_cast<size_t>(step % static_cast<int64_t>(frames.size()))]);
  }
  if (animation == LayerAnimation::Walk)
    PlayWalkSound();
  else
    StopWalkSound();
}

void CharacterLayer::Show(LayerAnimation animation, int frame) {
  const auto* cell = SheetOf(animation).Cell(frame);
  if (!cell) return Hide();
  shownFrame_ = frame;
  renderer_->Sprite = *cell;
  // The colour comes from the colour module if there is one, else from the renderer itself; the
  // alpha is this layer's own in both cases.
  const engine::Color tint = color_ ? color_->color : renderer_->Color;
  renderer_->Color = {tint.r, tint.g, tint.b, alpha_};
  // LateUpdate calls this again and again, so without the hidden_ test an invisible character
  // would reappear on its next frame.
  if (!hidden_ && !renderer_->enabled()) renderer_->SetEnabled(true);
}

void CharacterLayer::Hide() {
  shownFrame_ = -1;
  if (renderer_ && renderer_->enabled()) renderer_->SetEnabled(false);
}

void CharacterLayer::PlayWalkSound() {
  // A clip that is still playing is left to finish, so each pass of the walk sound gets a new
  // pitch.
  if (!audio_ || !walkSound || audio_->isPlaying()) return;
  const float pitch = gameObject().engine().random().Range(0.8f, 1.2f) * walkSoundPitch;
  audio_->SetClip(walkSound);
  audio_->SetPitch(pitch);
  audio_->SetVolume(WalkVolume(pitch));
  audio_->Play();
}

void CharacterLayer::StopWalkSound() {
  // The source may be playing another clip, which must not be cut off.
  if (audio_ && audio_->clip() == walkSound && audio_->isPlaying()) audio_->Stop();
}

}  // namespace game
