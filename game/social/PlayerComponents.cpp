#include "game/social/PlayerComponents.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/net/RemoteCalls.h"
#include "game/social/PlayerChatModule.h"
#include "game/social/PlayerGuildModule.h"
#include "game/social/PlayerVipListModule.h"

namespace game {
namespace {

template <typename T>
void Register(const std::string& name) {
  engine::ComponentRegistry::Global().Register<T>(name);
  engine::net::RegisterNetworkBehaviour<T>(name);
}

}  // namespace

void RegisterSocialPlayerComponents() {
  Register<PlayerChatModule>("PlayerChatModule");
  Register<PlayerGuildModule>("PlayerGuildModule");
  Register<PlayerVipListModule>("PlayerVipListModule");
}

}  // namespace game
