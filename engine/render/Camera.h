#pragma once
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Engine;
}

namespace engine::render {

class RenderWorld;
class Texture;

// Tags the game finds its cameras by.
inline constexpr std::string_view kMainCameraTag = "MainCamera";
inline constexpr std::string_view kFollowCameraTag = "FollowCamera";
inline constexpr std::string_view kMapCameraTag = "MapCamera";

// An orthographic view of the world centred on its object. Screen points are output pixels
// counted from the lower-left corner of the window (or of the target texture); viewport points
// run from (0, 0) at the viewport's lower-left corner to (1, 1) at its upper-right.
class Camera final : public Component {
 public:
  float OrthographicSize = 5;  // half the view's height in world units
  Rect Viewport{0, 0, 1, 1};   // share of the output, from its lower-left corner
  int Depth = 0;               // lower depths render first
  bool ClearBackground = true;
  engine::Color BackgroundColor{0, 0, 0, 1};
  // Render into this texture (the minimap) instead of the window.
  std::shared_ptr<Texture> TargetTexture;
  // The ambient light this camera sees instead of the global light's colour.
  std::optional<engine::Color> AmbientOverride;

  // The output's size in pixels: the target texture's, else the window's.
  int outputWidth() const;
  int outputHeight() const;
  // The viewport in output pixels, from the output's lower-left corner.
  Rect pixelRect() const;
  float aspect() const;
  float pixelsPerUnit() const;
  // The world rectangle in view.
  Rect WorldBounds() const;

  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

  // The enabled camera tagged "MainCamera", or null.
  static Camera* Main(const Engine& engine);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderWorld;
  RenderWorld* world_ = nullptr;
};

}  // namespace engine::render
