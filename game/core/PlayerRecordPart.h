#pragma once
#include <string>

namespace game {

struct ApiLoadPlayerResult;
struct ApiSavePlayerResource;
struct PlayerSpawnMessage;

// What a part knows of the login that loads it, beyond the loaded record.
struct LoadContext {
  const PlayerSpawnMessage& message;
};

// A player component that carries a part of the character's record: it takes its part of the
// loaded record at login and writes its part of the save record at each save. The player's
// list of components (game/player) calls every part, in its order.
class PlayerRecordPart {
 public:
  virtual ~PlayerRecordPart() = default;

  // Server, at login. False with the reason refuses the login (a broken field); the half-made
  // player object is then destroyed.
  virtual bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                        std::string& error) = 0;
  // Server, at each save, reading the component as it stands now.
  virtual void SaveTo(ApiSavePlayerResource& record) const = 0;
};

}  // namespace game
