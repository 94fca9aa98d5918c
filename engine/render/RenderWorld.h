#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Subsystem.h"

namespace engine::font {
class FontSet;
}

namespace engine::render {

class Camera;
class LightMap;
class Light2D;
class Renderer;
class TextPainter;
class TextureCache;
class Window;
struct CameraView;

// The client's drawing of the world: the cameras, renderers and lights of one engine, the texture
// cache and the sorting layers. Added to a client engine as a subsystem; components find it when
// they are enabled, so an engine without it (a server) draws nothing.
class RenderWorld final : public Subsystem {
 public:
  using CameraHook = std::function<void(Camera&)>;

  // Textures load from `content`.
  explicit RenderWorld(Window& window, std::filesystem::path content = "content");
  ~RenderWorld() override;

  Window& window() const { return window_; }
  TextureCache& textures() const { return *textures_; }
  // Fonts and the drawing of text, for world text and the interface; the fonts open on first
  // use (and throw a FontError naming the package when they are missing).
  TextPainter& text();

  // Sorting layers in drawing order; "Default" is the only one until set. A renderer on a layer
  // of no such name draws with "Default".
  void SetSortingLayers(std::vector<std::string> names);
  int SortingLayerIndex(std::string_view name) const;

  // Called around each camera's rendering with the camera, its target and viewport set: a hook
  // may change what the camera sees (the ambient light) and draw into its viewport.
  uint64_t AddBeginCameraRendering(CameraHook hook);
  uint64_t AddEndCameraRendering(CameraHook hook);
  void RemoveHook(uint64_t id);

  // Light maps are drawn at 1/divisor of the viewport's size (2 unless set) and stretched over it.
  void SetLightMapDivisor(int divisor);

  // Renders every enabled camera, lowest depth first, into its target. The window shows the
  // frame on Present.
  void Render();

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light2D*>& lights() const { return lights_; }
  size_t rendererCount() const { return renderers_.size(); }

 private:
  friend class Renderer;
  friend class Camera;
  friend class Light2D;
  struct Hook {
    uint64_t id;
    CameraHook call;
  };

  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(Light2D& light);
  void Remove(Light2D& light);
  void RenderCamera(Camera& camera);
  void ApplyLights(Camera& camera, const CameraView& view);
  void RunHooks(const std::vector<Hook>& hooks, Camera& camera);

  Window& window_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<LightMap> lightMap_;
  std::unique_ptr<font::FontSet> fonts_;
  std::unique_ptr<TextPainter> text_;  // destroyed before the fonts it lays out with
  std::vector<std::string> sortingLayers_{"Default"};
  std::unordered_map<std::string, int> sortingIndex_{{"Default", 0}};
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light2D*> lights_;
  std::vector<Hook> beginHooks_;
  std::vector<Hook> endHooks_;
  uint64_t nextHook_ = 1;
  uint64_t nextSequence_ = 1;
  struct DrawEntry {
    int layer;
    int32_t order;
    float y;
    uint64_t sequence;
    Renderer* renderer;
  };
  std::vector<DrawEntry> drawList_;  // kept between frames for its capacity
};

}  // namespace engine::render
