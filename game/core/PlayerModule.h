#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "game/core/ApiRecords.h"
#include "game/core/Identifiers.h"

namespace game {

class PlayerClass;
class PlayerStatsModule;
class PlayerAttributeModule;
class PlayerCombatModule;
class PlayerPvPModule;
class PlayerInventoryModule;
class PlayerStorageModule;
class PlayerChestModule;
class PlayerSigilModule;
class PlayerTitleModule;
class PlayerHuntingModule;
class PlayerQuestModule;
class PlayerWardrobeModule;
class PlayerPremiumModule;
class PlayerOfflineTrainingModule;
class PlayerMarketModule;
class PlayerGuildModule;

// Identity, rights and class of a player object, its server-side credentials, and its saves.
class PlayerModule final : public engine::net::NetworkBehaviour {
 public:
  // Synchronised to every observer, change bits in declaration order (1, 2, 4, 8).
  engine::net::SyncVar<int32_t> PlayerId{this};
  engine::net::SyncVar<game::PlayerType> PlayerType{this, game::PlayerType::Player};
  engine::net::SyncVar<bool> FirstLogin{this};
  engine::net::SyncVar<PlayerClassIdentifier> PlayerClassId{this, &PlayerModule::OnPlayerClassId};

  // Server only: never synchronised, never logged.
  int32_t CredentialId = 0;
  std::string ServerPlayerJwt;
  std::string ServerSecretKey;
  std::string DeviceInfo;
  bool DataLoaded = false;
  double lastSaveTime = 0;
  int32_t saveTimeInterval = 0;
  static constexpr int32_t minSaveInterval = 150;
  static constexpr int32_t maxSaveInterval = 210;

  const PlayerClass* CurrentClass() const { return playerClass_; }
  bool Alive() const;

  void SetPlayerClass(PlayerClassIdentifier id);  // server

  // Starts a save on the network manager, so that it completes even when this object goes.
  // Saves of one character run one after another, each with the token the previous one got.
  void SavePlayerData(std::function<void(bool accepted)> callback = {});  // server
  // The record as the components stand now; its Jwt is filled when the save is sent.
  ApiSavePlayerResource BuildSaveRecord() const;

  PlayerStatsModule* stats() const { return stats_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnStartServer() override;
  void OnStopServer() override;

 public:
  struct SaveQueue;

 private:
  void OnPlayerClassId(PlayerClassIdentifier oldValue, PlayerClassIdentifier newValue);

  const PlayerClass* playerClass_ = nullptr;
  std::shared_ptr<SaveQueue> saves_;
  PlayerStatsModule* stats_ = nullptr;
  PlayerAttributeModule* attributes_ = nullptr;
  PlayerCombatModule* combat_ = nullptr;
  PlayerPvPModule* pvp_ = nullptr;
  PlayerInventoryModule* inventory_ = nullptr;
  PlayerStorageModule* storage_ = nullptr;
  PlayerChestModule* chests_ = nullptr;
  PlayerSigilModule* sigils_ = nullptr;
  PlayerTitleModule* titles_ = nullptr;
  PlayerHuntingModule* hunts_ = nullptr;
  PlayerQuestModule* quests_ = nullptr;
  PlayerWardrobeModule* wardrobe_ = nullptr;
  PlayerPremiumModule* premium_ = nullptr;
  PlayerOfflineTrainingModule* offlineTraining_ = nullptr;
  PlayerMarketModule* market_ = nullptr;
  PlayerGuildModule* guild_ = nullptr;
};

}  // namespace game
