#include "engine/ui/LayoutRebuilder.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
  if (Canvas* canvas = rect.canvas()) canvas->Rebuild();
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) { rect.SetDirty(); }

}  // namespace engine::ui
