#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"

namespace engine {
class Engine;
}

namespace game {

struct GameSettingsRuntime;

// Tuning constants read by both sides. They are compiled in on purpose: a change needs a new
// build of client and server alike. Durations are in seconds unless the name says otherwise.
class GameSettings final {
 public:
  GameSettings() = delete;

  // The values of the engine that change while it runs (below), made with their defaults on
  // first use.
  static GameSettingsRuntime& Runtime(engine::Engine& engine);

  // Connection
  static constexpr int32_t MaxPlayersConnections = 500;
  static constexpr int32_t ConnectionVersion = 20250811;

  // Character base values
  static constexpr int32_t BaseMaxHealth = 150;
  static constexpr int32_t BaseMaxMana = 150;
  static constexpr int32_t BaseMaxStamina = 50;
  static constexpr int32_t HealthRecovery = 1;
  static constexpr int32_t ManaRecovery = 2;
  static constexpr int32_t StaminaRecovery = 1;
  static constexpr int32_t MaxFood = 900;
  static constexpr int32_t FoodConsumptionRate = 1;
  static constexpr int32_t MinAttributeLevel = 10;

  // Speed
  static constexpr int32_t PlayerBaseSpeed = 110;
  static constexpr int32_t MaxPlayerBaseSpeed = 300;
  static constexpr float MaxPlayerFullSpeed = 400.0f;
  static constexpr float MovementSpeedOverweightPenalty = 0.05f;

  // Combat (chances in percent)
  static constexpr float BaseCriticalChance = 5.0f;
  static constexpr float CriticalDamageBoost = 1.5f;
  static constexpr float BaseDodgeChance = 5.0f;
  static constexpr int32_t DodgeStaminaCost = 50;
  static constexpr int32_t MaxShieldingCharges = 2;
  static constexpr float MaxTimeWithoutDamageToIncreaseShielding = 30.0f;
  static constexpr int32_t TrainingHitBucketCapacity = 2;
  static constexpr float MaxMonsterAggroDistance = 40.0f;
  static constexpr float MonsterDestroyTime = 20.0f;
  static constexpr float BloodPoolInterval = 0.5f;
  static constexpr float HealthBarAnimationSpeed = 20.0f;

  // Logout block and skulls
  static constexpr int32_t LogoutBlockDuration = 60;
  static constexpr int32_t ExtendedLogoutBlockDuration = 900;
  static constexpr int32_t PvPRequiredLevel = 8;
  static constexpr int32_t WhiteSkullCooldown = 900;
  static constexpr int32_t RedSkullCooldown = 1296000;    // 15 days
  static constexpr int32_t BlackSkullCooldown = 2592000;  // 30 days
  static constexpr int32_t RedSkull24hKills = 3;
  static constexpr int32_t BlackSkull24hKills = 6;
  static constexpr int32_t RedSkull7dKills = 5;
  static constexpr int32_t BlackSkull7dKills = 10;
  static constexpr int32_t RedSkull30dKills = 10;
  static constexpr int32_t BlackSkull30dKills = 20;

  // Death (chances in percent)
  static constexpr int32_t ExpLossLevelProtection = 10;
  static constexpr int32_t DropItemsLevelProtection = 20;
  static constexpr float WhiteOrNoSkullDropChance = 10.0f;
  static constexpr float RedOrBlackSkullDropChance = 100.0f;
  static constexpr int32_t ReviveGemPrice = 10;
  static constexpr float BlessedAmuletXPLossDeathPenaltyReduction = 0.28f;
  static constexpr float DivineAmuletXPLossDeathPenaltyReduction = 0.56f;

  // Premium
  static constexpr float PremiumXPBoost = 1.25f;
  static constexpr float PremiumXPLossDeathPenaltyReduction = 0.3f;
  static constexpr float PremiumXPAttributeLossDeathPenaltyReduction = 0.7f;
  static constexpr float PremiumItemLossDeathPenaltyReduction = 0.7f;
  static constexpr float PremiumOfflineTrainingEfficiencyPenaltyReduction = 0.75f;
  static constexpr float PremiumHuntingCooldownReduction = 0.75f;
  static constexpr int32_t PremiumMaxPurchaseDays = 365;

  // Loot on the ground
  static constexpr float GroundLootDuration = 40.0f;
  static constexpr float GroundLootExtendedDuration = 600.0f;
  static constexpr float GroundLootOwnerDuration = 10.0f;
  static constexpr float MaxPetCollectDistance = 10.0f;

