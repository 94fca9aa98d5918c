/*
 * Keeps a graphic's mesh and remakes it on demand. Setters only mark it out of date; Draw goes
 * through mesh(), which calls the subclass's Populate if needed, then hands the result to the
 * context with the node's current placement. A colour or tint change leaves the layout alone.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawContext.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Graphic::Awake() { rectTransform(); }

RectTransform& Graphic::rectTransform() const {
  if (!rect_) rect_ = GetComponent<RectTransform>();
  if (!rect_) rect_ = &gameObject().AddComponent<RectTransform>();
  return *rect_;
}

void Graphic::OnEnable() {
  // A node has one graphic slot: the first enabled keeps it, and only its holder clears it.
  if (!rect_->graphic_) rect_->graphic_ = this;
  meshDirty_ = true;
  rect_->SetDirty();
}

void Graphic::OnDisable() {
  if (rect_->graphic_ == this) rect_->graphic_ = nullptr;
  rect_->SetDirty();
}

void Graphic::OnDestroy() {
  if (rect_ && rect_->graphic_ == this) rect_->graphic_ = nullptr;
}

Canvas* Graphic::canvas() const { return rect_ ? rect_->canvas() : nullptr; }

void Graphic::SetColor(Color color) {
  if (color == color_) return;
  color_ = color;
  meshDirty_ = true;
}

void Graphic::SetTint(Color tint) {
  if (tint == tint_) return;
  tint_ = tint;
  meshDirty_ = true;
}

void Graphic::SetLayoutDirty() {
  meshDirty_ = true;
  if (rect_) rect_->SetLayoutDirty();
}

const Mesh& Graphic::mesh() {
  // The version check catches a changed rectangle, which sets no flag here. Needs rect_, so Awake
  // or rectTransform() must have run.
  if (meshDirty_ || meshGeometry_ != rect_->geometryVersion()) {
    mesh_.Clear();
    Populate(mesh_);
    // Populate writes untinted colours into a cleared mesh, so the tint never multiplies in twice.
    if (tint_ != Color{1, 1, 1, 1}) {
      for (MeshVertex& v : mesh_.vertices)
        v.color = {v.color.r * tint_.r, v.color.g * tint_.g, v.color.b * tint_.b,
                   v.color.a * tint_.a};
    }
    meshDirty_ = false;
    meshGeometry_ = rect_->geometryVersion();
  }
  return mesh_;
}

void Graphic::Draw(DrawContext& context) {
  mesh();
  context.DrawMesh(mesh_, rect_->localToCanvas());
}

}  // namespace engine::ui
