/*
 * Carries out the client's map changes in one coroutine, ChangeMap, which the other functions
 * serve. Loading goes through the replaceable `load` function, with LoadFromWorld as the default,
 * and the new map's root is then handed to onLoaded. The old maps go only after the new one is in,
 * and the camera is bound after that, so its confiner is sought by scene name among what remains.
 * While it lives, the object is the engine's IMapChanges singleton unless another takes its place.
 */
#include "game/world/ClientMapChanges.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/assets/MapLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraConfiner.h"
#include "engine/render/FollowCamera.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerMapModule.h"
#include "game/core/PlayerMovementModule.h"
#include "game/world/WorldMap.h"
#include "game/world/WorldModule.h"

namespace game {

namespace {

using engine::render::CameraConfiner;
using engine::render::FollowCamera;

// The tagged object is preferred, then any follow camera; inactive objects count in both searches.
// Null when there is none, so callers have to check.
FollowCamera* FindFollowCamera(engine::Engine& engine) {
  if (engine::GameObject* tagged =
          engine.FindWithTag(engine::render::kFollowCameraTag, /*includeInactive=*/true))
    if (auto* follow = tagged->GetComponent<FollowCamera>()) return follow;
  return engine.FindObjectOfType<FollowCamera>(/*includeInactive=*/true);
}

void SetShown(const engine::Ref<engine::GameObject>& picture, bool shown) {
  if (engine::GameObject* object = picture.Get()) object->SetActive(shown);
}

// The confiner's outline in world units: a polygon collider's own points, any other shape its box.
CameraConfiner ConfinerOf(const engine::GameObject& object) {
  // Fewer than three points enclose no area; such a polygon is treated like any other collider and
  // gives its box.
  if (auto* polygon = object.GetComponent<engine::physics::PolygonCollider2D>();
      polygon && polygon->points().size() >= 3) {
    const engine::Vector3 at = object.transform().position();
    std::vector<engine::Vector2> points;
    // Points are stored relative to the object: at position (100, 0) with offset (1, 2), the point
    // (3, 4) becomes (104, 6).
    for (engine::Vector2 p : polygon->points())
      points.push_back({at.x + polygon->offset().x + p.x, at.y + polygon->offset().y + p.y});
    return CameraConfiner::Polygon(std::move(points));
  }
  if (auto* collider = object.GetComponent<engine::Collider2D>()) {
    const engine::Rect box = collider->bounds();
    if (box.width > 0 && box.height > 0) return CameraConfiner::Box(box);
  }
  // An empty confiner means no usable shape, and BoundCamera passes over it.
  return {};
}

// Tests the collider's bounding box, for a polygon too; an object without a collider holds
// nothing.
bool Holds(const engine::GameObject& object, engine::Vector2 at) {
  const auto* collider = object.GetComponent<engine::Collider2D>();
  return collider && collider->bounds().Contains(at);
}

}  // namespace

ClientMapChanges& ClientMapChanges::Of(engine::Engine& engine) {
  // Looked up before adding, so repeated calls share one instance and its settings.
  if (auto* found = engine.FindSubsystem<ClientMapChanges>()) return *found;
  return engine.AddSubsystem<ClientMapChanges>(engine);
}

ClientMapChanges::ClientMapChanges(engine::Engine& engine) : engine_(engine) {
  // A default that may be replaced after construction; it captures this object, so a copy of it
  // must not be called once the object is gone.
  load = [this](const std::string& sceneName) { return LoadFromWorld(sceneName); };
  engine_.SetSingleton<IMapChanges>(this);
}

ClientMapChanges::~ClientMapChanges() {
  // Cleared only while it still points here, so an implementation registered later stays in place.
  if (engine_.FindSingleton<IMapChanges>() == this) engine_.SetSingleton<IMapChanges>(nullptr);
}

bool ClientMapChanges::LoadFromWorld(const std::string& sceneName) {
  const WorldModule* world = engine_.FindObjectOfType<WorldModule>(/*includeInactive=*/true);
  if (!world) {
    engine::Log::Error("Map: no world root to find the map '{}' in", sceneName);
    return false;
  }
  // The same place as on the server, so that positions mean the same on both sides.
  float offsetX = 0;
  // Each entry passed moves the offset on by one spacing, so the third map lies at twice
  // kMapSpacing. The order of worldScenes thus decides where maps lie and has to agree with the
  // server's.
  for (const std::string& file : world->worldScenes) {
    // Compared without folder and extension: "maps/Town.json" answers to "Town". The first match
    // wins.
    if (std::filesystem::path(file).stem().string() == sceneName) {
      try {
        LoadWorldMap(engine_, file, {.offset = {offsetX, 0}, .content = content});
        return true;
      } catch (const std::exception& e) {
        // A load that throws becomes a logged false, so ChangeMap runs on and still releases the
        // character.
        engine::Log::Error("Map: {}", e.what());
        return false;
      }
    }
    offsetX += WorldModule::kMapSpacing;
  }
  engine::Log::Error("Map: '{}' is not a map of this world", sceneName);
  return false;
}

void ClientMapChanges::UnloadAllBut(const std::string& sceneName) {
  for (engine::GameObject* root : engine::assets::LoadedMapRoots(engine_))
    if (root->scene() != sceneName) engine::assets::UnloadMap(engine_, root->scene());
}

bool ClientMapChanges::BoundCamera(PlayerMapModule& player, const std::string& sceneName) {
  FollowCamera* follow = FindFollowCamera(engine_);
  // A map split into parts tags each part: the one the character stands in bounds the camera,
  // the first one when it stands in none.
  const engine::Vector2 at(player.transform().position());
  CameraConfiner confiner;
  for (engine::GameObject* object : engine_.FindGameObjectsWithTag(kConfinerTag, true)) {
    if (object->scene() != sceneName) continue;
    CameraConfiner shape = ConfinerOf(*object);
    if (shape.empty()) continue;
    const bool holds = Holds(*object, at);
    // The first usable shape is kept as a fallback until one holds the character. With shapes A, B
    // and C and the character in B, A is taken, B replaces it and the loop ends.
    if (confiner.empty() || holds) confiner = std::move(shape);
    if (holds) break;
  }
  // Without a camera the answer still tells whether the map has a confiner, which is what the
  // caller's error message is about.
  if (!follow) return !confiner.empty();
  follow->Confiner = std::move(confiner);
  follow->Target = &player.gameObject();
  // Without bounds the camera still follows: a character out of view is as stuck as a frozen one.
  follow->SetEnabled(true);
  follow->Snap();
  // Read from the camera because the local confiner was moved from above.
  return !follow->Confiner.empty();
}

void ClientMapChanges::ShowPictures(bool changing) {
  if (changing) {
    // The flag is set only by a successful load, so after a failed first one the next change uses
    // the background again.
    if (!firstSceneLoaded_)
      SetShown(background, true);
    else
      SetShown(fadeOutPicture, true);
    SetShown(fadeInPicture, false);
    return;
  }
  SetShown(background, false);
  SetShown(fadeOutPicture, false);
  SetShown(fadeInPicture, true);
}

// The name is taken by value because the routine needs it after its waits. The player is only
// referenced, and its movement component is kept as a pointer, so both must live until the routine
// ends or is stopped.
engine::Routine ClientMapChanges::ChangeMap(PlayerMapModule& player, std::string sceneName) {
  PlayerMovementModule* movement = player.GetComponent<PlayerMovementModule>();
  if (movement) movement->StartWaitingSceneChange();
  ShowPictures(true);
  if (FollowCamera* follow = FindFollowCamera(engine_)) follow->SetEnabled(false);

  co_await engine::WaitForSeconds(kFadeDelay);
  // A map that is already in is not loaded again, and onLoaded is not called for it.
  bool loaded = engine::assets::IsMapLoaded(engine_, sceneName);
  if (!loaded) {
    // An unset `load` counts as a failure; calling an empty std::function would throw.
    loaded = load && load(sceneName);
    if (loaded && onLoaded)
      if (engine::GameObject* root = engine::assets::LoadedMapRoot(engine_, sceneName))
        onLoaded(*root);
  }
  // Every other map goes, the old one and any a change cut short had brought in. A map that
  // would not load leaves the old one standing rather than nothing at all.
  if (loaded) UnloadAllBut(sceneName);
  co_await engine::NextFrame();

  if (!BoundCamera(player, sceneName))
    engine::Log::Error("Map: '{}' has no object tagged '{}' to bound the camera", sceneName,
                       kConfinerTag);
  if (applyCameraDistance) applyCameraDistance();
  co_await engine::WaitForSeconds(kCameraSettle);
  // Looked up afresh, since a pointer taken before the wait might no longer be valid.
  if (FollowCamera* follow = FindFollowCamera(engine_)) follow->InvalidateCache();
  if (movement) movement->FinishWaitingSceneChange();

  ShowPictures(false);
  // Only the first successful change records the time; later ones leave it alone.
  if (loaded && !firstSceneLoaded_) {
    firstSceneLoaded_ = true;
    GameSettings::Runtime(engine_).SceneLoadedTime = engine_.time().time;
  }
}

}  // namespace game
