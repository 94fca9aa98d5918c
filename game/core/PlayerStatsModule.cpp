#include "game/core/PlayerStatsModule.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/net/SideGuards.h"
#include "game/core/GameSettings.h"
#include "game/core/IVitalMaxima.h"
#include "game/core/PlayerRecords.h"

namespace game {

void PlayerStatsModule::Awake() { maxima_ = GetComponent<IVitalMaxima>(); }

int32_t PlayerStatsModule::MaxHealth() const { return maxima_ ? maxima_->MaxHealth() : 0; }
int32_t PlayerStatsModule::MaxMana() const { return maxima_ ? maxima_->MaxMana() : 0; }
int32_t PlayerStatsModule::MaxStamina() const { return maxima_ ? maxima_->MaxStamina() : 0; }

void PlayerStatsModule::UpdateHealth(engine::GameObject* attacker, int32_t value) {
  SERVER_ONLY();
  Health = std::clamp(value, 0, std::max(0, MaxHealth()));
  if (Health <= 0) Death(attacker);
}

void PlayerStatsModule::UpdateMana(int32_t value) {
  SERVER_ONLY();
  if (value < 0) return;
  Mana = std::min(value, MaxMana());
}

void PlayerStatsModule::UpdateStamina(int32_t value) {
  SERVER_ONLY();
  if (value < 0) return;
  Stamina = std::min(value, MaxStamina());
}

void PlayerStatsModule::UpdateFood(int32_t value) {
  SERVER_ONLY();
  Food = std::clamp(value, 0, GameSettings::MaxFood);
}

void PlayerStatsModule::LoadStats(const ApiPlayerResult& player) {
  SERVER_ONLY();
  Level = player.Level;
  Experience = player.Experience;
  PlayerName = player.Name;
  PlayerGender = static_cast<game::Gender>(player.Gender);
  Alive = player.Alive;
  // Food keeps the saved value as it is; only the vitals go through their clamps.
  Food = player.FoodTime;
  UpdateHealth(nullptr, player.Health);
  UpdateMana(player.Mana);
  UpdateStamina(player.Stamina);
}

ApiPlayerStatsResource PlayerStatsModule::StatsRecord() const {
  const engine::Vector3 position = transform().position();
  ApiPlayerStatsResource record;
  record.Name = PlayerName;
  record.Alive = Alive;
  record.Level = Level;
  record.Experience = Experience;
  record.PosX = position.x;
  record.PosY = position.y;
  record.Health = Health;
  record.Mana = Mana;
  record.Stamina = Stamina;
  record.Gender = static_cast<int32_t>(PlayerGender.Value());
  record.FoodTime = Food;
  return record;
}

void PlayerStatsModule::Death(engine::GameObject* /*killer*/) {}

void PlayerStatsModule::OnAlive(bool /*oldValue*/, bool /*newValue*/) {}
void PlayerStatsModule::OnLevel(int32_t /*oldValue*/, int32_t /*newValue*/) {}
void PlayerStatsModule::OnExperience(int64_t /*oldValue*/, int64_t /*newValue*/) {}
void PlayerStatsModule::OnHealth(int32_t /*oldValue*/, int32_t /*newValue*/) {}

bool PlayerStatsModule::LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext&,
                                 std::string&) {
  LoadStats(loaded.Player);
  return true;
}

void PlayerStatsModule::SaveTo(ApiSavePlayerResource& record) const {
  record.Stats = StatsRecord();
}

}  // namespace game
