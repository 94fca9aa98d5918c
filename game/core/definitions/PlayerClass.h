#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Identifiers.h"
#include "game/core/definitions/Translate.h"

namespace game {

// A class the character may change to once it has the level.
struct ClassChangeData {
  PlayerClassIdentifier NewClassId = PlayerClassIdentifier::None;
  int32_t RequiredLevel = 0;
};

class PlayerClass {
 public:
  PlayerClassIdentifier PlayerClassId = PlayerClassIdentifier::None;
  std::string Name;         // translation key
  std::string Description;  // translation key
  int32_t HealthGainPerLevel = 0;
  float HealthRecoverySpeed = 0;  // seconds between natural recoveries
  int32_t ManaGainPerLevel = 0;
  float ManaRecoverySpeed = 0;
  int32_t StaminaGainPerLevel = 0;
  float StaminaRecoverySpeed = 0;
  int32_t SpeedGainPerLevel = 0;
  std::string Icon;                          // picture asset path
  std::vector<AbilityIdentifier> Abilities;  // player abilities, in the order they are given
  std::vector<ClassChangeData> ClassChanges;

  std::string TranslatedName(const Translate& translate) const;
  std::string TranslatedDescription(const Translate& translate) const;

  // The class families: a base class and its advanced class.
  static bool IsArcher(PlayerClassIdentifier id);
  static bool IsFighter(PlayerClassIdentifier id);
  static bool IsMysticOrHealer(PlayerClassIdentifier id);
};

}  // namespace game
