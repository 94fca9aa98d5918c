#include "game/world/TeleportValidatorModule.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/net/SideGuards.h"
#include "game/world/MapSpots.h"
#include "game/world/MapTeleport.h"
#include "game/world/WorldModule.h"

namespace game {

namespace {

bool Blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// The spot a teleport leads to: in its own map first, else the one spot of that name in the
// other maps.
engine::GameObject* DestinationOf(const MapTeleport& teleport) {
  engine::Engine& engine = teleport.gameObject().engine();
  const std::string& name = teleport.destinationSpot;
  if (auto* spot = FindSpot(engine, teleport.gameObject().scene(), name)) return spot;
  std::vector<engine::GameObject*> elsewhere = FindSpots(engine, name);
  if (elsewhere.size() > 1) {
    engine::Log::Warning("Destination spot '{}' of {} is in {} maps; which one is meant is unclear",
                         name, teleport.gameObject().name(), elsewhere.size());
    return nullptr;
  }
  return elsewhere.empty() ? nullptr : elsewhere.front();
}

}  // namespace

void TeleportValidatorModule::Start() { StartRoutine(BuildWhenWorldIsLoaded()); }

engine::Routine TeleportValidatorModule::BuildWhenWorldIsLoaded() {
  // Objects of a map are made before the engine's side is up; the side decides once it is.
  co_await engine::WaitUntil(
      [this] { return engine::net::ServerActive(*this) || engine::net::ClientActive(*this); });
  if (!engine::net::ServerActive(*this)) {
    gameObject().engine().Destroy(gameObject());
    co_return;
  }
  // Without a world root the maps were loaded by the start-up, before any object started.
  if (auto* found = gameObject().engine().FindObjectOfType<WorldModule>(true)) {
    // A frame at a time: a handle held in the frame, never in an awaited temporary.
    const engine::Ref<WorldModule> world(found);
    while (world && !world->WorldIsLoaded) co_await engine::NextFrame();
  }
  BuildAllowedTeleports();
}

void TeleportValidatorModule::BuildAllowedTeleports() {
  SERVER_ONLY();
  built_ = true;
  allowedTeleports.clear();
  for (const MapTeleport* teleport : gameObject().engine().FindObjectsOfType<MapTeleport>(true)) {
    if (Blank(teleport->destinationSpot)) continue;
    engine::GameObject* spot = DestinationOf(*teleport);
    if (!spot) {
      engine::Log::Warning("Destination spot '{}' was not found in {}", teleport->destinationSpot,
                           teleport->gameObject().name());
      continue;
    }
    allowedTeleports.push_back({teleport->gameObject().transform().position(),
                                spot->transform().position(), teleportTolerance});
  }
}

bool TeleportValidatorModule::IsTeleportAuthorized(engine::Vector3 from, engine::Vector3 to) const {
  SERVER_ONLY_OR(false);
  return std::any_of(allowedTeleports.begin(), allowedTeleports.end(),
                     [&](const AllowedTeleport& jump) {
                       return (from - jump.origin).Magnitude() <= jump.tolerance &&
                              (to - jump.destination).Magnitude() <= jump.tolerance;
                     });
}

bool TeleportValidatorModule::IsRespawnSpotAuthorized(engine::Vector3 position,
                                                      const std::string& spotName) const {
  SERVER_ONLY_OR(false);
  for (engine::GameObject* spot : FindSpots(gameObject().engine(), spotName))
    if ((position - spot->transform().position()).Magnitude() <= kRespawnSpotRadius) return true;
  return false;
}

}  // namespace game
