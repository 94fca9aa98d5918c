#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/ApiRecords.h"

// Backend records of the deliveries of purchases.

namespace game {

struct ApiPlayerDeliveryData {
  std::string Id;
  int32_t Gems = 0;
  int32_t PremiumDays = 0;
};

struct ApiPlayerDeliveryResource {
  std::string Jwt;
  std::string PlayerDeliveryId;
};

// Each record of this file, once.
#define EMBERVEIL_DELIVERY_RECORDS(X) \
  X(ApiPlayerDeliveryData)            \
  X(ApiPlayerDeliveryResource)
EMBERVEIL_DELIVERY_RECORDS(EMBERVEIL_API_RECORD_DECLARE)

}  // namespace game
