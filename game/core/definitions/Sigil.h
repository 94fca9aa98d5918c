#pragma once
#include <cstdint>
#include <string>

#include "game/core/Identifiers.h"
#include "game/core/definitions/Translate.h"

namespace game {

class DatabaseModule;

class Sigil {
 public:
  SigilIdentifier SigilId = SigilIdentifier::None;
  std::string SigilIcon;  // picture asset path
  std::string SigilName;  // translation keys
  std::string SigilInfo;
  int32_t SigilPrice = 0;  // Old Coins, unranked
  float SigilPower = 0;    // percent, unranked

  // Price and power at a star rank: ranks above five count as five, and an unranked sigil (or
  // a rank without definition) keeps its own values.
  int32_t CalculatePricePerRank(StarRankIdentifier rank, const DatabaseModule& database) const;
  float CalculatePowerPerRank(StarRankIdentifier rank, const DatabaseModule& database) const;

  std::string TranslatedSigilName(const Translate& translate) const;
  std::string TranslatedSigilInfo(const Translate& translate) const;
};

}  // namespace game
