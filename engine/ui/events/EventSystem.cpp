/*
 * Turns each frame's touches and mouse state into interface events for the objects under the
 * pointers. EarlyUpdate drives it: each finger and mouse button has a PointerState, which Process
 * takes through hover, press, scroll, move and release in that order. Raycasts join the interface
 * with the registered raycasters, and the newest modal window on show limits them to itself and
 * what lies under it. What a press finds is kept in the pointer's data until Release clears it,
 * while the selection is shared by all pointers.
 */
#include "engine/ui/events/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/Raycaster.h"

namespace engine::ui {

namespace {

// Two presses of one object closer than this count as a double click.
constexpr double kMultiClickSeconds = 0.3;

// An object counts as under itself, so hits on a modal window itself survive; a null object is
// under nothing.
bool IsUnder(const GameObject* object, const GameObject* root) {
  for (const GameObject* at = object; at; at = at->parent())
    if (at == root) return true;
  return false;
}

}  // namespace

// Interface hits come before world hits. Among interface hits the higher sorting order wins, then
// the greater depth: order 2 at depth 1 beats order 1 at depth 9. World hits go nearest first.
bool IsAbove(const RaycastResult& a, const RaycastResult& b) {
  if (a.interface != b.interface) return a.interface;
  if (a.interface) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return a.depth > b.depth;
  }
  return a.distance < b.distance;
}

EventSystem& EventSystem::Of(Engine& engine) {
  if (auto* found = engine.FindSubsystem<EventSystem>()) return *found;
  auto& input = input::Input::Of(engine);
  return engine.AddSubsystem<EventSystem>(engine, input);
}

EventSystem* EventSystem::Find(Engine& engine) { return engine.FindSubsystem<EventSystem>(); }

EventSystem::EventSystem(Engine& engine, input::Input& input)
    : engine_(engine), input_(input), interface_(std::make_unique<GraphicRaycaster>(engine)) {}
EventSystem::~EventSystem() = default;

// Keeps the address only, so the raycaster must be removed before it is destroyed. Adding it twice
// has no effect, which keeps its hits from being doubled.
void EventSystem::AddRaycaster(const Raycaster& raycaster) {
  if (std::find(raycasters_.begin(), raycasters_.end(), &raycaster) == raycasters_.end())
    raycasters_.push_back(&raycaster);
}

void EventSystem::RemoveRaycaster(const Raycaster& raycaster) {
  std::erase(raycasters_, &raycaster);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
  std::vector<RaycastResult> hits;
  RaycastInto(screenPoint, hits);
  return hits;
}

// Overwrites the caller's buffer. With a modal window up, hits outside it are dropped, world hits
// included, so the front hit is what the pointer may act on. The stable sort leaves ties in the
// order the raycasters gave them.
void EventSystem::RaycastInto(Vector2 screenPoint, std::vector<RaycastResult>& hits) const {
  hits.clear();
  interface_->Raycast(screenPoint, hits);
  for (const Raycaster* raycaster : raycasters_) raycaster->Raycast(screenPoint, hits);
  if (GameObject* top = modal())
    std::erase_if(hits, [&](const RaycastResult& hit) { return !IsUnder(hit.gameObject, top); });
  std::stable_sort(hits.begin(), hits.end(), IsAbove);
}

bool EventSystem::IsPointOverInterface(Vector2 screenPoint) const {
  if (modal()) return true;
  for (const auto& hit : RaycastAll(screenPoint))
    if (hit.interface) return true;
  return false;
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId) const {
  if (modal()) return true;
  for (const auto& state : pointers_)
    if (state->data.pointerId == pointerId) return state->overInterface;
  return false;
}

const PointerEventData* EventSystem::Pointer(int32_t pointerId) const {
  for (const auto& state : pointers_)
    if (state->data.pointerId == pointerId) return &state->data;
  return nullptr;
}

