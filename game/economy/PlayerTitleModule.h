#pragma once
#include <string>

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncDictionary.h"
#include "game/core/Identifiers.h"
#include "game/core/PlayerRecordPart.h"

namespace game {

struct ApiLoadPlayerResult;
struct ApiSavePlayerResource;
struct Title;

// The titles the backend granted the character, each with whether it is the one shown under
// the character's name.
class PlayerTitleModule final : public engine::net::NetworkBehaviour, public PlayerRecordPart {
 public:
  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  engine::net::SyncDictionary<TitleIdentifier, bool> Titles{this};

  // The definition of the title shown under the name (the first marked one), or null.
  const Title* ActiveTitle() const;

  // Server: a title already owned keeps its flag.
  void AddTitle(TitleIdentifier title, bool equipped);

  // Server, at login.
  void LoadFromRecord(const ApiLoadPlayerResult& record);
  void WriteToSaveRecord(ApiSavePlayerResource& record) const;
};

}  // namespace game
