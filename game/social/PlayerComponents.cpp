/*
 * Registers three player components, each by its type and a string name; the names are literals,
 * so renaming a class does not change the name it is registered under.
 */
#include "game/social/PlayerComponents.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/net/RemoteCalls.h"
#include "game/social/PlayerChatModule.h"
#include "game/social/PlayerGuildModule.h"
#include "game/social/PlayerVipListModule.h"

namespace game {
void RegisterSocialPlayerComponents() {
  engine::net::RegisterNetworkComponent<PlayerChatModule>("PlayerChatModule");
  engine::net::RegisterNetworkComponent<PlayerGuildModule>("PlayerGuildModule");
  engine::net::RegisterNetworkComponent<PlayerVipListModule>("PlayerVipListModule");
}

}  // namespace game
