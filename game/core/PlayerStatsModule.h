#pragma once
#include <cstdint>
#include <string>

#include "engine/net/SyncVar.h"
#include "game/core/Identifiers.h"
#include "game/core/PlayerRecordPart.h"

namespace engine {
class GameObject;
}

namespace game {

class IVitalMaxima;
struct ApiPlayerResult;
struct ApiPlayerStatsResource;

// Vital statistics and progression of a player character. The server owns every change; every
// observer receives the values.
class PlayerStatsModule final : public engine::net::NetworkBehaviour, public PlayerRecordPart {
 public:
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

  // Server. Health is held within 0..MaxHealth; reaching 0 is a death by the attacker (none for
  // null).
  void UpdateHealth(engine::GameObject* attacker, int32_t value);
  // Server. A negative value leaves mana or stamina unchanged; otherwise capped at the maximum.
  void UpdateMana(int32_t value);
  void UpdateStamina(int32_t value);
  // Server. Held within 0..MaxFood.
  void UpdateFood(int32_t value);

  // Server, at login: level, experience, name, gender, alive and food as saved, then health,
  // mana and stamina through the update operations, so they meet the current maxima. The
  // character's class and attributes must be in place first.
  void LoadStats(const ApiPlayerResult& player);
  // The save's statistics, with the object's position.
  ApiPlayerStatsResource StatsRecord() const;

 protected:
  void Awake() override;

 private:
  // Client feedback (floating texts, blood pools, the death pose and the revive popup) comes
  // with the death and respawn road; the hooks only take their place now.
  void OnAlive(bool oldValue, bool newValue);
  void OnLevel(int32_t oldValue, int32_t newValue);
  void OnExperience(int64_t oldValue, int64_t newValue);
  void OnHealth(int32_t oldValue, int32_t newValue);

  // The death road (killer bookkeeping, experience loss, drops) comes with combat.
  void Death(engine::GameObject* killer);

  int32_t MaxHealth() const;
  int32_t MaxMana() const;
  int32_t MaxStamina() const;

  IVitalMaxima* maxima_ = nullptr;  // the attributes sibling, taken in Awake
};

}  // namespace game
