#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/events/PointerGesture.h"
#include "engine/ui/events/RaycastResult.h"
#include "engine/ui/events/UiEvent.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::input {
class Input;
}

namespace engine::ui {

class Raycaster;

// Turns the frame's input into interface events: at the start of each frame it raycasts every
// pointer (the mouse, each finger) through the registered raycasters and sends enter, exit, down,
// up, click, drag, drop and scroll to the handlers; it keeps the selected object (the focus) and
// gives it the frame's keyboard; a modal window confines the pointer to itself.
class EventSystem final : public Subsystem {
 public:
  // The engine's event system, added (after its input) on first use.
  static EventSystem& Of(Engine& engine);
  static EventSystem* Find(Engine& engine);

  EventSystem(Engine& engine, input::Input& input);
  ~EventSystem() override;

  // The interface's canvases are always raycast; others (the world) are added. They are not
  // owned; each removes itself before it dies.
  void AddRaycaster(const Raycaster& raycaster);
  void RemoveRaycaster(const Raycaster& raycaster);

  // Pixels a press must travel before it becomes a drag.
  float pixelDragThreshold = PointerGesture::kDefaultDragThreshold;
  // The mouse is a pointer; off where the mouse already arrives as touches (mobile layout).
  bool processMouse = true;

  // Every hit at the screen point, top-most first; a modal window hides whatever is outside it.
  std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
  // Whether the mouse (kMouseLeftId, the default) or the finger is over an interface element
  // as of this frame's processing. Always true while a modal window is up.
  bool IsPointerOverGameObject(int32_t pointerId = kMouseLeftId) const;
  // The same for any screen point, raycast now.
  bool IsPointOverInterface(Vector2 screenPoint) const;
  // The pointer's state as of this frame; null for a pointer not seen.
  const PointerEventData* Pointer(int32_t pointerId) const;
  // Seconds the pointer has been held down without dragging; 0 when it is up or dragging.
  double HeldFor(int32_t pointerId) const;

  // The focus. Selecting sends deselect to the old object and select to the new one; the hooks
  // hear of every change (the game clears its key bindings while a text field is focused).
  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* object);
  UiEvent<GameObject*> onSelectionChanged;
  // A text field holds the keyboard while it edits: key bindings should ignore the keys.
  bool keyboardCaptured() const { return keyboardCaptured_; }
  void SetKeyboardCaptured(bool captured);
  UiEvent<bool> onKeyboardCaptureChanged;

  // The modal shield: while a window is pushed, pointers reach only the top one's subtree, and
  // every point counts as over the interface (the world takes no clicks).
  void PushModal(GameObject& window);
  void PopModal(GameObject& window);
  GameObject* modal() const;

  // Interface sounds (a button's press) go through this hook; the client plays them on its
  // interface audio source.
  std::function<void(const std::string& clip)> playSound;
  void PlaySound(const std::string& clip);
  // The platform's clipboard, for copying and pasting in text fields.
  std::function<std::string()> getClipboard;
  std::function<void(const std::string& text)> setClipboard;

  void EarlyUpdate() override;

 private:
  struct PointerState {
    PointerEventData data;
    PointerGesture gesture;
    std::vector<Ref<GameObject>> hovered;  // the innermost first
    Ref<GameObject> lastPress;             // for counting clicks in a row
    bool overInterface = false;
    bool seen = false;         // processed this frame
    bool hasPosition = false;  // a first event has no delta
  };

  PointerState& State(int32_t pointerId);
  void ProcessMouse();
  void ProcessTouches();
  // One pointer's frame: position, press and release edges, scroll.
  void Process(PointerState& state, Vector2 position, bool pressed, bool released, bool canceled,
               Vector2 scroll, bool hover, const RaycastResult* hit = nullptr);
  void Press(PointerState& state);
  void Release(PointerState& state, bool canceled);
  void Move(PointerState& state);
  void UpdateHover(PointerState& state, GameObject* target);
  void ExitAll(PointerState& state);
  void SendSelectedUpdate();
  void RaycastInto(Vector2 screenPoint, std::vector<RaycastResult>& hits) const;

  Engine& engine_;
  input::Input& input_;
  std::unique_ptr<Raycaster> interface_;  // the screen canvases
  std::vector<const Raycaster*> raycasters_;
  std::vector<std::unique_ptr<PointerState>> pointers_;
  std::vector<Ref<GameObject>> modals_;
  Ref<GameObject> selected_;
  bool selecting_ = false;  // inside SetSelectedGameObject: no re-entry
  bool keyboardCaptured_ = false;
  mutable std::vector<RaycastResult> hits_;
};

}  // namespace engine::ui