  // Interaction
  static constexpr float MaxInteractionDistance = 5.0f;
  static constexpr float MaxChestInteractionDistance = 2.0f;
  static constexpr int32_t ChatLevelRequirement = 5;
  static constexpr int32_t TradeLevelRequirement = 5;
  static constexpr int32_t MaxTradeObjects = 20;
  static constexpr float MaxTradeDistance = 12.0f;
  static constexpr int32_t MaxShopBuyItems = 999;
  static constexpr int32_t MaxVipContacts = 100;
  static constexpr int32_t MaximumPartyMembers = 8;
  static constexpr float PartyShareMaxDistance = 20.0f;
  static constexpr float PartyShareLevelFactor = 0.66666f;  // not two thirds

  // Inventory and storage
  static constexpr int32_t MinInventoryCapacity = 20;
  static constexpr int32_t MaxInventoryCapacity = 100;
  static constexpr int32_t MinStorageCapacity = 20;
  static constexpr int32_t MaxStorageCapacity = 100;
  static constexpr int32_t ExpandInventoryPriceInGems = 5;
  static constexpr int32_t ExpandStoragePriceInGems = 10;
  static constexpr int32_t MaxInventoryStackSize = 250;
  static constexpr int32_t MaxOverweightSlots = 20;

  // Hunts and rewards
  static constexpr int32_t RepeatHuntingCooldown = 86400;
  static constexpr int32_t OldCoinsRewardMultiplier = 1;
  static constexpr int32_t GuildCreationGemPrice = 500;

  // Offline training
  static constexpr float OfflineTrainingEfficiencyPenalty = 6.0f;
  static constexpr int32_t OfflineTrainingSessionDurationInMinutes = 60;
  static constexpr int32_t OfflineTrainingSessionDurationInHours = 1;
  static constexpr int32_t OfflineTrainingMaxSessionDurationInHours = 24;
  static constexpr int32_t OfflineTrainingGemPricePerSession = 2;
  static constexpr int32_t OfflineTrainingGemPricePerHalfSession = 1;
  static constexpr float OfflineTrainingGemPricePerMinute = 0.033333335f;

  // Offline market
  static constexpr int32_t MarketSessionDurationInSeconds = 3600;
  static constexpr int32_t MarketSessionDurationInMinutes = 60;
  static constexpr int32_t MarketSessionDurationInHours = 1;
  static constexpr int32_t MarketGemPricePerSession = 1;
  static constexpr int32_t MarketMaxSessionDurationInHours = 24;
  static constexpr int32_t MarketMaxItemsCapacity = 10;

  // Player sprite sheets
  static constexpr int32_t PlayerSpritesheetColumnsSize = 13;
  static constexpr int32_t PlayerIdleFrames = 1;
  static constexpr int32_t PlayerWalkFrames = 8;
  static constexpr float PlayerWalkAnimationSpeed = 13.0f;
  static constexpr int32_t PlayerCastFrames = 7;
  static constexpr float PlayerCastAnimationDuration = 0.1f;
  static constexpr int32_t PlayerThrustFrames = 8;
  static constexpr float PlayerThrustAnimationDuration = 0.1f;
  static constexpr int32_t PlayerSlashFrames = 6;
  static constexpr float PlayerSlashAnimationDuration = 0.1f;
  static constexpr int32_t PlayerShootFrames = 11;
  static constexpr float PlayerShootAnimationDuration = 0.1f;
  static constexpr float PlayerAbilityShootAnimationDelay = 0.081f;
  static constexpr int32_t PlayerDeathFrames = 6;
  static constexpr float PlayerDeathAnimationDuration = 0.5f;
};

// Whether this build runs on a phone or tablet.
#if defined(__ANDROID__)
inline constexpr bool kIsMobilePlatform = true;
#else
inline constexpr bool kIsMobilePlatform = false;
#endif

// The values that change while the program runs, reached through GameSettings::Runtime. One per
// engine instance, so that a test's server and clients in one process keep their own; main
// thread only.
struct GameSettingsRuntime final : engine::Subsystem {
  // Cleared while a text input has the focus, so that key bindings ignore the keyboard.
  bool InputsEnabled = true;
  bool IsMobile = kIsMobilePlatform;
  // Client: game time at which the first world map finished loading; the statistics' feedback
  // stays quiet for a while after it, while the world's state pours in.
  double SceneLoadedTime = 0;
  // Server-wide rates set by game master commands; they last until the server stops.
  float DropRateMultiplier = 1.0f;
  float ExperienceMultiplier = 1.0f;
  int32_t TrainingExperiencePerHit = 1;
  engine::Vector2 DesktopScreenSize{3840.0f, 2160.0f};
  engine::Vector2 MobileScreenSize{1920.0f, 1080.0f};
  engine::Color TargetIndicatorGreen{0.35f, 1.0f, 0.27f, 1.0f};
  engine::Color TargetIndicatorRed{1.0f, 0.21f, 0.21f, 1.0f};
  engine::Color TargetIndicatorYellow{0.98f, 0.90f, 0.014f, 1.0f};
};

}  // namespace game
