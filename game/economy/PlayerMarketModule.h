#pragma once
#include <cstdint>
#include <string>

#include "engine/net/SyncList.h"
#include "engine/net/SyncVar.h"
#include "game/core/PlayerRecordPart.h"
#include "game/core/WireRecords.h"

namespace engine::physics {
class Rigidbody2D;
}

namespace game {

// The player's market stall, which keeps selling while its owner is offline.
class PlayerMarketModule final : public engine::net::NetworkBehaviour, public PlayerRecordPart {
 public:
  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  // Synchronised to every observer, since every client shows the stall's sign: field bit 1 and
  // collection bit 1.
  engine::net::SyncVar<bool> IsMarketActive{this, &PlayerMarketModule::OnIsMarketActive};
  engine::net::SyncList<MarketItem> SellingItems{this};

  // Server: closes the stall and keeps the character in the world (its owner came back).
  void StopMarket();

  void OnStartClient() override;

 protected:
  void Awake() override;

 private:
  void OnIsMarketActive(bool oldValue, bool newValue);
  // The detector child is switched off and the body made static while the stall is open; this
  // comes with the market's rules.
  void ApplyStallPresence(bool open);

  // Server only.
  int32_t secondsLeft = 0;
  float lastMarketTimerTime = 0;
  float lastMarketSessionTime = -3600;  // so that the first fee is due at once

  engine::physics::Rigidbody2D* playerRb = nullptr;  // sibling, taken in Awake
};

}  // namespace game
