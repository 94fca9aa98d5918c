/*
 * Chooses which sheet index a monster shows. Two states compete: a loop picked by idle or walk,
 * and a one-shot for attack or death that overrides it until it ends. playingOneShot without
 * stored frames marks a resting body, which holds its frame against both loops.
 */
#include "game/creatures/MonsterSkinModule.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

namespace {

constexpr int32_t kDeathSortingOrder = 5;

// Indices run row by row across the whole sheet. With 12 columns, walk starting at column 2 and 4
// frames long, direction 1 gets 14 to 17.
void Row(DirectionalFrames& frames, int32_t first, int32_t count, int32_t columns) {
  for (int32_t d = 0; d < 4; ++d) {
    frames[d].clear();
    for (int32_t i = 0; i < count; ++i) frames[d].push_back(d * columns + first + i);
  }
}

}  // namespace

void MonsterSkinModule::UseSheetLayout(int32_t idleFrames, int32_t walkFrames,
                                       int32_t attackFrames, int32_t deathFrames) {
  const int32_t columns = idleFrames + walkFrames + attackFrames + deathFrames;
  Row(idle, 0, idleFrames, columns);
  Row(walk, idleFrames, walkFrames, columns);
  Row(attack, idleFrames + walkFrames, attackFrames, columns);
  Row(death, idleFrames + walkFrames + attackFrames, deathFrames, columns);
}

const std::vector<int32_t>& MonsterSkinModule::FramesOf(const DirectionalFrames& frames) const {
  return frames[static_cast<std::size_t>(direction) % 4];
}

void MonsterSkinModule::Prepare(bool champion, float championModifier, bool dead) {
  if (champion) {
    // The modifier is a percentage: 20 gives a scale of 1.2.
    const float scale = 1 + championModifier / 100.0f;
    transform().SetLocalScale({scale, scale, 1});
  }
  if (dead) {
    direction = Direction::Bottom;
    const auto& frames = FramesOf(death);
    Frame = frames.empty() ? -1 : frames.back();
    Visible = !frames.empty();
    SortingOrder = kDeathSortingOrder;
    playingOneShot = true;  // the body stays as it fell
  }
}

void MonsterSkinModule::Start(const DirectionalFrames& frames, float duration,
                              int32_t sortingOrder) {
  playingOneShot = true;
  if (FramesOf(frames).empty()) {
    Visible = false;
    Frame = -1;
    playingOneShot = false;
    return;
  }
  // Keeps the whole direction table, not one row, so a turn in mid-strike changes the row shown,
  // and Update can tell a death by the table's address.
  oneShot_ = {&frames, duration, 0, sortingOrder};
  SortingOrder = sortingOrder;
  Visible = true;
  Frame = FramesOf(frames).front();
}

// Only selects the loop; a running one-shot is not cut short.
void MonsterSkinModule::AnimateIdle() { loop_ = Loop::Idle; }
void MonsterSkinModule::AnimateWalk() { loop_ = Loop::Walk; }
void MonsterSkinModule::AnimateAttack() { Start(attack, attackDuration, 0); }
void MonsterSkinModule::AnimateDeath() { Start(death, deathDuration, kDeathSortingOrder); }

void MonsterSkinModule::OnMessage(std::string_view name) {
  if (name == "AnimateIdle") AnimateIdle();
  else if (name == "AnimateWalk") AnimateWalk();
  else if (name == "AnimateAttack") AnimateAttack();
  else if (name == "AnimateDeath") AnimateDeath();
  else if (name == "PauseAnimations") paused = true;
  else if (name == "ResumeAnimations") paused = false;
  else if (name == "StopCurrentAnimation") {
    playingOneShot = false;
    oneShot_ = {};
  }
}

void MonsterSkinModule::Update() {
  // A pause holds the loops; a one-shot plays to its end, so a death pause leaves the body
  // at its last frame.
  if (playingOneShot && oneShot_.frames) {
    const auto& frames = FramesOf(*oneShot_.frames);
    oneShot_.elapsed += engine().time().deltaTime;
    // An attack of 0.3 s over 3 frames gives each 0.1 s, so 0.15 s in shows index 1. A zero
    // duration goes straight to the last frame.
    const float each = oneShot_.duration / static_cast<float>(frames.size());
    const auto index = static_cast<std::size_t>(each > 0 ? oneShot_.elapsed / each : frames.size());
    if (index < frames.size()) {
      Frame = frames[index];
      return;
    }
    Frame = frames.back();
    // Must be read before the reset below clears the pointer.
    const bool died = oneShot_.frames == &death;
    oneShot_ = {};
    playingOneShot = died;  // the body rests; only a stop or a revival clears it
    return;
  }
  if (paused || playingOneShot) return;
  const auto& frames = FramesOf(loop_ == Loop::Walk ? walk : idle);
  if (frames.empty()) {
    Visible = false;
    return;
  }
  Visible = !Invisible;
  SortingOrder = 0;
  const float fps = loop_ == Loop::Walk ? walkFramesPerSecond : idleFramesPerSecond;
  // The frame comes from the engine's clock, not from when the loop began: at 2.5 s and 15 frames
  // per second the tick is 37, which in a 4-frame walk shows index 1.
  const auto tick = static_cast<int64_t>(std::floor(engine().time().time * fps));
  Frame = frames[static_cast<std::size_t>(tick % static_cast<int64_t>(frames.size()))];
}

}  // namespace game
