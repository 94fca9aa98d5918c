/*
 * Closes a player's market stall and passes its open state on. StopMarket resets the flag, the
 * goods and the timers on the server, while a client sends both the state found at start and later
 * changes to ApplyStallPresence. Loading reads nothing from the record.
 */
#include "game/economy/PlayerMarketModule.h"

#include "engine/net/SideGuards.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/PlayerRecords.h"

namespace game {

void PlayerMarketModule::Awake() { playerRb = GetComponent<engine::physics::Rigidbody2D>(); }

void PlayerMarketModule::StopMarket() {
  SERVER_ONLY();
  IsMarketActive = false;
  SellingItems.Clear();
  secondsLeft = 0;
  lastMarketTimerTime = 0;
  // Back to the starting value, so that a stall opened later owes its first fee at once.
  lastMarketSessionTime = -3600;
  if (playerRb) playerRb->SetBodyType(engine::physics::RigidbodyType2D::Dynamic);
}

void PlayerMarketModule::OnStartClient() { ApplyStallPresence(IsMarketActive); }

void PlayerMarketModule::OnIsMarketActive(bool, bool newValue) { ApplyStallPresence(newValue); }

void PlayerMarketModule::ApplyStallPresence(bool) {}

bool PlayerMarketModule::LoadFrom(const ApiLoadPlayerResult&, const LoadContext&, std::string&) {
  return true;
}

void PlayerMarketModule::SaveTo(ApiSavePlayerResource& record) const {
  // A character kept in the world by its market saves as one.
  if (!connectionToClient() && IsMarketActive.Value()) record.Address = "offline-market";
}

}  // namespace game
