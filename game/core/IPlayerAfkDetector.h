#pragma once

namespace game {

// The anti-idle detector's view of map changes: a change of map counts as activity.
class IPlayerAfkDetector {
 public:
  virtual ~IPlayerAfkDetector() = default;
  virtual void SetLastSceneChangeTime() = 0;
  // Server: a use of an ability other than the default attack counts as activity.
  virtual void SetLastAbilityUseTime() {}
};

}  // namespace game
