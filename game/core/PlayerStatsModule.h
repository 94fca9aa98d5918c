#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Routine.h"
#include "engine/net/SyncVar.h"
#include "game/core/Identifiers.h"
#include "game/core/PlayerRecordPart.h"

namespace engine {
class GameObject;
}
namespace engine::net {
template <typename T>
class RemoteCalls;
}

namespace game {

class IVitalMaxima;
struct ApiPlayerResult;
struct ApiPlayerStatsResource;

// Vital statistics and progression of a player character, its death and its ways back to life.
// The server owns every change; every observer receives the values.
class PlayerStatsModule final : public engine::net::NetworkBehaviour, public PlayerRecordPart {
 public:
  static constexpr float hookDelayTime = 5.0f;
  // The wait between a respawn request and the character standing again, in real seconds.
  static constexpr float respawnDelay = 1.0f;

  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  // Change bits in declaration order: Alive 1, PlayerName 2, ... Mana 256.
  engine::net::SyncVar<bool> Alive{this, &PlayerStatsModule::OnAlive};
  engine::net::SyncVar<std::string> PlayerName{this};
  engine::net::SyncVar<game::Gender> PlayerGender{this};
  engine::net::SyncVar<int32_t> Level{this, &PlayerStatsModule::OnLevel};
  engine::net::SyncVar<int64_t> Experience{this, &PlayerStatsModule::OnExperience};
  engine::net::SyncVar<int32_t> Food{this};  // 0..MaxFood
  engine::net::SyncVar<int32_t> Health{this, &PlayerStatsModule::OnHealth};
  engine::net::SyncVar<int32_t> Stamina{this};
  engine::net::SyncVar<int32_t> Mana{this};

  // Client: set when the object has started here.
  bool clientLoaded = false;
  float lastBloodPoolTime = -1000.0f;

  // Server. Amounts of 0 or less are ignored.
  void AddToHealth(int32_t value);
  void SubtractFromHealth(engine::GameObject* attacker, int32_t value);
  void AddToMana(int32_t value);
  void SubtractFromMana(int32_t value);
  void AddToStamina(int32_t value);
  void SubtractFromStamina(int32_t value);
  void AddToFood(int32_t value);
  void SubtractFromFood(int32_t value);

  // Server. Health is held within 0..MaxHealth; reaching 0 is a death by the attacker (none for
  // null).
  void UpdateHealth(engine::GameObject* attacker, int32_t value);
  // Server. A negative value leaves mana or stamina unchanged; otherwise capped at the maximum.
  void UpdateMana(int32_t value);
  void UpdateStamina(int32_t value);
  // Server. Held within 0..MaxFood.
  void UpdateFood(int32_t value);
  // Server: a second of food used up. Only the owner shows its food, so the other observers hear
  // of the countdown with the component's next other change rather than a crowd's every second.
  void ConsumeFood();

  // Server. Monster kills and chests pass the game-wide rate and the starter bonus; quest and
  // hunt rewards skip both. Premium and an experience boost apply to all. A dead character and a
  // gain of 0 or less gain nothing; the sums saturate instead of wrapping.
  void GainExperience(int64_t experience, bool isQuest);
  // Server: as many levels as the total reaches, with one refill of the vitals.
  void AddLevelExperience(int64_t experience);
  // Server: experience floored at 0 and the levels it no longer reaches taken away, with what
  // the character can no longer wear.
  void RemoveLevelExperience(int64_t experience);

  // The total experience of a level: 0 below level 2; saturates far beyond any real level.
  static int64_t CalculateExperienceToLevelUp(int32_t desiredLevel);
  // The highest level that the total reaches.
  static int32_t LevelForExperience(int64_t experience);
  // 1 + e^(-0.0275 (level - 1)) up to level 50, 1 above.
  static float CalculateStarterBonusExp(int32_t level);

  // Server: the experience lost at death, reduced by premium and the amulet consumed.
  int64_t CalculateExpLoss(int32_t level, int64_t totalExp,
                           ItemIdentifier protectionAmuletId) const;
  // The death loss in percent of the total at the current level and experience.
  float GetLossPercentage() const;
  // The chance in percent that each droppable item falls at death.
  static float CalculateDropChance(SkullStatus victimSkull, bool amuletConsumed, int32_t level,
                                   bool premium);

  // Server: the death road; nothing for a character already dead. A kill by a pet counts for
  // its owner.
  void Death(engine::GameObject* killer);
  // Server: back to life where it died with full vitals; false, changing nothing, unless the
  // character is dead and not already on its way back. Reviving a skulled player marks a
  // player caster with a white skull.
  bool RevivePlayer(engine::GameObject* caster);
  // Dead and waiting for the respawn to finish: no other way back is taken meanwhile.
  bool Respawning() const { return respawning_; }

  // Network surface, from the owner only.
  void CmdRespawnPlayer();
  void CmdReviveUsingGems();

  static void RegisterRemoteCalls(engine::net::RemoteCalls<PlayerStatsModule>& calls);

  // Server, at login: level, experience, name, gender, alive and food as saved, then health,
  // mana and stamina through the update operations, so they meet the current maxima. The
  // character's class and attributes must be in place first.
  void LoadStats(const ApiPlayerResult& player);
  // The save's statistics, with the object's position.
  ApiPlayerStatsResource StatsRecord() const;

  // Both sides, for gauges and the experience bar.
  float HealthPercent() const;
  float ManaPercent() const;
  float StaminaPercent() const;
  int64_t ExperienceToNextLevel() const;
  int64_t ExperienceBetweenNextLevel() const;
  int64_t ExperienceGainedToLevel() const;
  float ExperiencePercentToNextLevel() const;

  int32_t MaxHealth() const;
  int32_t MaxMana() const;
  int32_t MaxStamina() const;

 protected:
  void Awake() override;
  void OnStartClient() override;
  // A respawn cut short by deactivation leaves the character dead and free to ask again.
  void OnDisable() override { respawning_ = false; }

 private:
  void OnAlive(bool oldValue, bool newValue);
  void OnLevel(int32_t oldValue, int32_t newValue);
  void OnExperience(int64_t oldValue, int64_t newValue);
  void OnHealth(int32_t oldValue, int32_t newValue);
  // Whether the hooks that wait for the world to settle may show anything yet.
  bool HooksReady() const;

  void KillerBookkeeping(engine::GameObject& killer);
  ItemIdentifier ConsumeProtectionAmulet();
  void LoseExperience(ItemIdentifier amulet);
  bool HasPremium() const;
  void SetColliderSolid(bool solid);
  void TeleportToRespawnSpot();
  engine::Routine RespawnRoutine();

  IVitalMaxima* maxima_ = nullptr;  // the attributes sibling, taken in Awake
  bool respawning_ = false;
};

}  // namespace game
