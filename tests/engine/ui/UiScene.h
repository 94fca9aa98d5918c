#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestEngine.h"

namespace ui_test {

// A client engine with one screen canvas scaled from a 1920 x 1080 reference.
struct UiScene {
  explicit UiScene(engine::Vector2 screen = {1920, 1080})
      : ui(engine::ui::UiSystem::Of(test.engine)) {
    ui.SetScreenSize(screen);
    auto& object = test.engine.CreateObject("Canvas");
    object.SetTag(std::string(engine::ui::kHudCanvasTag));
    rootRect = &object.AddComponent<engine::ui::RectTransform>();
    canvas = &object.AddComponent<engine::ui::Canvas>();
    scaler = &object.AddComponent<engine::ui::CanvasScaler>();
  }

  // A node under `parent` (the canvas when null) with its rectangle's fields.
  engine::ui::RectTransform& Node(const char* name, engine::ui::RectTransform* parent = nullptr) {
    auto& object = test.engine.CreateObject(name);
    object.SetParent(&(parent ? parent : rootRect)->gameObject(), false);
    return object.AddComponent<engine::ui::RectTransform>();
  }

  void Layout() { canvas->Refresh(); }

  testing_support::TestEngine test;
  engine::ui::UiSystem& ui;
  engine::ui::RectTransform* rootRect = nullptr;
  engine::ui::Canvas* canvas = nullptr;
  engine::ui::CanvasScaler* scaler = nullptr;
};

// The screen rectangle of a node: its lower-left corner and size in pixels.
inline engine::Rect ScreenRect(const engine::ui::RectTransform& rect) {
  const auto c = rect.GetWorldCorners();
  return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

}  // namespace ui_test
