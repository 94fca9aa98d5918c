#pragma once
#include "game/core/IPlayerAssembly.h"

namespace game {

// The player assembled from the list of its components (PlayerParts): the login road from the
// backend's load to a filled player object (PlayerLogin.cpp), and the saves (PlayerSaves.cpp).
class PlayerAssembly final : public IPlayerAssembly {
 public:
  engine::Routine Login(engine::Ref<NetworkModule> network, int connectionId,
                        PlayerSpawnMessage message) const override;
  bool KeepInWorld(NetworkModule& network,
                   engine::net::NetworkConnection& connection) const override;
  ApiSavePlayerResource BuildSaveRecord(const PlayerModule& player) const override;
  void Save(PlayerModule& player, std::function<void(bool accepted)> done) const override;
};

}  // namespace game
