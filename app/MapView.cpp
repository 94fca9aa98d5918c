/*
 * Connects the game's map changes to what the client draws. ShowMapChanges installs two callbacks:
 * one gives a loaded map its tile renderers and tags its confiner areas, the other sizes each
 * follow camera to the bounds it was given. CoverMapChangesWithHud adds the HUD's pictures and so
 * has to run after the HUD exists.
 */
#include "app/MapView.h"

#include <algorithm>
#include <string>

#include "app/MapPlaces.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/TileLayerRenderer.h"
#include "game/hud/HudReferencesModule.h"
#include "game/world/ClientMapChanges.h"

namespace app {

namespace {

using engine::render::Camera;
using engine::render::FollowCamera;

// A map of the world marks no camera bounds of its own: its "MapConfiner" areas, the parts of
// the map, are what the map changes bound the follow camera by.
void MarkConfiners(engine::GameObject& mapRoot) {
  engine::GameObject* layer = mapRoot.FindChild(MapPlaces::kConfinerLayer);
  if (!layer) return;
  for (engine::GameObject* area : layer->children())
    if (area && area->GetComponent<engine::Collider2D>())
      area->SetTag(game::ClientMapChanges::kConfinerTag);
}

// Measures the box around the confiner's points. No points give a zero size, which FitToConfiner
// takes as no bounds.
engine::Vector2 SizeOf(const engine::render::CameraConfiner& confiner) {
  if (confiner.empty()) return {};
  engine::Vector2 least = confiner.points().front(), most = least;
  for (engine::Vector2 p : confiner.points()) {
    least = {std::min(least.x, p.x), std::min(least.y, p.y)};
    most = {std::max(most.x, p.x), std::max(most.y, p.y)};
  }
  return most - least;
}

// The follow camera after a change: sized for the bounds the change gave it.
void FitFollowCamera(engine::Engine& engine) {
  for (FollowCamera* follow : engine.FindObjectsOfType<FollowCamera>())
    if (auto* camera = follow->GetComponent<Camera>())
      FitToConfiner(*camera, SizeOf(follow->Confiner));
}

}  // namespace

void FitToConfiner(Camera& camera, engine::Vector2 size) {
  const engine::Rect output = camera.pixelRect();
  if (output.width <= 0 || output.height <= 0) return;
  // OrthographicSize is half the view's height in world units. An output of 1920 x 1080 starts at
  // 16.875; an area of 20 x 30 allows 15 by its height and 20 * 1080 / 3840 = 5.625 by its width,
  // so 5.625 is used and the view is exactly 20 wide.
  float half = output.height / (2 * kPixelsPerUnit);
  if (size.x > 0 && size.y > 0)
    half = std::min({half, size.y / 2, size.x * output.height / (2 * output.width)});
  camera.OrthographicSize = half;
}

void ShowMapChanges(engine::Engine& engine, engine::render::TextureCache& textures,
                    const std::filesystem::path& content) {
  auto& changes = game::ClientMapChanges::Of(engine);
  changes.content = content;
  // Both callbacks hold references, so textures and engine must outlive their last call.
  changes.onLoaded = [&textures](engine::GameObject& mapRoot) {
    engine::render::AddTileLayerRenderers(mapRoot, textures);
    MarkConfiners(mapRoot);
  };
  changes.applyCameraDistance = [&engine] { FitFollowCamera(engine); };
}

void CoverMapChangesWithHud(engine::Engine& engine) {
  auto* hud = engine.FindSingleton<game::HudReferencesModule>();
  if (!hud) return;
  auto& changes = game::ClientMapChanges::Of(engine);
  changes.background = hud->Background;
  changes.fadeOutPicture = hud->FadeOutEffect;
  changes.fadeInPicture = hud->FadeInEffect;
}

}  // namespace app
