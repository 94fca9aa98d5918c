#include <memory>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerRecords.h"
#include "game/player/PlayerAssembly.h"
#include "game/player/PlayerParts.h"
#include "game/player/SaveQueue.h"

// Every save of a character is built here and handed to the server's save queue.

namespace game {

ApiSavePlayerResource PlayerAssembly::BuildSaveRecord(const PlayerModule& player) const {
  ApiSavePlayerResource record;
  SavePlayerParts(player.gameObject(), record);
  return record;
}

void PlayerAssembly::Save(PlayerModule& player, std::function<void(bool)> done) const {
  // Its token was cleared with the account: that is no fault, and nothing is left to write.
  if (player.credentialDeleted()) {
    if (done) done(false);
    return;
  }
  if (player.ServerPlayerJwt.empty()) {
    engine::Log::Error("Can't save player data. JWT is empty.");
    if (done) done(false);
    return;
  }
  if (!player.DataLoaded) {
    if (done) done(false);
    return;
  }
  SaveQueue* queue = SaveQueue::Of(player.engine());
  if (!queue) {
    engine::Log::Error("Can't save player data: there is no network manager");
    if (done) done(false);
    return;
  }
  queue->Enqueue(player, BuildSaveRecord(player), std::move(done));
}

}  // namespace game
