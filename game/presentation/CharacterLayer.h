#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/Identifiers.h"
#include "game/presentation/CharacterSheet.h"

namespace engine::audio {
class AudioClip;
class AudioSource;
}  // namespace engine::audio
namespace engine::render {
class SpriteRenderer;
}

namespace game {

class PlayerAnimationDriver;
class SpriteColorModule;

// One sprite layer of a character on a child of the player object: cuts its sheet when it starts
// and shows, after the driver's update, the frame of the driver's animation and facing.
class CharacterLayer : public engine::Component {
 public:
  OutfitSlot slot = OutfitSlot::None;
  float pixelsPerUnit = 32;
  std::shared_ptr<engine::audio::AudioClip> walkSound;
  float walkSoundPitch = 1;

  // False, with the reason logged, when the sheet is missing or too small for its frames.
  bool loaded() const { return loaded_; }
  const std::string& loadError() const { return loadError_; }
  const AnimationFrames& frames() const { return frames_; }
  // The sheet frame on show; -1 while the layer draws nothing.
  int shownFrame() const { return shownFrame_; }

  // Whether the layer draws at all (an outfit layer only with its equipment type).
  virtual bool ShouldAnimate() const { return true; }
  // Seconds of a one-shot on this layer: its frame time x frames, plus the grace when it has no
  // frames for the facing.
  float OneShotDuration(LayerAnimation animation, game::Direction facing) const;
  bool HasFrames(LayerAnimation animation, game::Direction facing) const;

  virtual void BecomeTranslucent();
  virtual void BecomeVisible();
  virtual void BecomeInvisible();
  void TransitionSpriteColor(engine::Color color);

  // Cuts the sheet again (an outfit layer whose sheet changed).
  bool Reload();

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Filled by the layer kind: the main sheet, its frame lists and what a one-shot lasts.
  virtual std::string SheetPath() const = 0;
  virtual void BuildFrames(AnimationFrames& frames) const = 0;
  virtual float BaseDuration(LayerAnimation animation) const = 0;
  virtual int SortingOrderFor(game::Direction facing) const = 0;
  // Volume of the walk sound at a pitch.
  virtual float WalkVolume(float pitch) const = 0;
  // Extra sheets replacing whole animations; the default has none.
  virtual bool LoadExtraSheets(std::string& error) {
    (void)error;
    return true;
  }
  virtual const CharacterSheet& SheetOf(LayerAnimation animation) const {
    (void)animation;
    return sheet_;
  }

  engine::render::SpriteRenderer* renderer_ = nullptr;
  int32_t initialSortingOrder_ = 0;
  float alpha_ = 1;
  bool hidden_ = false;  // switched off until visible again
  CharacterSheet sheet_;

 private:
  void Show(LayerAnimation animation, int index);
  void Hide();
  void PlayWalkSound();
  void StopWalkSound();

  PlayerAnimationDriver* driver_ = nullptr;
  SpriteColorModule* color_ = nullptr;
  engine::audio::AudioSource* audio_ = nullptr;
  AnimationFrames frames_;
  bool loaded_ = false;
  std::string loadError_;
  int shownFrame_ = -1;
};

}  // namespace game
