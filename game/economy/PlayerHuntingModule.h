#pragma once
#include <cstdint>
#include <string>

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncDictionary.h"
#include "game/core/Identifiers.h"
#include "game/core/PlayerRecordPart.h"
#include "game/core/WireRecords.h"

namespace game {

struct ApiLoadPlayerResult;
struct ApiSavePlayerResource;

// The character's progress in every hunt it has begun, with the repeat cooldown of those whose
// reward it collected.
class PlayerHuntingModule final : public engine::net::NetworkBehaviour, public PlayerRecordPart {
 public:
  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  engine::net::SyncDictionary<HuntIdentifier, PlayerHunting> Hunts{this};

  // Server: a hunt already begun is left as it is.
  void AddHunt(HuntIdentifier hunt, int32_t progress, int32_t repeatCooldown, bool collected);

  // Server, at login: the time spent offline counts against each repeat cooldown, which stops
  // at 0.
  void LoadFromRecord(const ApiLoadPlayerResult& record);
  void WriteToSaveRecord(ApiSavePlayerResource& record) const;
};

}  // namespace game
