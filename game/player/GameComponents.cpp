/*
 * Fills the global component registry with the component classes of the engine, the player, the
 * world and the creatures, under the names that templates refer to them by, and installs the
 * player assembly. All of it runs inside one call_once, so repeated or concurrent calls register
 * nothing twice, and a concurrent caller waits until the list is complete.
 */
#include "game/player/GameComponents.h"

#include <mutex>

#include "engine/assets/TileLayer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/net/NetComponents.h"
#include "engine/net/RemoteCalls.h"
#include "engine/net/transports/asio/AsioTransport.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/combat/ProjectileModule.h"
#include "game/combat/TargetClickModule.h"
#include "game/core/ClientModule.h"
#include "game/core/LanguageModule.h"
#include "game/core/NetworkModule.h"
#include "game/player/PlayerMinimapPointModule.h"
#include "game/core/PlayerMovementValidatorModule.h"
#include "game/core/ServerModule.h"
#include "game/core/SideRootModules.h"
#include "game/creatures/CreatureComponents.h"
#include "game/player/PlayerAssembly.h"
#include "game/player/PlayerParts.h"
#include "game/world/WorldComponents.h"

namespace game {

void RegisterGameComponents() {
  static std::once_flag once;
  std::call_once(once, [] {
    engine::physics::RegisterPhysicsComponents();
    engine::net::RegisterNetComponents();
    engine::net::RegisterAsioTransport();
    engine::assets::TileLayer::Register(engine::ComponentRegistry::Global());
    PlayerParts::All();  // registers the player's components
    // Install is given a pointer, so the assembly is static and outlives this lambda. It has no
    // fields of its own, and its methods are const.
    static const PlayerAssembly assembly;
    IPlayerAssembly::Install(&assembly);
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<NetworkModule>("NetworkModule");
    registry.Register<ServerModule>("ServerModule");
    registry.Register<ClientModule>("ClientModule");
    registry.Register<LanguageModule>("LanguageModule");
    registry.Register<PlayerMovementValidatorModule>("PlayerMovementValidatorModule");
    registry.Register<PlayerMinimapPointModule>("PlayerMinimapPointModule");
    registry.Register<ServerRootModule>("ServerRootModule");
    registry.Register<ClientRootModule>("ClientRootModule");
    // Registered through the network layer, as the player's parts are, whereas the direct registry
    // calls around it add plain components.
    engine::net::RegisterNetworkComponent<ProjectileModule>("ProjectileModule");
    registry.Register<ProjectileSpawnerModule>("ProjectileSpawnerModule");
    registry.Register<TargetClickModule>("TargetClickModule");
    RegisterWorldComponents();
    RegisterCreatureComponents();
  });
}

}  // namespace game
