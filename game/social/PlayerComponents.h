#pragma once

namespace game {

// Registers the player's chat, guild and contact-list components under their class names, for
// the player template.
void RegisterSocialPlayerComponents();

}  // namespace game
