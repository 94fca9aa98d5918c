#pragma once
#include <cstdint>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/net/SyncVar.h"
#include "game/core/PlayerRecordPart.h"
#include "game/core/definitions/PlayerContext.h"

namespace game {

// The character's premium time, kept as the moment it ends.
class PlayerPremiumModule final : public engine::net::NetworkBehaviour,
                                  public PlayerRecordPart,
                                  public IPlayerPremium {
 public:
  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  // Synchronised to every observer; change bit 1. In the past when the character is not premium.
  engine::net::SyncVar<engine::DateTime> PremiumEndDate{this};

  // Whole days left, a started day counting as one; 0 once the end date has passed.
  int32_t PremiumDays() const override;

  // Server: the end date of the loaded character.
  void SetPremiumEndDate(const engine::DateTime& loaded);

  // The end date as the save record carries it: "yyyy-MM-dd HH:mm:ss".
  std::string PremiumEndDateText() const;
};

}  // namespace game
