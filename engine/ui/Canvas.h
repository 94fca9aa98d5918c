#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Affine2.h"

namespace engine::ui {

class DrawContext;
class Graphic;
class RectMask2D;
class RectTransform;
class UiSystem;

// The tag the game finds its interface canvases by.
inline constexpr std::string_view kHudCanvasTag = "HUD_Canvas";

enum class RenderMode : int32_t { ScreenSpace = 0, WorldSpace = 1 };

// The root of an interface tree. A screen-space canvas covers the screen: its rectangle is the
// screen's size divided by its scale factor (set by a CanvasScaler on the same object, or by
// code). A world-space canvas sits at its object's position with the size its RectTransform
// gives, each canvas unit `worldUnitsPerUnit` world units; parented to an object it follows it,
// and it is drawn by the cameras among the world's renderers (WorldCanvasRenderer).
// Screen canvases draw after the world, lowest sortingOrder first, then in the order made.
class Canvas final : public Component {
 public:
  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float scale);
  float worldUnitsPerUnit() const { return worldUnitsPerUnit_; }
  void SetWorldUnitsPerUnit(float units);

  RectTransform& rectTransform() const { return *rect_; }
  // Canvas units to screen pixels (y up) or, in world space, to world units.
  Affine2 canvasToWorld() const;

  // Lays the tree out again when something changed since the last time; nothing otherwise.
  void Refresh();
  void SetLayoutDirty() { layoutDirty_ = true; }
  bool layoutDirty() const { return layoutDirty_; }
  // Lays the whole tree out now.
  void Rebuild();

  // What the canvas draws, in drawing order (the last on top), as of the last layout.
  struct DrawItem {
    Graphic* graphic = nullptr;  // or, with none, the start (push) or end of a mask's clipping
    RectMask2D* mask = nullptr;
    bool push = false;
  };
  const std::vector<DrawItem>& drawList() const { return drawList_; }
  // Graphics in drawing order, the top-most last.
  void Draw(DrawContext& context);
  // Counted by layouts done, for tests and benchmarks.
  uint64_t layoutCount() const { return layoutCount_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  friend class UiSystem;
  friend class LayoutPass;
  void ApplyScreen();

  RenderMode renderMode_ = RenderMode::ScreenSpace;
  int sortingOrder_ = 0;
  float scaleFactor_ = 1;
  float worldUnitsPerUnit_ = 0.01f;
  RectTransform* rect_ = nullptr;
  UiSystem* system_ = nullptr;
  uint64_t order_ = 0;    // when it was enabled, for canvases of one sorting order
  Vector2 screenSize_{};  // as last laid out
  bool layoutDirty_ = true;
  uint64_t layoutCount_ = 0;
  std::vector<DrawItem> drawList_;
};

}  // namespace engine::ui
