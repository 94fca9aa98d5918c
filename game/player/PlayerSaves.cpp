/*
 * Builds a character's save record from its parts and posts it in a routine that runs on the
 * network module and copes with the player object going away. Saves sharing a queue object are
 * posted one at a time, because each accepted save returns a new token for the next one to send.
 */
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/ApiModule.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerRecords.h"
#include "game/core/PlayerStatsModule.h"
#include "game/player/PlayerAssembly.h"
#include "game/player/PlayerParts.h"

// Every save of a character is built and posted here.

namespace game {

namespace {

engine::Routine SaveRoutine(engine::Ref<PlayerModule> player,
                            std::shared_ptr<PlayerModule::SaveQueue> queue,
                            ApiSavePlayerResource record, std::string url, std::string name,
                            std::function<void(bool)> done) {
  while (queue->busy) co_await engine::NextFrame();
  // Nothing suspends between the test above and this line, so routines resumed on one thread
  // cannot both get through.
  queue->busy = true;
  // Read after the wait, since the save before may have replaced the token. Once the player is
  // gone, the queue's copy serves instead.
  if (player) queue->jwt = player->ServerPlayerJwt;
  record.Jwt = queue->jwt;
  ApiResponse<ApiSavePlayerResult> answer =
      co_await ApiModule::Post<ApiSavePlayerResult>(url, record);
  queue->busy = false;
  if (answer.HasErrors) {
    engine::Log::Error("Can't save player {}. Error: {}", name, answer.Message);
    if (done) done(false);
    co_return;
  }
  queue->jwt = answer.Object.Jwt;
  if (player) player->ServerPlayerJwt = answer.Object.Jwt;
  if (done) done(true);
}

}  // namespace

// Parts without a share in the record add nothing.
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
  // A character not yet fully loaded must not be saved: its unfilled parts would go out as if they
  // were its real state.
  if (!player.DataLoaded) {
    if (done) done(false);
    return;
  }
  NetworkModule* network = player.engine().FindSingleton<NetworkModule>();
  if (!network) {
    engine::Log::Error("Can't save player data: there is no network manager");
    if (done) done(false);
    return;
  }
  PlayerStatsModule* stats = player.stats();
  const std::string name = stats ? stats->PlayerName.Value() : player.gameObject().name();
  // The record is built now, so it holds the state at this call even if the routine first has to
  // wait.
  network->StartRoutine(
      SaveRoutine(engine::Ref<PlayerModule>(&player), player.saveQueue(), BuildSaveRecord(player),
                  network->Settings().SavePlayerFunctionEndpoint, name, std::move(done)));
}

}  // namespace game
