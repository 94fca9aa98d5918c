#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/net/SyncVar.h"
#include "game/core/IProtectionZoneGuest.h"
#include "game/core/PlayerRecordPart.h"
#include "game/core/PlayerStatsNeighbours.h"

namespace engine {
class GameObject;
}

namespace game {

// Targets, combat mode and logout block of a player character. Every observer receives its
// synchronised state.
class PlayerCombatModule final : public engine::net::NetworkBehaviour,
                                 public PlayerRecordPart,
                                 public IProtectionZoneGuest,
                                 public IPlayerCombatState {
 public:
  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  static constexpr const char* kDefaultRespawnSpot = "default_respawn_spot";

  // Change bit 1. While set, a disconnect leaves the character in the world.
  engine::net::SyncVar<bool> IsLogoutBlocked{this, &PlayerCombatModule::OnIsLogoutBlocked};

  // Not synchronised: the scene object where the character comes back to life, empty for the
  // default spot. The save reads it as it is.
  std::string RespawnSpot;

  // Server only for now: what the player attacks, and the ground item or character it would
  // act on. Handles, so a target that dies or leaves reads as none.
  engine::Ref<engine::GameObject> MainTarget;
  engine::Ref<engine::GameObject> SecondaryTarget;

  std::string GetRespawnSpot() const override;
  engine::GameObject* CurrentMainTarget() const override { return MainTarget.Get(); }
  // Server: respawn totems and teleport dialogs, and the login.
  void SetRespawnSpot(const std::string& spotName);

  // Set by the protection zones while the character stands in at least one (kept the last of
  // the synchronised fields).
  engine::net::SyncVar<bool> IsOnProtectionZone{this};
  void SetOnProtectionZone(bool inside) override;

  // Server: only a connected player who fights players (PvP on or a skull) is blocked; the
  // block never shortens, and runs out by itself.
  void SetLogoutBlock(float seconds) override;
  void RemoveLogoutBlock() override;
  float LogoutBlockTime() const { return logoutBlockTime_; }

 protected:
  void Update() override;

 private:
  // Blocking the protection-zone entrance on clients comes with the protection zones.
  void OnIsLogoutBlocked(bool oldValue, bool newValue);

  float logoutBlockTime_ = 0;
};

}  // namespace game
