/*
 * Turns the stored end of premium time into days left and carries it between the character's
 * record and the synchronised value. Loading goes through SetPremiumEndDate, which replaces
 * unusable dates with one in the past, so readers need no special case for a character without
 * premium.
 */
#include "game/economy/PlayerPremiumModule.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Rounding.h"
#include "engine/net/SideGuards.h"
#include "game/core/PlayerRecords.h"

namespace game {

int32_t PlayerPremiumModule::PremiumDays() const {
  const float days =
      static_cast<float>((PremiumEndDate.Value() - engine::DateTime::UtcNow()).TotalDays());
  // With 25 hours left, about 1.04 days round up to 2. A date more than a day past gives a
  // negative number, raised to 0.
  return std::max(0, engine::CeilToInt(days));
}

void PlayerPremiumModule::SetPremiumEndDate(const engine::DateTime& loaded) {
  SERVER_ONLY();
  // The backend sends the smallest date for "never premium": such a premium ended yesterday. So
  // does one dated before year 100, which has no wire form.
  const bool neverPremium = loaded.Ticks() == 0;
  if (neverPremium || loaded < engine::DateTime(100, 1, 1)) {
    // Never having had premium is an ordinary case, so only an out-of-range date is logged.
    if (!neverPremium) {
      engine::Log::Warning("Premium end date {} of {} is out of range: premium ended yesterday",
                           loaded.ToIsoString(), gameObject().name());
    }
    PremiumEndDate = engine::DateTime::UtcNow().AddDays(-1);
    return;
  }
  PremiumEndDate = loaded;
}

std::string PlayerPremiumModule::PremiumEndDateText() const {
  const engine::DateTime& d = PremiumEndDate.Value();
  // Zero padding keeps each field at a fixed width, as in 2030-01-05 07:03:09.
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", d.Year(), d.Month(), d.Day(), d.Hour(),
                     d.Minute(), d.Second());
}

bool PlayerPremiumModule::LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext&,
                                   std::string&) {
  SetPremiumEndDate(loaded.Player.PremiumEndDate);
  return true;
}

void PlayerPremiumModule::SaveTo(ApiSavePlayerResource& record) const {
  record.PremiumEndDate = PremiumEndDateText();
}

}  // namespace game
