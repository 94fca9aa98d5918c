#include "game/world/MapGridModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "game/core/PlayerMapModule.h"

namespace game {

MapGridModule* MapGridModule::OfLocalPlayer(engine::Engine& engine) {
  const std::vector<MapGridModule*> grids = engine.FindObjectsOfType<MapGridModule>(true);
  if (grids.empty()) return nullptr;
  // A client keeps the maps it showed before loaded for a while: the one that counts is the
  // character's.
  auto* client = engine.FindSubsystem<engine::net::NetworkClient>();
  engine::net::NetworkIdentity* player = client ? client->localPlayer() : nullptr;
  if (auto* map = player ? player->GetComponent<PlayerMapModule>() : nullptr) {
    for (MapGridModule* grid : grids)
      if (grid->gameObject().scene() == map->CurrentSceneName.Value()) return grid;
    return nullptr;
  }
  return grids.front();
}

}  // namespace game
