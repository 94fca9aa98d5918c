#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/SyncDictionary.h"
#include "engine/net/SyncVar.h"
#include "game/core/IPlayerClassFollower.h"
#include "game/core/IPlayerSpeed.h"
#include "game/core/IVitalMaxima.h"
#include "game/core/Identifiers.h"
#include "game/core/PlayerRecordPart.h"
#include "game/core/PlayerStatsNeighbours.h"
#include "game/core/WireRecords.h"

namespace engine::net {
template <typename T>
class RemoteCalls;
}

namespace game {

class ConditionModule;
class ICombatGear;
class PlayerClass;
class PlayerCombatModule;
class PlayerStatsModule;
struct ApiPlayerAttributeResource;
struct ApiPlayerAttributeResult;

// The trainable attributes of a player character, their training and loss, natural recovery, and
// the maxima, speed and chances derived from level, class, gear and conditions.
class PlayerAttributeModule final : public engine::net::NetworkBehaviour,
                                    public PlayerRecordPart,
                                    public IVitalMaxima,
                                    public IPlayerClassFollower,
                                    public IPlayerAttributeLoss,
                                    public IPlayerSpeed {
 public:
  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  // Synchronised to every observer.
  engine::net::SyncDictionary<AttributeType, PlayerAttribute> Attributes{this};

  // Server, at login: each saved attribute under its type, at level MinAttributeLevel or above.
  // A type given twice keeps its first entry, with a warning.
  void LoadAttributes(const std::vector<ApiPlayerAttributeResult>& attributes);
  // The save's attributes, one entry per attribute held.
  std::vector<ApiPlayerAttributeResource> AttributeRecords() const;

  // The class whose gains per level the maxima use; none counts no gains. The player component
  // passes its class on whenever it changes, on both sides.
  void SetPlayerClass(const PlayerClass* playerClass) override { playerClass_ = playerClass; }
  const PlayerClass* CurrentClass() const { return playerClass_; }

  // Both sides; they follow the current level, class, gear and condition boosts.
  int32_t MaxHealth() const override;
  int32_t MaxMana() const override;
  int32_t MaxStamina() const override;
  // Speed points from level, class, gear and conditions; nothing while dead or paralysed.
  float Speed() const override;
  int32_t Dodge() const;  // percent
  int32_t CriticalChance() const { return 5; }
  // The attribute's level plus the equipment's bonus; an attribute never held counts 0 levels.
  int32_t AttributeValue(AttributeType type) const;
  int32_t Melee() const { return AttributeValue(AttributeType::Melee); }
  int32_t Shielding() const { return AttributeValue(AttributeType::Shielding); }
  int32_t Magic() const { return AttributeValue(AttributeType::Magic); }
  int32_t Distance() const { return AttributeValue(AttributeType::Distance); }
  int32_t Taming() const { return AttributeValue(AttributeType::Taming); }

  // Cumulative experience an attribute needs for the level under the class's growth.
  static int64_t ExperienceForLevel(PlayerClassIdentifier playerClass, AttributeType type,
                                    int32_t level);
  // Levels gained or lost; the level never falls below MinAttributeLevel.
  static int32_t AddExperience(PlayerClassIdentifier playerClass, PlayerAttribute& attribute,
                               int64_t experience);
  static int32_t RemoveExperience(PlayerClassIdentifier playerClass, PlayerAttribute& attribute,
                                  int64_t experience);
  // The way from the current level to the next, 0..1.
  static float LevelProgress(PlayerClassIdentifier playerClass, const PlayerAttribute& attribute);

  // Server: a qualifying hit, counted only every TrainingHitBucketCapacity hits, and never while
  // dead, on a protection zone or without a connection.
  void AddExperienceToAttribute(AttributeType type, int64_t experience);
  // Server: offline training, without those checks.
  void AddExperienceToAttributeFromTraining(AttributeType type, int64_t experience);
  // Server, on death: the percentage of each attribute's experience, less with premium and the
  // protection amulet the death consumed.
  void LooseExperienceInAllAttributes(float lossPercentage, ItemIdentifier amulet) override;

  // Network surface, to the owner only.
  void TargetAdvancedAttributeMessageEffect(AttributeType type, int32_t level);
  void TargetLostAttributeLevelMessageEffect(AttributeType type, int32_t level);
  static void RegisterRemoteCalls(engine::net::RemoteCalls<PlayerAttributeModule>& calls);

  static constexpr float foodConsumptionInterval = 1.0f;


 protected:
  void Awake() override;
  void OnStartServer() override;
  void Update() override;

 private:
  int32_t SigilPower(SigilIdentifier sigil) const;
  int32_t Level() const;
  PlayerClassIdentifier ClassId() const;
  bool Connected() const;
  PlayerAttribute& Attribute(AttributeType type);
  void ShowAttributeMessage(std::string_view key, AttributeType type, int32_t level,
                            engine::Color colour, bool levelUpEffect);
  void Recover();

  const PlayerClass* playerClass_ = nullptr;
  std::map<AttributeType, int32_t> trainingHitBucket_;
  double lastHealthRecoveryTime_ = 0;
  double lastManaRecoveryTime_ = 0;
  double lastStaminaRecoveryTime_ = 0;
  double lastFoodConsumptionTime_ = 0;
  PlayerStatsModule* stats_ = nullptr;  // siblings, taken in Awake
  ConditionModule* conditions_ = nullptr;
  PlayerCombatModule* combat_ = nullptr;
  const ICombatGear* gear_ = nullptr;
};

}  // namespace game
