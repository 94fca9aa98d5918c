/*
 * Moves a character between map scenes and runs the map objects its player taps. The server writes
 * the scene name into a synchronised variable; on the owning client its hook, the start of the
 * local player or a direct request leads to StartMapChange, which keeps a single change routine
 * going. Taps travel the other way, as a command that the server checks before it looks for an
 * action under the point.
 */
#include "game/core/PlayerMapModule.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Transform.h"
#include "engine/net/RemoteCalls.h"
#include "engine/net/SideGuards.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/IMapAction.h"
#include "game/core/IMapChanges.h"
#include "game/core/IPlayerAfkDetector.h"

namespace game {

void PlayerMapModule::RegisterRemoteCalls(engine::net::RemoteCalls<PlayerMapModule>& calls) {
  calls.Command<&PlayerMapModule::ExecuteActionAtPosition>("ExecuteActionAtPosition");
}

void PlayerMapModule::Awake() {
  if (!playerSpotLight)
    if (engine::GameObject* light = gameObject().FindChild(kSpotLightName))
      playerSpotLight = engine::Ref<engine::GameObject>(light);
}

void PlayerMapModule::SetCurrentScene(const std::string& sceneName) {
  SERVER_ONLY();
  CurrentSceneName = sceneName;
  if (auto* afk = GetComponent<IPlayerAfkDetector>()) afk->SetLastSceneChangeTime();
}

void PlayerMapModule::ExecuteActionAtPosition(engine::Vector2 position) {
  SERVER_ONLY();
  // This has to come before the distance test: a comparison with NaN is false, so NaN would pass
  // it.
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
  if (engine::Vector2::Distance(transform().position(), position) > kMaxActionDistance) return;
  const int layer = engine::physics::PhysicsWorld::Of(engine()).layers().NameToLayer("MapAction");
  // Shifting by a negative layer is undefined. Layer 8, for example, gives the mask 256 below.
  if (layer < 0) return;
  engine::Collider2D* collider =
      engine::physics::Physics2D::OverlapPoint(engine(), position, 1 << layer);
  if (!collider) return;
  IMapAction* action = collider->gameObject().GetComponent<IMapAction>();
  // The collider may sit on a child of the object that holds the action.
  if (!action) action = collider->gameObject().GetComponentInParent<IMapAction>();
  if (action) action->ExecuteOnServer(gameObject());
}

void PlayerMapModule::SetPlayerSpotLight(bool active) {
  engine::GameObject* light = playerSpotLight.Get();
  if (!light) return;
  light->SetActive(active);
  for (const auto& component : light->components()) component->SetEnabled(active);
}

// changingTo_ keeps the last scene asked for, so a change the hook already started and finished is
// not run again.
void PlayerMapModule::OnStartLocalPlayer() {
  // The map's name may have arrived before this client knew the object was its own.
  if (mapChange_.done() && changingTo_ != CurrentSceneName.Value()) LoadCurrentScene();
}

void PlayerMapModule::LoadCurrentScene() {
  CLIENT_ONLY();
  if (CurrentSceneName->empty()) return;
  StartMapChange(CurrentSceneName);
}

void PlayerMapModule::OnCurrentSceneName(const std::string& oldValue, const std::string& newValue) {
  if (!isClient() || !isLocalPlayer() || newValue.empty() || newValue == oldValue) return;
  StartMapChange(newValue);
}

void PlayerMapModule::StartMapChange(const std::string& sceneName) {
  auto* changes = engine().FindSingleton<IMapChanges>();
  if (!changes) {
    engine::Log::Warning("Map: no map changes on this client; '{}' is not loaded", sceneName);
    return;
  }
  // The old routine is stopped before the new one starts, so two changes do not overlap.
  StopRoutine(mapChange_);
  changingTo_ = sceneName;
  mapChange_ = StartRoutine(changes->ChangeMap(*this, sceneName));
}

}  // namespace game
