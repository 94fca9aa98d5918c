#include "game/core/PlayerModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/SideGuards.h"
#include "game/combat/PlayerAttributeModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/combat/PlayerPvPModule.h"
#include "game/core/ApiModule.h"
#include "game/core/DatabaseModule.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/economy/PlayerChestModule.h"
#include "game/economy/PlayerHuntingModule.h"
#include "game/economy/PlayerInventoryModule.h"
#include "game/economy/PlayerMarketModule.h"
#include "game/economy/PlayerOfflineTrainingModule.h"
#include "game/economy/PlayerPremiumModule.h"
#include "game/economy/PlayerQuestModule.h"
#include "game/economy/PlayerSigilModule.h"
#include "game/economy/PlayerStorageModule.h"
#include "game/economy/PlayerTitleModule.h"
#include "game/economy/PlayerWardrobeModule.h"
#include "game/social/PlayerGuildModule.h"

namespace game {

// One character's saves: the token travels from each answer into the next request, so they
// never overlap.
struct PlayerModule::SaveQueue {
  bool busy = false;
  std::string jwt;
};

namespace {

engine::Routine SaveRoutine(engine::Ref<PlayerModule> player,
                            std::shared_ptr<PlayerModule::SaveQueue> queue,
                            ApiSavePlayerResource record, std::string url, std::string name,
                            std::function<void(bool)> done) {
  while (queue->busy) co_await engine::NextFrame();
  queue->busy = true;
  if (player) queue->jwt = player->ServerPlayerJwt;
  record.Jwt = queue->jwt;
  ApiResponse<ApiSavePlayerResult> answer =
      co_await ApiModule::Post<ApiSavePlayerResult>(url, record);
  queue->busy = false;
  if (answer.HasErrors) {
    engine::Log::Error("Can't save player {}. Error: {}", name, answer.Message);
    if (done) done(false);
    co_return;
  }
  queue->jwt = answer.Object.Jwt;
  if (player) player->ServerPlayerJwt = answer.Object.Jwt;
  if (done) done(true);
}

}  // namespace

void PlayerModule::Awake() {
  saves_ = std::make_shared<SaveQueue>();
  stats_ = GetComponent<PlayerStatsModule>();
  attributes_ = GetComponent<PlayerAttributeModule>();
  combat_ = GetComponent<PlayerCombatModule>();
  pvp_ = GetComponent<PlayerPvPModule>();
  inventory_ = GetComponent<PlayerInventoryModule>();
  storage_ = GetComponent<PlayerStorageModule>();
  chests_ = GetComponent<PlayerChestModule>();
  sigils_ = GetComponent<PlayerSigilModule>();
  titles_ = GetComponent<PlayerTitleModule>();
  hunts_ = GetComponent<PlayerHuntingModule>();
  quests_ = GetComponent<PlayerQuestModule>();
  wardrobe_ = GetComponent<PlayerWardrobeModule>();
  premium_ = GetComponent<PlayerPremiumModule>();
  offlineTraining_ = GetComponent<PlayerOfflineTrainingModule>();
  market_ = GetComponent<PlayerMarketModule>();
  guild_ = GetComponent<PlayerGuildModule>();
}

bool PlayerModule::Alive() const { return stats_ && stats_->Alive.Value(); }

void PlayerModule::SetPlayerClass(PlayerClassIdentifier id) {
  SERVER_ONLY();
  PlayerClassId = id;
  auto* database = DatabaseModule::SingletonOrNull();
  playerClass_ = database ? database->GetPlayerClass(id) : nullptr;
  if (attributes_) attributes_->SetPlayerClass(playerClass_);
}

void PlayerModule::OnPlayerClassId(PlayerClassIdentifier, PlayerClassIdentifier newValue) {
  auto* database = DatabaseModule::SingletonOrNull();
  playerClass_ = database ? database->GetPlayerClass(newValue) : nullptr;
  if (attributes_) attributes_->SetPlayerClass(playerClass_);
}

void PlayerModule::OnStartServer() {
  saveTimeInterval = engine().random().Range(minSaveInterval, maxSaveInterval + 1);
}

void PlayerModule::Update() {
  if (!isServer() || saveTimeInterval == 0) return;
  const double now = engine().time().time;
  if (now - lastSaveTime <= saveTimeInterval) return;
  lastSaveTime = now;
  SavePlayerData();
}

void PlayerModule::OnStopServer() { SavePlayerData(); }

ApiSavePlayerResource PlayerModule::BuildSaveRecord() const {
  ApiSavePlayerResource r;
  r.ServerSecretKey = ServerSecretKey;
  r.PlayerClassId = static_cast<int32_t>(PlayerClassId.Value());
  r.DeviceInfo = DeviceInfo;
  if (offlineTraining_) r.OfflineTrainingMinutes = offlineTraining_->NextOfflineTrainingMinutes;
  if (combat_) r.RespawnSpot = combat_->RespawnSpot;
  if (auto* connection = netIdentity() ? connectionToClient() : nullptr)
    r.Address = connection->address();
  else
    r.Address = market_ && market_->IsMarketActive.Value() ? "offline-market" : "offline";
  if (guild_) {
    r.GuildKills = guild_->GuildKills;
    r.GuildDeaths = guild_->GuildDeaths;
  }
  if (premium_) r.PremiumEndDate = premium_->PremiumEndDateText();
  if (stats_) r.Stats = stats_->StatsRecord();
  if (pvp_) {
    r.PvPStats = pvp_->PvPStatsRecord();
    r.Kills = pvp_->KillRecords();
  }
  if (attributes_) r.Attributes = attributes_->AttributeRecords();
  if (inventory_) inventory_->WriteToSaveRecord(r);
  if (storage_) storage_->WriteToSaveRecord(r);
  if (chests_) chests_->WriteToSaveRecord(r);
  if (hunts_) hunts_->WriteToSaveRecord(r);
  if (quests_) quests_->WriteToSaveRecord(r);
  if (sigils_) sigils_->WriteToSaveRecord(r);
  if (wardrobe_) wardrobe_->WriteToSaveRecord(r);
  if (titles_) titles_->WriteToSaveRecord(r);
  return r;
}

void PlayerModule::SavePlayerData(std::function<void(bool)> callback) {
  SERVER_ONLY();
  if (ServerPlayerJwt.empty()) {
    engine::Log::Error("Can't save player data. JWT is empty.");
    if (callback) callback(false);
    return;
  }
  if (!DataLoaded) {
    if (callback) callback(false);
    return;
  }
  NetworkModule* network = NetworkModule::SingletonOrNull();
  if (!network) {
    engine::Log::Error("Can't save player data: there is no network manager");
    if (callback) callback(false);
    return;
  }
  const std::string name = stats_ ? stats_->PlayerName.Value() : gameObject().name();
  network->StartRoutine(SaveRoutine(engine::Ref<PlayerModule>(this), saves_, BuildSaveRecord(),
                                    network->Settings().SavePlayerFunctionEndpoint, name,
                                    std::move(callback)));
}

}  // namespace game
