#pragma once

namespace game {

// Registers the player's premium, offline-training, market and pet components under their class
// names, for the player template.
void RegisterEconomyServiceComponents();

}  // namespace game