// Zero for an unknown pointer and once the press has become a drag. Press stamps the gesture with
// the same unscaled clock, so the two must stay in step.
double EventSystem::HeldFor(int32_t pointerId) const {
  for (const auto& state : pointers_)
    if (state->data.pointerId == pointerId && !state->gesture.dragging())
      return state->gesture.HeldFor(engine_.time().unscaledTime);
  return 0;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  if (selecting_) {
    Log::Warning("Interface: the selection changed while it was changing; the change is ignored");
    return;
  }
  if (object == selected_.Get()) return;
  // From here to the reset a handler's own call is turned away, so selection changes cannot nest.
  // The old object is still the selected one during OnDeselect, the new one during OnSelect. The
  // flag drops before onSelectionChanged, so its listeners may select something else.
  selecting_ = true;
  BaseEventData data{.eventSystem = this};
  GameObject* old = selected_.Get();
  Execute<IDeselectHandler>(old, "OnDeselect", [&](IDeselectHandler& h) { h.OnDeselect(data); });
  selected_ = object;
  Execute<ISelectHandler>(object, "OnSelect", [&](ISelectHandler& h) { h.OnSelect(data); });
  selecting_ = false;
  onSelectionChanged.Invoke(selected_.Get());
}

void EventSystem::SetKeyboardCaptured(bool captured) {
  if (captured == keyboardCaptured_) return;
  keyboardCaptured_ = captured;
  onKeyboardCaptureChanged.Invoke(captured);
}

void EventSystem::PlaySound(const std::string& clip) {
  if (!playSound) return;
  try {
    playSound(clip);
  } catch (const std::exception& e) {
    Log::Error("Interface sound {} failed: {}", clip, e.what());
  }
}

void EventSystem::PushModal(GameObject& window) {
  // Removing it first leaves one entry per window and brings a window that is pushed again to the
  // top.
  PopModal(window);
  modals_.emplace_back(&window);
}

void EventSystem::PopModal(GameObject& window) {
  std::erase_if(modals_, [&](const Ref<GameObject>& m) { return !m || m.Get() == &window; });
}

// Looks from the newest window back. A hidden one is skipped but stays listed, so it shields again
// once it is shown.
GameObject* EventSystem::modal() const {
  // A destroyed or hidden window shields nothing.
  for (auto it = modals_.rbegin(); it != modals_.rend(); ++it)
    if (GameObject* window = it->Get(); window && window->activeInHierarchy()) return window;
  return nullptr;
}

EventSystem::PointerState& EventSystem::State(int32_t pointerId) {
  for (auto& state : pointers_)
    if (state->data.pointerId == pointerId) return *state;
  // States sit behind unique_ptr, so references to them stay valid when a new pointer makes the
  // vector grow.
  auto& state = *pointers_.emplace_back(std::make_unique<PointerState>());
  state.data.pointerId = pointerId;
  state.data.eventSystem = this;
  return state;
}

void EventSystem::EarlyUpdate() {
  Engine::Scope scope(engine_);
  // A finger that left the glass last frame is forgotten.
  std::erase_if(pointers_, [](const auto& state) {
    return state->data.isTouch && !state->seen && !state->gesture.pressed();
  });
  // The flags still tell of the last frame until here, so the sweep above has to come first;
  // Process sets them again for the pointers it meets.
  for (auto& state : pointers_) state->seen = false;
  if (selected_.Get() == nullptr && keyboardCaptured_) SetKeyboardCaptured(false);
  ProcessTouches();
  if (processMouse) ProcessMouse();
  // Comes last so that an object selected by this frame's press gets its update in the same frame.
  SendSelectedUpdate();
}

void EventSystem::ProcessMouse() {
  static constexpr struct {
    int32_t id;
    PointerButton button;
  } kButtons[] = {{kMouseLeftId, PointerButton::Left},
                  {kMouseRightId, PointerButton::Right},
                  {kMouseMiddleId, PointerButton::Middle}};
  // The three buttons share one pointer position: one raycast for all of them.
  RaycastInto(input_.mousePosition(), hits_);
  RaycastResult top = hits_.empty() ? RaycastResult{} : hits_.front();
  // A handler of one button may end the object at once: the next reads it through its handle.
  const Ref<GameObject> topObject = top.gameObject;
  for (const auto& [id, button] : kButtons) {
    top.gameObject = topObject.Get();
    const int index = static_cast<int>(button);
    PointerState& state = State(id);
    state.data.button = button;
    // The wheel and the hover belong to the left button's pointer.
    const bool left = button == PointerButton::Left;
    const bool released = input_.GetMouseButtonUp(index) ||
                          (state.gesture.pressed() && !input_.GetMouseButton(index) &&
                           !input_.GetMouseButtonDown(index));  // released with the focus lost
    Process(state, input_.mousePosition(), input_.GetMouseButtonDown(index), released, false,
            left ? input_.mouseScrollDelta() : Vector2{}, left, &top);
  }
}

