#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine::net {
class NetworkConnection;
}

namespace game {

class NetworkModule;
class PlayerModule;
struct ApiSavePlayerResource;
struct PlayerSpawnMessage;

// The player object as assembled above the subsystems, as the session manager and the player
// component reach it: its login, what a disconnect does to it, and its saves. The game's
// registration installs the one implementation at start-up.
class IPlayerAssembly {
 public:
  virtual ~IPlayerAssembly() = default;

  // Server: the login road once the connection's version and the server's capacity have
  // passed: the character's load, the admission and second-login rules, and the player object
  // built, filled and handed to the connection. The road ends with this routine.
  virtual engine::Routine Login(engine::Ref<NetworkModule> network, int connectionId,
                                PlayerSpawnMessage message) const = 0;
  // Server: the connection of a player object is closing. True when the object stays in the
  // world without it.
  virtual bool KeepInWorld(NetworkModule& network,
                           engine::net::NetworkConnection& connection) const = 0;
  // Server: the save record of the player object as its components stand now (no token).
  virtual ApiSavePlayerResource BuildSaveRecord(const PlayerModule& player) const = 0;
  // Server: builds the save record and posts it; `done` hears whether the backend took it.
  virtual void Save(PlayerModule& player, std::function<void(bool accepted)> done) const = 0;

  static void Install(const IPlayerAssembly* assembly);
  // Null until installed.
  static const IPlayerAssembly* Installed();
};

}  // namespace game
