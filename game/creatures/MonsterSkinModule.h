#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/Identifiers.h"

namespace game {

// The frames of one animation, per direction (Top, Left, Bottom, Right): indices into the
// skin's sprite sheet.
using DirectionalFrames = std::array<std::vector<int32_t>, 4>;

// Client: a monster's sprite-sheet skin. Idle and walk loop; attack and death play once. The
// drawing reads `Frame` (-1: nothing drawn), `Visible`, `SortingOrder` and the object's scale.
class MonsterSkinModule final : public engine::Component {
 public:
  std::string sheet;  // the sprite sheet's asset path
  DirectionalFrames idle, walk, attack, death;
  float deathDuration = 1.0f;
  float attackDuration = 0.3f;
  float idleFramesPerSecond = 8;
  float walkFramesPerSecond = 15;
  game::Direction direction = game::Direction::Bottom;

  int32_t Frame = -1;
  bool Visible = true;
  bool Invisible = false;  // the monster's invisibility, set by its animation driver
  int32_t SortingOrder = 0;
  bool playingOneShot = false;
  bool paused = false;

  // A sheet of four rows (Top, Left, Bottom, Right) with these columns per animation.
  void UseSheetLayout(int32_t idleFrames, int32_t walkFrames, int32_t attackFrames,
                      int32_t deathFrames);
  // Set up for the monster as it is when first seen: a champion is larger, a dead one lies at
  // the last frame of its death facing down.
  void Prepare(bool champion, float championModifier, bool dead);

  void AnimateIdle();
  void AnimateWalk();
  void AnimateAttack();
  void AnimateDeath();

  void OnMessage(std::string_view name) override;

 protected:
  void Update() override;

 private:
  enum class Loop { Idle, Walk };
  struct OneShot {
    const DirectionalFrames* frames = nullptr;
    float duration = 0;
    float elapsed = 0;
    int32_t sortingOrder = 0;
  };
  const std::vector<int32_t>& FramesOf(const DirectionalFrames& frames) const;
  void Start(const DirectionalFrames& frames, float duration, int32_t sortingOrder);

  Loop loop_ = Loop::Idle;
  OneShot oneShot_;
};

}  // namespace game
