#pragma once
#include <string>

#include "engine/net/NetId.h"
#include "engine/net/SyncVar.h"
#include "game/core/Identifiers.h"
#include "game/core/PlayerRecordPart.h"

namespace game {

// Targets, combat mode and logout block of a player character. Every observer receives its
// synchronised state.
class PlayerCombatModule final : public engine::net::NetworkBehaviour, public PlayerRecordPart {
 public:
  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  static constexpr const char* kDefaultRespawnSpot = "default_respawn_spot";

  // Change bits in declaration order: IsLogoutBlocked 1 ... IsOnProtectionZone 16. While the
  // logout block is set, a disconnect leaves the character in the world. Targets travel as net
  // ids; 0 is none.
  engine::net::SyncVar<bool> IsLogoutBlocked{this, &PlayerCombatModule::OnIsLogoutBlocked};
  engine::net::SyncVar<engine::net::NetId> MainTarget{this};
  engine::net::SyncVar<engine::net::NetId> SecondaryTarget{this};
  engine::net::SyncVar<game::CombatMode> CombatMode{this, game::CombatMode::Balanced};
  engine::net::SyncVar<bool> IsOnProtectionZone{this};

  // Not synchronised: the scene object where the character comes back to life, empty for the
  // default spot. The save reads it as it is.
  std::string RespawnSpot;

  std::string GetRespawnSpot() const;
  // Server: respawn totems and teleport dialogs, and the login.
  void SetRespawnSpot(const std::string& spotName);

 private:
  // Blocking the protection-zone entrance on clients comes with the protection zones.
  void OnIsLogoutBlocked(bool oldValue, bool newValue);
};

}  // namespace game
