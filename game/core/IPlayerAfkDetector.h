#pragma once

namespace game {

// The anti-idle detector's view of map changes: a change of map counts as activity.
class IPlayerAfkDetector {
 public:
  virtual ~IPlayerAfkDetector() = default;
  virtual void SetLastSceneChangeTime() = 0;
};

}  // namespace game
