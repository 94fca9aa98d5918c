#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

// A floating chat line: climbs a step at each new whole second of the clock and goes after 4 s.
class ChatTextModule final : public engine::Component {
 public:
  static constexpr float lifetime = 4;
  static constexpr float step = 0.32f;

  int64_t lastUpdateTime = 0;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