void EventSystem::ProcessTouches() {
  for (int i = 0; i < input_.touchCount(); ++i) {
    const input::Touch touch = input_.GetTouch(i);
    if (touch.fingerId < 0) continue;
    PointerState& state = State(touch.fingerId);
    state.data.isTouch = true;
    const bool began = touch.phase == input::TouchPhase::Began;
    const bool ended = touch.phase == input::TouchPhase::Ended;
    const bool canceled = touch.phase == input::TouchPhase::Canceled;
    if (began) state.hasPosition = false;  // no delta from where the last finger was
    Process(state, touch.position, began, ended, canceled, {}, true);
    // A finger hovers while it touches and leaves what it touched when it lifts.
    if (ended || canceled) ExitAll(state);
  }
}

// Takes one pointer through a frame. The press is handled before the release, so a tap that starts
// and ends within one frame can still click. A hit passed in saves the raycast.
void EventSystem::Process(PointerState& state, Vector2 position, bool pressed, bool released,
                          bool canceled, Vector2 scroll, bool hover, const RaycastResult* hit) {
  PointerEventData& data = state.data;
  data.used = false;
  data.delta = state.hasPosition ? position - data.position : Vector2{};
  data.position = position;
  state.seen = true;
  state.hasPosition = true;
  if (hit) {
    data.pointerCurrentRaycast = *hit;
  } else {
    RaycastInto(position, hits_);
    data.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
  }
  data.pointerCurrentRaycast.screenPosition = position;
  // Stored before the handlers run, so a press that closes a window still counts as over the
  // interface for this frame.
  state.overInterface = modal() != nullptr || data.pointerCurrentRaycast.interface;

  // Handlers may end objects at once: what is under the pointer is read again after each step.
  const Ref<GameObject> current = data.pointerCurrentRaycast.gameObject;
  if (hover) UpdateHover(state, current.Get());
  data.pointerCurrentRaycast.gameObject = current.Get();
  if (pressed) Press(state);
  data.pointerCurrentRaycast.gameObject = current.Get();
  if (scroll.x != 0 || scroll.y != 0) {
    data.scrollDelta = scroll;
    ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject, "OnScroll",
                                     [&](IScrollHandler& h) { h.OnScroll(data); });
    data.scrollDelta = {};
  }
  if (!pressed && (data.delta.x != 0 || data.delta.y != 0)) Move(state);
  data.pointerCurrentRaycast.gameObject = current.Get();
  if (released || canceled) Release(state, canceled);
}

