#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Image.h"
#include "tests/support/TestEngine.h"

namespace engine {
class GameObject;
}
namespace engine::input {
class Input;
}
namespace engine::render {
class Window;
}
namespace engine::ui {
class Canvas;
class CanvasScaler;
class EventSystem;
class RectTransform;
class UiSystem;
}  // namespace engine::ui

namespace testing_support {

struct UiHarnessOptions {
  int width = 1920;  // pixels of the offscreen output, which is also the screen
  int height = 1080;
  engine::Vector2 reference{1920, 1080};  // the canvas scaler's reference resolution
  // The mobile layout: pointers are fingers (the mouse is not a pointer), as on a phone.
  bool mobile = false;
};

// A client engine for interface tests: an offscreen output, the fonts, one screen canvas tagged
// "HUD_Canvas" with its scaler, the event system, and input driven by widget paths ("Window/Ok":
// names from the canvas down, inactive objects included). Every action steps frames as a player
// would take them, so the events arrive exactly as they do in the game. A path that names nothing
// fails the test (and the action does nothing).
class UiHarness {
 public:
  explicit UiHarness(UiHarnessOptions options = {});
  ~UiHarness();
  UiHarness(const UiHarness&) = delete;
  UiHarness& operator=(const UiHarness&) = delete;

  engine::Engine& engine() { return test_.engine; }
  engine::input::Input& input() { return *input_; }
  engine::ui::EventSystem& events() { return *events_; }
  engine::ui::UiSystem& ui() { return *ui_; }
  engine::ui::Canvas& canvas() { return *canvas_; }
  engine::ui::CanvasScaler& scaler() { return *scaler_; }
  engine::ui::RectTransform& root() { return *root_; }
  bool mobile() const { return options_.mobile; }
  // The platform's clipboard as the fields see it.
  std::string clipboard;

  // Builds something under the canvas (build takes the canvas's RectTransform) and lets a frame
  // pass so that it is laid out.
  template <typename Build>
  decltype(auto) Spawn(Build&& build) {
    decltype(auto) built = build(root());
    Frame();
    return built;
  }

  engine::GameObject* Find(std::string_view path) const;
  // The component on the object at the path; null (and a failure) when either is missing.
  template <typename T>
  T* Get(std::string_view path) const;

  void Frame();
  void Advance(float seconds);

  // The centre of the path's rectangle on the screen.
  engine::Vector2 Center(std::string_view path) const;
  void MoveTo(engine::Vector2 screen);
  void Hover(std::string_view path);
  void Click(std::string_view path);
  void ClickAt(engine::Vector2 screen);
  // Press on the first, move there in steps, release: past the drag threshold on the way.
  void Drag(engine::Vector2 from, engine::Vector2 to);
  void Drag(std::string_view path, engine::Vector2 by);
  void Drop(std::string_view from, std::string_view to);
  // Wheel notches over the path: positive scrolls up.
  void Scroll(std::string_view path, float notches);
  // A finger on the path for the seconds given, then lifted.
  void Touch(std::string_view path, float holdSeconds = 0);
  // UTF-8 text as the platform delivers it: only while a field has text entry on.
  void Type(std::string_view text);
  void Key(engine::input::KeyCode key, bool shift = false, bool control = false);

  // The text of the object's label (its own Text, else the first below it).
  std::string Label(std::string_view path) const;
  bool Visible(std::string_view path) const;
  // A control that takes input now: its own switch and every CanvasGroup above.
  bool Interactable(std::string_view path) const;

  engine::render::Image Render();
  bool RenderToPng(const std::filesystem::path& file);

 private:
  engine::GameObject* Require(std::string_view path) const;
  void Press(engine::Vector2 at);
  void Release(engine::Vector2 at);

  UiHarnessOptions options_;
  std::unique_ptr<engine::render::Window> window_;  // outlives the engine's textures
  TestEngine test_;
  engine::input::Input* input_ = nullptr;
  engine::ui::EventSystem* events_ = nullptr;
  engine::ui::UiSystem* ui_ = nullptr;
  engine::ui::Canvas* canvas_ = nullptr;
  engine::ui::CanvasScaler* scaler_ = nullptr;
  engine::ui::RectTransform* root_ = nullptr;
  static constexpr int kFinger = 0;
};

}  // namespace testing_support

#include "engine/core/GameObject.h"

template <typename T>
T* testing_support::UiHarness::Get(std::string_view path) const {
  engine::GameObject* object = Require(path);
  return object ? object->GetComponent<T>() : nullptr;
}
