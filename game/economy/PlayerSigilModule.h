#pragma once
#include <string>

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncDictionary.h"
#include "game/core/Identifiers.h"
#include "game/core/PlayerRecordPart.h"

namespace game {

struct ApiLoadPlayerResult;
struct ApiSavePlayerResource;

// The sigils the character owns, each with the star rank it has been raised to.
class PlayerSigilModule final : public engine::net::NetworkBehaviour, public PlayerRecordPart {
 public:
  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  // A sigil bought and never upgraded has the rank None.
  engine::net::SyncDictionary<SigilIdentifier, StarRankIdentifier> Sigils{this};

  // Server: a sigil already owned keeps its rank.
  void AddNewSigil(SigilIdentifier sigil, StarRankIdentifier rank);

  // Server, at login.
  void LoadFromRecord(const ApiLoadPlayerResult& record);
  void WriteToSaveRecord(ApiSavePlayerResource& record) const;
};

}  // namespace game
