#include "game/economy/PlayerMarketModule.h"

#include "engine/net/SideGuards.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void PlayerMarketModule::Awake() { playerRb = GetComponent<engine::physics::Rigidbody2D>(); }

void PlayerMarketModule::StopMarket() {
  SERVER_ONLY();
  IsMarketActive = false;
  SellingItems.Clear();
  secondsLeft = 0;
  lastMarketTimerTime = 0;
  lastMarketSessionTime = -3600;
  if (playerRb) playerRb->SetBodyType(engine::physics::RigidbodyType2D::Dynamic);
}

void PlayerMarketModule::OnStartClient() { ApplyStallPresence(IsMarketActive); }

void PlayerMarketModule::OnIsMarketActive(bool, bool newValue) { ApplyStallPresence(newValue); }

void PlayerMarketModule::ApplyStallPresence(bool) {}

}  // namespace game
