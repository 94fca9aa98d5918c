/*
 * Empties the world so that the characters' final saves are queued, then steps the engine until
 * the save queue is empty, the time bound passes or the caller cuts it short. The set of
 * characters to report on is taken once, after the world is emptied and before the first forced
 * retry. A callback on the queue tallies the answers for that set, and whatever the queue still
 * holds for it at the end counts as undelivered.
 */
#include "game/player/ShutdownSaver.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "game/core/ConnectionMessages.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerModule.h"
#include "game/player/SaveQueue.h"

namespace game {

namespace {

constexpr const char* kShuttingDown = "server_shutting_down_message";

// Logins end, the clients hear why, and every character leaves the world: each object's end
// queues its final save.
void EmptyTheWorld(engine::Engine& engine) {
  // Without a server there is nobody to tell or disconnect, but the players are still destroyed
  // below so that their saves are queued.
  auto* server = engine::net::NetworkServer::Find(engine);
  if (auto* network = engine.FindSingleton<NetworkModule>()) network->RefuseLogins(kShuttingDown);
  if (server) {
    for (const auto& [id, connection] : server->connections())
      connection->Send(ConnectionFailureMessage{kShuttingDown});
  }
  engine.Step();  // the notices go out
  for (PlayerModule* player : engine.FindObjectsOfType<PlayerModule>(true)) {
    auto* identity = player->netIdentity();
    engine::net::NetworkConnection* connection =
        identity ? identity->connectionToClient() : nullptr;
    // A character that stays in the world without a client has no connection to go through, so its
    // object is destroyed directly.
    if (connection && server)
      server->DestroyPlayerForConnection(*connection);
    else
      engine.Destroy(player->gameObject());
  }
  engine.Step();  // the objects go
  if (server) {
    // The pointers are copied first, so that Disconnect is free to change the connection map
    // without upsetting the loop over it.
    std::vector<engine::net::NetworkConnection*> open;
    for (const auto& [id, connection] : server->connections()) open.push_back(connection.get());
    for (auto* connection : open) connection->Disconnect();
  }
}

}  // namespace

ShutdownSaver::Summary ShutdownSaver::Run(engine::Engine& engine, int ticksPerSecond,
                                          const std::function<bool()>& cutShort) {
  engine::Engine::Scope scope(engine);
  Summary summary;
  engine::Log::Info("Stopping: logins refused, saving every character");
  EmptyTheWorld(engine);
  SaveQueue* queue = SaveQueue::Find(engine);
  if (!queue) {
    engine::Log::Info("Shutdown: no character to save");
    return summary;
  }
  const std::vector<int32_t> pending = queue->PendingCharacters();
  // A set, so a character with several queued saves counts once in the total.
  const std::set<int32_t> toSave(pending.begin(), pending.end());
  summary.characters = static_cast<int>(toSave.size());
  // The callback holds references to locals of this method, so it must be taken off the queue
  // before the method returns.
  queue->onResult = [&](const SaveResult& result) {
    if (!toSave.contains(result.PlayerId)) return;
    switch (result.Result) {
      case SaveResult::Outcome::Delivered:
        ++summary.delivered;
        engine::Log::Info("Shutdown: {} saved", result.Name);
        break;
      case SaveResult::Outcome::Refused:
        ++summary.refused;
        engine::Log::Error("Shutdown: the save of {} was refused: {}", result.Name, result.Message);
        break;
      case SaveResult::Outcome::Dropped:
        ++summary.dropped;
        engine::Log::Info("Shutdown: {} not saved: {}", result.Name, result.Message);
        break;
    }
  };

  // Undelivered saves go again every second while the bound lasts, whatever their pause.
  const auto period = std::chrono::duration<double>(1.0 / std::clamp(ticksPerSecond, 1, 1000));
  const double start = engine.RealTime();
  const double deadline = start + queue->settings().ShutdownSaveSeconds;
  double lastRetry = start;
  queue->RetryNow();
  // The wait covers the whole queue, not only the characters in toSave. An empty cutShort means
  // nobody can cut it short.
  while (queue->size() > 0 && engine.RealTime() < deadline && !(cutShort && cutShort())) {
    if (engine.RealTime() - lastRetry >= 1.0) {
      lastRetry = engine.RealTime();
      queue->RetryNow();
    }
    engine.Step();
    std::this_thread::sleep_for(period);
  }
  queue->onResult = nullptr;

  // Read again after the wait: an id that is still pending here got no final answer in time.
  for (int32_t id : queue->PendingCharacters()) {
    if (!toSave.contains(id)) continue;
    ++summary.undelivered;
    engine::Log::Error(
        "Shutdown: the save of {} was not delivered{}", queue->NameOf(id),
        queue->journaled() ? "; the save journal keeps it for the next start" : " and is lost");
  }
  const std::string line = fmt::format(
      "Shutdown: {} character(s) to save: {} saved, {} refused, {} dropped, {} not delivered",
      summary.characters, summary.delivered, summary.refused, summary.dropped, summary.undelivered);
  engine::Log::Write(summary.AllSaved() ? engine::LogLevel::Info : engine::LogLevel::Error, line);
  return summary;
}

}  // namespace game
