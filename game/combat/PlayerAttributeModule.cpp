#include "game/combat/PlayerAttributeModule.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Rounding.h"
#include "engine/net/SideGuards.h"
#include "game/combat/ConditionModule.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerRecords.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/PlayerClass.h"

namespace game {

namespace {

// Saturated, so that a broken saved level cannot overflow the maxima.
int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int32_t Grown(int32_t base, int32_t level, int32_t gainPerLevel) {
  return Saturate(int64_t{base} + int64_t{level} * gainPerLevel);
}

// A percentage of the value, rounded, added to it.
int32_t AddPercent(int32_t value, float percent) {
  return Saturate(int64_t{value} +
                  engine::RoundToInt(percent / 100.0f * static_cast<float>(value)));
}

}  // namespace

void PlayerAttributeModule::Awake() {
  stats_ = GetComponent<PlayerStatsModule>();
  conditions_ = GetComponent<ConditionModule>();
}

void PlayerAttributeModule::LoadAttributes(
    const std::vector<ApiPlayerAttributeResult>& attributes) {
  SERVER_ONLY();
  for (const ApiPlayerAttributeResult& saved : attributes) {
    const auto type = static_cast<AttributeType>(saved.AttributeId);
    const PlayerAttribute attribute{
        .AttributeType = type,
        .Experience = saved.Experience,
        .Level = std::max(saved.Level, GameSettings::MinAttributeLevel)};
    if (!Attributes.Add(type, attribute))
      engine::Log::Warning("Attribute {} is saved twice; the first entry is kept",
                           saved.AttributeId);
  }
}

std::vector<ApiPlayerAttributeResource> PlayerAttributeModule::AttributeRecords() const {
  std::vector<ApiPlayerAttributeResource> records;
  records.reserve(Attributes.size());
  for (const auto& [type, attribute] : Attributes)
    records.push_back({.AttributeId = static_cast<int32_t>(type),
                       .Experience = attribute.Experience,
                       .Level = attribute.Level});
  return records;
}

int32_t PlayerAttributeModule::Level() const { return stats_ ? stats_->Level.Value() : 0; }

int32_t PlayerAttributeModule::MaxHealth() const {
  int32_t value = Grown(GameSettings::BaseMaxHealth, Level(),
                        playerClass_ ? playerClass_->HealthGainPerLevel : 0);
  value = AddPercent(value, static_cast<float>(LifeSigilPower()));
  if (conditions_) value = AddPercent(value, static_cast<float>(conditions_->HealthBoost.Value()));
  return value;
}

int32_t PlayerAttributeModule::MaxMana() const {
  int32_t value =
      Grown(GameSettings::BaseMaxMana, Level(), playerClass_ ? playerClass_->ManaGainPerLevel : 0);
  if (conditions_) value = AddPercent(value, static_cast<float>(conditions_->ManaBoost.Value()));
  return value;
}

int32_t PlayerAttributeModule::MaxStamina() const {
  int32_t value = Grown(GameSettings::BaseMaxStamina, Level(),
                        playerClass_ ? playerClass_->StaminaGainPerLevel : 0);
  if (conditions_) value = AddPercent(value, conditions_->StaminaBoost.Value());
  return value;
}

bool PlayerAttributeModule::LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext&,
                                     std::string&) {
  LoadAttributes(loaded.Attributes);
  return true;
}

void PlayerAttributeModule::SaveTo(ApiSavePlayerResource& record) const {
  record.Attributes = AttributeRecords();
}

float PlayerAttributeModule::Speed() const {
  if (conditions_ && conditions_->Paralyzed.Value()) return 0;
  const int32_t boost = conditions_ ? conditions_->SpeedBoost.Value() : 0;
  return std::clamp(static_cast<float>(GameSettings::PlayerBaseSpeed + boost), 0.0f,
                    GameSettings::MaxPlayerFullSpeed);
}

}  // namespace game
