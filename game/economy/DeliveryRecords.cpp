/*
 * Lists the fields of each delivery record under their JSON names, one Fields overload per record,
 * for the macro line at the end.
 */
#include "game/economy/DeliveryRecords.h"

#include "game/core/ApiRecordJson.h"

namespace game {

template <typename F>
void Fields(ApiPlayerDeliveryData& r, F&& f) {
  f("Id", r.Id);
  f("Gems", r.Gems);
  f("PremiumDays", r.PremiumDays);
}

template <typename F>
void Fields(ApiPlayerDeliveryResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("PlayerDeliveryId", r.PlayerDeliveryId);
}

EMBERVEIL_DELIVERY_RECORDS(EMBERVEIL_API_RECORD_JSON)

}  // namespace game
