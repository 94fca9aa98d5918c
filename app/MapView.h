#pragma once
#include <filesystem>

#include "engine/core/Math.h"

namespace engine {
class Engine;
}
namespace engine::render {
class Camera;
class TextureCache;
}  // namespace engine::render

namespace app {

inline constexpr float kPixelsPerUnit = 32;  // one map tile

// How the client shows its map changes. Each map that comes in has its tiles drawn and every
// area of its "MapConfiner" layer marked as a camera bound; once a change has bounded the follow
// camera by the area the character stands in, the camera comes close enough for its view to fit
// that area (and back to its own size on a map without bounds). Map files are read under
// `content`.
void ShowMapChanges(engine::Engine& engine, engine::render::TextureCache& textures,
                    const std::filesystem::path& content);
// The HUD's background and fade pictures cover each map change; nothing without a HUD.
void CoverMapChangesWithHud(engine::Engine& engine);

// One tile pixel a screen pixel, closer where that would show more than an area of `size`
// holds; without a size, one tile pixel a screen pixel.
void FitToConfiner(engine::render::Camera& camera, engine::Vector2 size = {});

}  // namespace app
