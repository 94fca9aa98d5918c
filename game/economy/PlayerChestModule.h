#pragma once
#include <string>

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncSet.h"
#include "game/core/Identifiers.h"
#include "game/core/PlayerRecordPart.h"

namespace game {

struct ApiLoadPlayerResult;
struct ApiSavePlayerResource;

// The chests this character has opened, each once for good; chest objects on the clients read
// the set to draw themselves opened.
class PlayerChestModule final : public engine::net::NetworkBehaviour, public PlayerRecordPart {
 public:
  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  engine::net::SyncSet<ChestIdentifier> Chests{this};

  bool HasChest(ChestIdentifier chest) const { return Chests.Contains(chest); }
  // Server: a chest already recorded stays once.
  void AddChest(ChestIdentifier chest);

  // Server, at login.
  void LoadFromRecord(const ApiLoadPlayerResult& record);
  void WriteToSaveRecord(ApiSavePlayerResource& record) const;
};

}  // namespace game
