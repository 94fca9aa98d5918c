/*
 * Connects the text-editing model to the engine: input comes in through the selection, pointer and
 * per-frame handlers, which call the editor, and the result goes out through Refresh in
 * LateUpdate, which updates text, caret and selection. Focus belongs to the editor; SyncFocus
 * makes the platform's text entry and the keyboard capture follow it, so code here that activates
 * or deactivates the editor must call it afterwards. Caret positions are character indices, and
 * CaretX turns them into distances along the shown text for both drawing and hit testing.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/font/TextLayouter.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PointerEventData.h"

namespace engine::ui {

namespace {

using input::KeyCode;

// Polled in this order, so keys that go down in one frame act in this order too. The letters do
// nothing in the editor unless control is held.
constexpr KeyCode kEditingKeys[] = {KeyCode::LeftArrow,   KeyCode::RightArrow, KeyCode::UpArrow,
                                    KeyCode::DownArrow,   KeyCode::Home,       KeyCode::End,
                                    KeyCode::Backspace,   KeyCode::Delete,     KeyCode::Return,
                                    KeyCode::KeypadEnter, KeyCode::Escape,     KeyCode::A,
                                    KeyCode::C,           KeyCode::X,          KeyCode::V};

constexpr double kRepeatDelay = 0.5;
constexpr double kRepeatInterval = 0.05;

bool IsRepeating(KeyCode key) {
  return key == KeyCode::LeftArrow || key == KeyCode::RightArrow || key == KeyCode::Backspace ||
         key == KeyCode::Delete;
}

// Byte offset of the character at the index in UTF-8 text.
size_t ByteOffset(std::string_view text, int index) {
  // Continuation bytes (10xxxxxx) are skipped, so characters are counted by their first byte: in
  // "aéb" index 2 is byte 3. An index past the last character gives the size.
  size_t i = 0;
  for (int n = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (n++ == index) return i;
  }
  return text.size();
}

}  // namespace

InputField::InputField()
    : onValueChanged(editor_.onValueChanged),
      onEndEdit(editor_.onEndEdit),
      onSelect(editor_.onSelect),
      onDeselect(editor_.onDeselect) {
  // The event system is looked up at each use, so the field can be made before it exists; without
  // one a paste is empty and a copy does nothing.
  editor_.getClipboard = [this] {
    auto* events = EventSystem::Find(engine());
    return events && events->getClipboard ? events->getClipboard() : std::string();
  };
  editor_.setClipboard = [this](const std::string& text) {
    auto* events = EventSystem::Find(engine());
    if (events && events->setClipboard) events->setClipboard(text);
  };
}

void InputField::SetText(std::string_view text) { editor_.SetText(text); }
void InputField::SetTextWithoutNotify(std::string_view text) { editor_.SetTextWithoutNotify(text); }
void InputField::SetContentType(ContentType type) { editor_.SetContentType(type); }

void InputField::SetTextComponent(Text* text) {
  text_ = text;
  if (text) text->SetSupportRichText(false);
  shownCaret_ = -1;
  // Recorded along with the text that is set, so the next Refresh finds no change of value to
  // redraw.
  shownValue_ = editor_.text();
  shownType_ = editor_.contentType();
  shown_ = editor_.DisplayText();
  if (text) text->SetText(shown_);
}

void InputField::SetPlaceholder(Graphic* placeholder) { placeholder_ = placeholder; }

void InputField::OnEnable() {
  Selectable::OnEnable();
  // No caret position is -1, so the next focused Refresh places the caret and selection anew.
  shownCaret_ = -1;
}

void InputField::OnDisable() {
  // Editing ends before the selection is cleared, so a deselect raised by that finds the editor
  // already closed.
  editor_.Deactivate();
  SyncFocus();
  if (auto* events = EventSystem::Find(engine());
      events && events->currentSelectedGameObject() == &gameObject())
    events->SetSelectedGameObject(nullptr);
  Selectable::OnDisable();
}

void InputField::ActivateInputField() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  auto& events = EventSystem::Of(engine());
  if (events.currentSelectedGameObject() != &gameObject()) {
    events.SetSelectedGameObject(&gameObject());  // OnSelect begins editing
  } else {
    BeginEditing();
  }
}

void InputField::DeactivateInputField() {
  editor_.Deactivate();
  SyncFocus();
}

void InputField::MoveTextEnd(bool extend) { editor_.MoveCaret(editor_.length(), extend); }

void InputField::BeginEditing() {
  if (!IsInteractable()) return;
  editor_.SetInteractable(true);
  editor_.Activate();
  activatedFrame_ = engine().time().frameCount;
  blinkStart_ = engine().time().unscaledTime;
  // Asks the editor rather than assuming focus, since a listener of onSelect may have ended
  // editing already.
  SyncFocus();
}

void InputField::SyncFocus() {
  const bool focused = editor_.isFocused() && isActiveAndEnabled();
  // editing_ remembers the last state passed on, so repeated calls do not start or stop text entry
  // twice.
  if (focused == editing_) return;
  editing_ = focused;
  auto& input = input::Input::Of(engine());
  auto& events = EventSystem::Of(engine());
  if (focused) {
    Rect ime;
    if (const auto* rect = gameObject().GetComponent<RectTransform>()) {
      const auto c = rect->GetWorldCorners();
      ime = {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
    input.StartTextInput(ime);
    events.SetKeyboardCaptured(true);
  } else {
    input.StopTextInput();
    events.SetKeyboardCaptured(false);
  }
}

void InputField::OnSelect(BaseEventData& data) {
  Selectable::OnSelect(data);
  BeginEditing();
}

void InputField::OnDeselect(BaseEventData& data) {
  Selectable::OnDeselect(data);
  editor_.Deactivate();
  SyncFocus();
}

void InputField::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (data.button != PointerButton::Left || !IsInteractable()) return;
  if (!editor_.isFocused()) {
    ActivateInputField();  // still selected after Return: editing again
    return;
  }
  // The press that began editing leaves the text selected; a later one places the caret.
  if (activatedFrame_ == engine().time().frameCount) return;
  const bool extend = input::Input::Of(engine()).GetKey(KeyCode::LeftShift) ||
                      input::Input::Of(engine()).GetKey(KeyCode::RightShift);
  editor_.MoveCaret(CharacterAt(data.position), extend);
  blinkStart_ = engine().time().unscaledTime;
}

void InputField::OnInitializePotentialDrag(PointerEventData& data) {
  // Selecting starts with the first movement rather than after the usual threshold.
  if (editor_.isFocused()) data.useDragThreshold = false;
}

void InputField::OnDrag(PointerEventData& data) {
  if (!editor_.isFocused() || data.button != PointerButton::Left) return;
  // Extending keeps the anchor, so the selection runs from the pressed character to the pointer.
  editor_.MoveCaret(CharacterAt(data.position), true);
}

void InputField::OnUpdateSelected(BaseEventData&) {
  if (!editor_.isFocused()) return;
  auto& input = input::Input::Of(engine());
  // Typed text goes in before the editing keys, so a character and Return in one frame submit with
  // that character included.
  if (!input.inputString().empty()) editor_.Type(input.inputString());
  const EditModifiers modifiers{
      .shift = input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift),
      .control = input.GetKey(KeyCode::LeftControl) || input.GetKey(KeyCode::RightControl) ||
                 input.GetKey(KeyCode::LeftCommand) || input.GetKey(KeyCode::RightCommand)};
  const double now = engine().time().unscaledTime;
  for (KeyCode key : kEditingKeys) {
    if (!input.GetKeyDown(key)) continue;
    repeatKey_ = key;
    nextRepeat_ = now + kRepeatDelay;
    const EditResult result = editor_.Key(key, modifiers);
    if (result == EditResult::Submitted || result == EditResult::Canceled) {
      // Editing is over: later keys of this frame are dropped and the closing key cannot repeat.
      repeatKey_ = KeyCode::None;
      break;
    }
  }
  // A held arrow or erase key repeats, as the platform's text boxes do (the input reports a key
  // going down once).
  if (repeatKey_ != KeyCode::None && !input.GetKey(repeatKey_)) repeatKey_ = KeyCode::None;
  // One repeat at most per call: first 0.5 s after the press, then 0.05 s after the previous
  // repeat, counted from now, so a slow frame brings no burst.
  if (repeatKey_ != KeyCode::None && editor_.isFocused() && now >= nextRepeat_ &&
      IsRepeating(repeatKey_)) {
    editor_.Key(repeatKey_, modifiers);
    nextRepeat_ = now + kRepeatInterval;
  }
  SyncFocus();
}

void InputField::Update() {
  Selectable::Update();
  // A CanvasGroup above switched the field off while it edited.
  if (editor_.isFocused() && !IsInteractable()) {
    editor_.Deactivate();
    SyncFocus();
  }
}

void InputField::LateUpdate() { Refresh(); }

// Measures the text before the index with the component's size and weight. The mask has one
// character for each of the value's, so an editor index fits shown_ in password mode too.
// Alignment is not included; callers add the shift.
float InputField::CaretX(int index) const {
  Text* text = text_.Get();
  auto* system = engine().FindSubsystem<UiSystem>();
  if (!text || !system || !system->layouter() || index <= 0) return 0;
  font::TextSettings settings;
  settings.fontSize = text->fontSize();
  settings.bold = text->bold();
  settings.richText = false;
  return system->layouter()
      ->Measure(std::string_view(shown_).substr(0, ByteOffset(shown_, index)), settings)
      .x;
}

int InputField::CharacterAt(Vector2 screen) const {
  Text* text = text_.Get();
  if (!text) return editor_.length();
  Vector2 local;
  if (!text->rectTransform().ScreenPointToLocalPoint(screen, local)) return editor_.length();
  const Rect r = text->rectTransform().rect();
  const float full = CaretX(editor_.length());
  // Text narrower than its box starts at the alignment's share of the free width: a box of 100, a
  // text of 40 and a share of 0.5 give 30.
  const float shift = std::max(0.0f, r.width - full) * AlignmentShare(text->alignment(), 0);
  const float x = local.x - r.x - shift;
  // Widths grow with the index: the first character whose left edge is past the point.
  int low = 0, high = editor_.length();
  while (low < high) {
    const int mid = (low + high) / 2;
    if (CaretX(mid) < x)
      low = mid + 1;
    else
      high = mid;
  }
  // The search stops at the edge to the right of the point, and the left one wins when nearer.
  // With edges at 0, 10, 20, 30 and x = 14 the search gives 2, and 4 < 6 steps back to 1.
  if (low > 0 && x - CaretX(low - 1) < CaretX(low) - x) --low;
  return low;
}

void InputField::EnsureOverlays() {
  Text* text = text_.Get();
  if (!text || (caret_ && selection_)) return;
  const auto make = [&](const char* name, Color color) {
    GameObject& object = engine().CreateObject(name);
    object.SetParent(&text->gameObject(), false);
    auto& rect = object.AddComponent<RectTransform>();
    // Anchored to the left edge at full height, so an x position and a width are enough to place
    // them.
    rect.SetAnchors({0, 0}, {0, 1});
    rect.SetPivot({0, 0.5f});
    rect.SetSizeDelta({0, 0});
    auto& image = object.AddComponent<Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    object.SetActive(false);
    return &image;
  };
  if (!selection_) selection_ = make("Selection", selectionColor);
  if (!caret_) caret_ = make("Caret", caretColor);
}

void InputField::ScrollToCaret(Text& text, float full, float caret) {
  // A text wider than its box slides left so that the caret stays in view.
  RectTransform& rect = text.rectTransform();
  const float view = rect.rect().width;
  float scroll = scroll_;
  // With a view of 100, a text of 150 and a caret 2 wide at 120, scroll goes from 0 to 22, which
  // puts the caret at the right edge; a caret then moved to 10 scrolls back to 10.
  if (full + caretWidth <= view)
    scroll = 0;
  else if (caret - scroll > view - caretWidth)
    scroll = caret - view + caretWidth;
  else if (caret < scroll)
    scroll = caret;
  scroll = std::clamp(scroll, 0.0f, std::max(0.0f, full + caretWidth - view));
  if (scroll == scroll_) return;
  // Moves by the difference, which keeps the offset the text node had of its own.
  rect.SetAnchoredPosition(
      {rect.anchoredPosition().x + scroll_ - scroll, rect.anchoredPosition().y});
  scroll_ = scroll;
}

void InputField::Refresh() {
  Text* text = text_.Get();
  if (!text) return;
  const bool focused = editor_.isFocused();
  // Compared with the value, not the shown text: nothing is made while nothing changes.
  if (editor_.text() != shownValue_ || editor_.contentType() != shownType_) {
    shownValue_ = editor_.text();
    shownType_ = editor_.contentType();
    shown_ = editor_.DisplayText();
    text->SetText(shown_);
    shownCaret_ = -1;
    if (!focused) ScrollToCaret(*text, CaretX(editor_.length()), 0);  // back to the start
  }
  if (Graphic* placeholder = placeholder_.Get()) {
    const bool empty = editor_.length() == 0;
    if (placeholder->gameObject().activeSelf() != empty) placeholder->gameObject().SetActive(empty);
  }
  // One more pass runs after focus is lost, to hide the overlays.
  if (!focused && !shownFocus_) return;
  EnsureOverlays();
  Image* caret = caret_.Get();
  Image* selection = selection_.Get();
  if (!caret || !selection) return;
  const int at = editor_.caretPosition(), anchor = editor_.selectionAnchor();
  if (focused != shownFocus_ || at != shownCaret_ || anchor != shownAnchor_) {
    shownFocus_ = focused;
    shownCaret_ = at;
    shownAnchor_ = anchor;
    // Restarts the blink, so a caret that just moved is visible.
    blinkStart_ = engine().time().unscaledTime;
    const Rect r = text->rectTransform().rect();
    const float full = CaretX(editor_.length());
    const float shift = std::max(0.0f, r.width - full) * AlignmentShare(text->alignment(), 0);
    ScrollToCaret(*text, full, CaretX(at));
    auto& caretRect = *caret->gameObject().GetComponent<RectTransform>();
    // No scroll is subtracted here: the overlays are children of the text and slide with it.
    caretRect.SetAnchoredPosition({shift + CaretX(at), 0});
    caretRect.SetSizeDelta({caretWidth, 0});
    const float start = CaretX(editor_.selectionStart()), end = CaretX(editor_.selectionEnd());
    auto& selectionRect = *selection->gameObject().GetComponent<RectTransform>();
    selectionRect.SetAnchoredPosition({shift + start, 0});
    selectionRect.SetSizeDelta({end - start, 0});
  }
  const double since = engine().time().unscaledTime - blinkStart_;
  // At 0.85 a cycle lasts about 1.18 s, with the caret on for the first half.
  const bool blinkOn = caretBlinkRate <= 0 || std::fmod(since * caretBlinkRate, 1.0) < 0.5;
  const bool showCaret = focused && !editor_.HasSelection() && blinkOn;
  const bool showSelection = focused && editor_.HasSelection();
  if (caret->gameObject().activeSelf() != showCaret) caret->gameObject().SetActive(showCaret);
  if (selection->gameObject().activeSelf() != showSelection)
    selection->gameObject().SetActive(showSelection);
}

}  // namespace engine::ui
