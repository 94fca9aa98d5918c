/*
 * Plays a user's input against an interface drawn to an offscreen window. A widget path is
 * resolved to an object by walking child names, its rectangle gives a screen point, and raw mouse,
 * touch or key events go to the engine's Input, followed by a frame in which they are handled. The
 * mobile option picks a finger over the mouse in the shared move, press and release steps.
 */
#include "tests/support/UiHarness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/font/FontSet.h"
#include "engine/input/Input.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/events/EventSystem.h"

namespace testing_support {

namespace {

using engine::GameObject;
using engine::Vector2;

constexpr float kFrameSeconds = 0.02f;

engine::font::FontSet& Fonts() {
  static engine::font::FontSet fonts;  // opening the faces is the slow part
  return fonts;
}

std::unique_ptr<engine::render::Window> OffscreenWindow(const UiHarnessOptions& options) {
  // The 0 keeps a driver already set in the environment. This has to come before the window is
  // made, since SDL picks its video driver when video starts.
  setenv("SDL_VIDEODRIVER", "dummy", 0);  // never a real window
  return std::make_unique<engine::render::Window>(engine::render::WindowOptions{
      .width = options.width, .height = options.height, .vsync = false, .offscreen = true});
}

GameObject* Child(const GameObject& parent, std::string_view name) {
  for (GameObject* child : parent.children())
    if (child && child->name() == name) return child;
  return nullptr;
}

}  // namespace

UiHarness::UiHarness(UiHarnessOptions options)
    : options_(options), window_(OffscreenWindow(options)), test_("ui") {
  engine::Engine::Scope scope(test_.engine);
  input_ = &engine::input::Input::Of(test_.engine);
  events_ = &engine::ui::EventSystem::Of(test_.engine);
  events_->processMouse = !options.mobile;
  // Copy and paste go to the harness's own string, not the system clipboard. The lambdas hold
  // this, which stays valid as the harness cannot be copied.
  events_->getClipboard = [this] { return clipboard; };
  events_->setClipboard = [this](const std::string& text) { clipboard = text; };
  ui_ = &engine::ui::UiSystem::Of(test_.engine);
  ui_->SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
  ui_->SetFonts(&Fonts());
  GameObject& object = test_.engine.CreateObject("Canvas");
  object.SetTag(std::string(engine::ui::kHudCanvasTag));
  root_ = &object.AddComponent<engine::ui::RectTransform>();
  canvas_ = &object.AddComponent<engine::ui::Canvas>();
  scaler_ = &object.AddComponent<engine::ui::CanvasScaler>();
  scaler_->SetReferenceResolution(options.reference);
  Frame();
}

// Defined here because the header only forward-declares Window, and unique_ptr needs the full type
// to delete it.
UiHarness::~UiHarness() = default;

GameObject* UiHarness::Find(std::string_view path) const {
  const GameObject* at = &root_->gameObject();
  // "Window/Ok" first finds Window and leaves "Ok", then finds Ok and leaves nothing, which ends
  // the loop. An empty path gives the canvas itself.
  while (!path.empty()) {
    const size_t slash = path.find('/');
    at = Child(*at, path.substr(0, slash));
    if (!at) return nullptr;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

GameObject* UiHarness::Require(std::string_view path) const {
  GameObject* object = Find(path);
  if (!object) ADD_FAILURE() << "no interface object at \"" << path << "\"";
  return object;
}

void UiHarness::Frame() {
  engine::Engine::Scope scope(test_.engine);
  test_.Frame(kFrameSeconds);
}

void UiHarness::Advance(float seconds) {
  // Rounds up to whole frames: 0.05 gives three. The small margin keeps float error in t from
  // adding a frame when seconds is a multiple of the step.
  for (float t = 0; t < seconds - 1e-4f; t += kFrameSeconds) Frame();
}

Vector2 UiHarness::Center(std::string_view path) const {
  GameObject* object = Require(path);
  auto* rect = object ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!rect) return {-1, -1};
  const auto c = rect->GetWorldCorners();
  // Corners 0 and 2 are opposite: (100, 200) and (300, 260) give (200, 230).
  return (c[0] + c[2]) * 0.5f;
}

void UiHarness::MoveTo(Vector2 screen) {
  if (options_.mobile) {
    // A finger has a position only while it is down, so with no touch this just passes a frame.
    if (input_->touchCount() > 0) input_->TouchMove(kFinger, screen);
  } else {
    input_->MouseMove(screen);
  }
  Frame();
}

void UiHarness::Press(Vector2 at) {
  if (options_.mobile) {
    input_->TouchBegin(kFinger, at);
  } else {
    input_->MouseMove(at);
    input_->MouseButtonDown(0);
  }
  Frame();
}

void UiHarness::Release(Vector2 at) {
  if (options_.mobile) {
    input_->TouchEnd(kFinger, at);
  } else {
    input_->MouseMove(at);
    input_->MouseButtonUp(0);
  }
  Frame();
}

void UiHarness::Hover(std::string_view path) {
  if (Require(path)) MoveTo(Center(path));
}

void UiHarness::Click(std::string_view path) {
  if (Require(path)) ClickAt(Center(path));
}

void UiHarness::ClickAt(Vector2 screen) {
  if (!options_.mobile) MoveTo(screen);
  Press(screen);
  Release(screen);
}

void UiHarness::Drag(Vector2 from, Vector2 to) {
  if (!options_.mobile) MoveTo(from);
  Press(from);
  constexpr int kSteps = 8;
  // From x 0 to 80 the pointer stops at 10, 20 and so on up to 80, a frame at each. The cast
  // avoids integer division, which would give 0 until the last step.
  for (int i = 1; i <= kSteps; ++i) MoveTo(Vector2::Lerp(from, to, static_cast<float>(i) / kSteps));
  Release(to);
}

void UiHarness::Drag(std::string_view path, Vector2 by) {
  if (!Require(path)) return;
  const Vector2 from = Center(path);
  Drag(from, from + by);
}

void UiHarness::Drop(std::string_view from, std::string_view to) {
  if (!Require(from) || !Require(to)) return;
  // Both centres are taken before the press, so the drop goes to where the target stood then, even
  // if the drag shifts the layout.
  Drag(Center(from), Center(to));
}

void UiHarness::Scroll(std::string_view path, float notches) {
  if (!Require(path)) return;
  MoveTo(Center(path));
  input_->MouseScroll({0, notches});
  Frame();
}

void UiHarness::Touch(std::string_view path, float holdSeconds) {
  if (!Require(path)) return;
  const Vector2 at = Center(path);
  input_->TouchBegin(kFinger, at);
  // This frame lets the press be seen even with a hold of 0, when Advance steps nothing.
  Frame();
  Advance(holdSeconds);
  input_->TouchEnd(kFinger, at);
  Frame();
}

void UiHarness::Type(std::string_view text) {
  if (input_->textInputActive()) input_->Text(text);
  Frame();
}

void UiHarness::Key(engine::input::KeyCode key, bool shift, bool control) {
  using engine::input::KeyCode;
  // Modifiers go down before the key and up after it, so they are held for the whole press.
  if (shift) input_->KeyDown(KeyCode::LeftShift);
  if (control) input_->KeyDown(KeyCode::LeftControl);
  input_->KeyDown(key);
  Frame();
  input_->KeyUp(key);
  if (shift) input_->KeyUp(KeyCode::LeftShift);
  if (control) input_->KeyUp(KeyCode::LeftControl);
  Frame();
}

std::string UiHarness::Label(std::string_view path) const {
  GameObject* object = Require(path);
  if (!object) return {};
  auto* text = object->GetComponent<engine::ui::Text>();
  if (!text) text = object->GetComponentInChildren<engine::ui::Text>(true);
  if (!text) ADD_FAILURE() << "no label at \"" << path << "\"";
  return text ? text->text() : std::string();
}

bool UiHarness::Visible(std::string_view path) const {
  // Find rather than Require: a missing object is simply not visible, so a test can check that
  // something is gone.
  GameObject* object = Find(path);
  return object && object->activeInHierarchy();
}

bool UiHarness::Interactable(std::string_view path) const {
  GameObject* object = Require(path);
  auto* control = object ? object->GetComponent<engine::ui::Selectable>() : nullptr;
  if (object && !control) ADD_FAILURE() << "no control at \"" << path << "\"";
  return control && object->activeInHierarchy() && control->IsInteractable();
}

engine::render::Image UiHarness::Render() {
  engine::Engine::Scope scope(test_.engine);
  SDL_Renderer* renderer = window_->renderer();
  // The same renderer serves each call, so clearing removes the previous picture. No frame is
  // stepped here.
  SDL_SetRenderDrawColor(renderer, 40, 44, 52, 255);
  SDL_RenderClear(renderer);
  ui_->Render(renderer);
  return window_->ReadPixels();
}

bool UiHarness::RenderToPng(const std::filesystem::path& file) {
  return engine::render::SaveImage(Render(), file);
}

}  // namespace testing_support
