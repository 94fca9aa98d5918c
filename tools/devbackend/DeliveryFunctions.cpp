/*
 * Lists a player's pending deliveries and marks them confirmed, one at a time. Both handlers take
 * the player from the token in the request, so a caller reaches only the deliveries of that
 * token's player. DeliveryFunctions ties each handler to its function name, permitted caller and
 * request record.
 */
#include "tools/devbackend/ApiError.h"
#include "tools/devbackend/BackendFunction.h"
#include "tools/devbackend/Database.h"
#include "tools/devbackend/Records.h"
#include "tools/devbackend/Tokens.h"

namespace devbackend {
namespace {

// The deliveries not yet confirmed, oldest first.
Answer GetPlayerDeliveries(FunctionContext& context, const Json& request) {
  const int64_t playerId = RequirePlayerToken(context.Db, request["Jwt"].get<std::string>());
  Json list = Json::array();
  auto rows = context.Db.Query(
      "SELECT id, gems, premium_days FROM deliveries WHERE player_id = ? AND confirmed_at IS NULL"
      " ORDER BY created_at, rowid",
      playerId);
  while (rows.Step()) {
    list.push_back({{"Id", rows.Text(0)}, {"Gems", rows.Int(1)}, {"PremiumDays", rows.Int(2)}});
  }
  return Answer::Many(std::move(list));
}

// Confirming twice is refused, so that a delivery is never handed out twice.
Answer ConfirmPlayerDelivery(FunctionContext& context, const Json& request) {
  Transaction transaction(context.Db);
  const int64_t playerId = RequirePlayerToken(context.Db, request["Jwt"].get<std::string>());
  // The confirmed_at condition sits in the UPDATE itself, so test and change are one step and a
  // second confirmation matches no row.
  context.Db
      .Query(
          "UPDATE deliveries SET confirmed_at = ? WHERE id = ? AND player_id = ?"
          " AND confirmed_at IS NULL",
          context.Now, request["PlayerDeliveryId"].get<std::string>(), playerId)
      .Run();
  // An unknown id, another player's delivery and one already confirmed all end here with the same
  // answer; the throw rolls the transaction back.
  if (context.Db.Changes() == 0) {
    throw ApiError(status::kNotFound, "There is no pending delivery with this id.");
  }
  transaction.Commit();
  return Answer::None();
}

}  // namespace

std::vector<BackendFunction> DeliveryFunctions() {
  return {
      {"GetPlayerDeliveriesFunction", Caller::Server, &records::ApiPlayerJwtResource,
       GetPlayerDeliveries},
      {"ConfirmPlayerDeliveryFunction", Caller::Server, &records::ApiPlayerDeliveryResource,
       ConfirmPlayerDelivery},
  };
}

}  // namespace devbackend
