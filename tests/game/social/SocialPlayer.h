#pragma once
#include "engine/core/TemplateRegistry.h"
#include "game/player/GameComponents.h"

namespace testing_support {

// A player object with its statistics (for its name) and the chat, guild and contact-list
// components.
inline engine::ObjectTemplate SocialPlayerTemplate() {
  game::RegisterGameComponents();
  engine::ObjectTemplate player;
  player.name = "Player";
  player.components = {{"NetworkIdentity", {}},
                       {"PlayerStatsModule", {}},
                       {"PlayerChatModule", {}},
                       {"PlayerGuildModule", {}},
                       {"PlayerVipListModule", {}}};
  return player;
}

}  // namespace testing_support
