#pragma once

#include "engine/core/Component.h"

namespace game {

// The world root. Loading every map scene of the world from it comes with the world's rules;
// for now the server start loads the maps and then sets `WorldIsLoaded`.
class WorldModule final : public engine::Component {
 public:
  bool WorldIsLoaded = false;
};

}  // namespace game
