#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Mesh.h"

namespace engine::ui {

class Canvas;
class DrawContext;
class RectTransform;

// Something an interface node draws: a tinted mesh in the node's space, made again only when
// the node's rectangle or the graphic changed. raycastTarget says whether pointer events may
// stop on it.
class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color color);
  // A control's state (hovered, pressed, disabled) multiplied into every colour drawn, apart
  // from the colour itself, so that the game's colour and the control's look never overwrite
  // each other.
  Color tint() const { return tint_; }
  void SetTint(Color tint);
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  // Its node's rectangle, also before it wakes: designed screens are built asleep, under a
  // parent that is not active yet.
  RectTransform& rectTransform() const;
  Canvas* canvas() const;

  // The graphic's sizes for layout along an axis (0 horizontal, 1 vertical); false when it has
  // none of its own (an image without a sprite).
  virtual bool LayoutSize(int axis, float& minimum, float& preferred) {
    (void)axis, (void)minimum, (void)preferred;
    return false;
  }

  // Draws the mesh through the context, made again first when it is out of date.
  void Draw(DrawContext& context);
  // The mesh as of the last draw (or made now), in the node's space.
  const Mesh& mesh();
  // Marks the mesh out of date (its look changed; the layout stays).
  void SetVerticesDirty() { meshDirty_ = true; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Fills the mesh for the node's current rectangle.
  virtual void Populate(Mesh& mesh) = 0;
  // Something the layout reads changed (the picture's or the text's size).
  void SetLayoutDirty();

  Color color_{1, 1, 1, 1};
  bool raycastTarget_ = true;
  Color tint_{1, 1, 1, 1};

 private:
  mutable RectTransform* rect_ = nullptr;
  Mesh mesh_;
  bool meshDirty_ = true;
  uint64_t meshGeometry_ = 0;  // the rectangle's geometry version the mesh was made for
};

}  // namespace engine::ui