void EventSystem::Press(PointerState& state) {
  PointerEventData& data = state.data;
  const double now = engine_.time().unscaledTime;
  GameObject* target = data.pointerCurrentRaycast.gameObject;
  data.eligibleForClick = true;
  data.dragging = false;
  data.delta = {};
  data.pressPosition = data.position;
  data.pressTime = now;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  state.gesture.Press(data.position, now);

  // Handlers may end objects at once: the target is read again through its handle.
  const Ref<GameObject> targetRef = target;
  // Pressing elsewhere than the focused object takes its focus away.
  GameObject* selectable = GetEventHandler<ISelectHandler>(target);
  if (selectable != selected_.Get()) SetSelectedGameObject(selectable);

  GameObject* press = ExecuteHierarchy<IPointerDownHandler>(
      targetRef.Get(), "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  target = targetRef.Get();  // a handler may have ended it
  // Without a down handler the nearest click handler takes the press, so an object that only
  // handles clicks can still get one.
  if (!press) press = GetEventHandler<IPointerClickHandler>(target);
  // Counted from press to press on the same object: presses at 1.0, 1.2 and 1.6 seconds give
  // counts of 1, 2 and 1.
  if (press && press == state.lastPress.Get() && now - data.clickTime < kMultiClickSeconds)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;
  data.pointerPress = press;
  // Kept apart from pointerPress, which Release clears, so that the next press can be compared
  // with it.
  state.lastPress = press;
  data.rawPointerPress = target;
  data.pointerDrag = GetEventHandler<IDragHandler>(target);
  // Set before the handler below, which may clear it; the choice holds for this press only.
  data.useDragThreshold = true;
  Execute<IInitializePotentialDragHandler>(
      data.pointerDrag.Get(), "OnInitializePotentialDrag",
      [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

// OnDrag follows OnBeginDrag in the same frame. When a button inside a draggable list was pressed,
// the list takes the drag: the button gets its release here, and clearing pointerPress keeps
// Release from sending a second one. A slider takes both the press and the drag, so it keeps its
// press to the end.
void EventSystem::Move(PointerState& state) {
  PointerEventData& data = state.data;
  if (!state.gesture.pressed()) return;
  GameObject* drag = data.pointerDrag.Get();
  if (!drag) return;
  if (!data.dragging &&
      state.gesture.Move(data.position, data.useDragThreshold ? pixelDragThreshold : 0)) {
    data.dragging = true;
    Execute<IBeginDragHandler>(drag, "OnBeginDrag",
                               [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    // The press becomes a drag: whatever took the press gets its release now and no click.
    if (GameObject* press = data.pointerPress.Get(); press && press != drag) {
      Execute<IPointerUpHandler>(press, "OnPointerUp",
                                 [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
      data.eligibleForClick = false;
      data.pointerPress.Reset();
      data.rawPointerPress.Reset();
    }
  }
  if (data.dragging)
    Execute<IDragHandler>(drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
}

// Sends up, click, drop and end of drag in that order. A cancelled pointer still sends the up and
// the end of drag, so handlers can reset, but no click or drop. A click needs the click handler
// under the pointer to be the pressed object: sliding off a button before lifting gives none.
void EventSystem::Release(PointerState& state, bool canceled) {
  PointerEventData& data = state.data;
  if (!state.gesture.pressed()) return;
  // Handlers may end objects at once: every object is read again through its handle.
  const Ref<GameObject> over = data.pointerCurrentRaycast.gameObject;
  Execute<IPointerUpHandler>(data.pointerPress.Get(), "OnPointerUp",
                             [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  GameObject* press = data.pointerPress.Get();
  if (!canceled && press && data.eligibleForClick &&
      press == GetEventHandler<IPointerClickHandler>(over.Get()))
    Execute<IPointerClickHandler>(press, "OnPointerClick",
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging) {
    if (!canceled)
      ExecuteHierarchy<IDropHandler>(over.Get(), "OnDrop",
                                     [&](IDropHandler& h) { h.OnDrop(data); });
    drag = data.pointerDrag.Get();
    Execute<IEndDragHandler>(drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
  data.eligibleForClick = false;
  data.dragging = false;
  data.pointerPress.Reset();
  data.rawPointerPress.Reset();
  data.pointerDrag.Reset();
  // Ends the pressed state, so a second Release returns at once and EarlyUpdate may forget a
  // lifted finger.
  state.gesture.Release();
}

// Tells only the objects whose hover changed. Moving from A to B in one panel, the chains are A,
// panel, root and B, panel, root: A gets the exit, B the enter, and the panel and root hear
// nothing. A null target has an empty chain, so everything still hovered gets its exit.
void EventSystem::UpdateHover(PointerState& state, GameObject* target) {
  PointerEventData& data = state.data;
  std::erase_if(state.hovered, [](const Ref<GameObject>& h) { return !h; });
  if (target && target == data.pointerEnter.Get() && !state.hovered.empty()) return;
  // The chain from the new target up to the root; the part it shares with the old chain stays.
  std::vector<GameObject*> chain;
  for (GameObject* at = target; at; at = at->parent()) chain.push_back(at);
  const auto inChain = [&](GameObject* object) {
    return std::find(chain.begin(), chain.end(), object) != chain.end();
  };
  for (const auto& old : state.hovered) {
    GameObject* object = old.Get();
    if (!object || inChain(object)) continue;
    Execute<IPointerExitHandler>(object, "OnPointerExit",
                                 [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  }
  const auto wasHovered = [&](GameObject* object) {
    return std::any_of(state.hovered.begin(), state.hovered.end(),
                       [&](const Ref<GameObject>& h) { return h.Get() == object; });
  };
  // Changed between the two rounds: exit handlers still see the old object here, enter handlers
  // the new one.
  data.pointerEnter = target;
  std::vector<Ref<GameObject>> hovered;
  hovered.reserve(chain.size());
  for (GameObject* object : chain) {
    if (!wasHovered(object))
      Execute<IPointerEnterHandler>(object, "OnPointerEnter",
                                    [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    hovered.emplace_back(object);
  }
  state.hovered = std::move(hovered);
}

void EventSystem::ExitAll(PointerState& state) { UpdateHover(state, nullptr); }

void EventSystem::SendSelectedUpdate() {
  GameObject* selected = selected_.Get();
  if (!selected) return;
  BaseEventData data{.eventSystem = this};
  Execute<IUpdateSelectedHandler>(selected, "OnUpdateSelected",
                                  [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
}

}  // namespace engine::ui
