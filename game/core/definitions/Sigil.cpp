/*
 * Works out the price and power of a sigil at a star rank, and its display texts. Both
 * calculations fetch the rank through RankOf first and return the unranked value when it gives
 * null; the price is rounded to a whole number, the power stays a float.
 */
#include "game/core/definitions/Sigil.h"

#include <algorithm>

#include "engine/core/Rounding.h"
#include "game/core/DatabaseModule.h"
#include "game/core/GameUtilities.h"
#include "game/core/definitions/StarRank.h"

namespace game {

namespace {

// Takes the enum's number as the star count: 7 is looked up as 5, while 0 or less gives null
// without asking the database.
const StarRank* RankOf(StarRankIdentifier rank, const DatabaseModule& database) {
  const int32_t stars = std::min(static_cast<int32_t>(rank), 5);
  if (stars <= 0) return nullptr;
  return database.GetStarRank(static_cast<StarRankIdentifier>(stars));
}

}  // namespace

int32_t Sigil::CalculatePricePerRank(StarRankIdentifier rank,
                                     const DatabaseModule& database) const {
  const StarRank* starRank = RankOf(rank, database);
  if (!starRank) return SigilPrice;
  const float price = static_cast<float>(SigilPrice);
  return engine::RoundToInt(starRank->SigilBoostPercent * price * 100.0f + price);
}

float Sigil::CalculatePowerPerRank(StarRankIdentifier rank, const DatabaseModule& database) const {
  const StarRank* starRank = RankOf(rank, database);
  if (!starRank) return SigilPower;
  return SigilPower + SigilPower * starRank->SigilBoostPercent * 100.0f;
}

std::string Sigil::TranslatedSigilName(const Translate& translate) const {
  return GameUtilities::CapitalizeAll(translate(SigilName), false);
}

std::string Sigil::TranslatedSigilInfo(const Translate& translate) const {
  return translate(SigilInfo);
}

}  // namespace game
