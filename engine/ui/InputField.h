#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/InputFieldEditor.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Graphic;
class Image;
class RectTransform;
class Text;

// A single-line text field: selected (by a press, or from code) it begins editing, takes the
// keyboard and the platform's text entry, shows a blinking caret and the selection; deselected,
// or on Return or Escape, it ends. Its text component shows the value (masked in password mode,
// never as rich text: players' tags stay plain), and the placeholder shows while it is empty.
// While it edits, the event system reports the keyboard as captured.
class InputField : public Selectable,
                   public IInitializePotentialDragHandler,
                   public IDragHandler,
                   public IUpdateSelectedHandler {
  // First, so that the event references below bind to a made editor.
  InputFieldEditor editor_;

 public:
  InputField();

  const std::string& text() const { return editor_.text(); }
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);

  ContentType contentType() const { return editor_.contentType(); }
  void SetContentType(ContentType type);
  int characterLimit() const { return editor_.characterLimit(); }
  void SetCharacterLimit(int limit) { editor_.SetCharacterLimit(limit); }
  bool readOnly() const { return editor_.readOnly; }
  void SetReadOnly(bool readOnly) { editor_.readOnly = readOnly; }
  InputValidator& onValidateInput() { return editor_.onValidateInput; }
  // The model under the field: caret, selection, clipboard hooks (the event system's clipboard
  // unless set).
  InputFieldEditor& editor() { return editor_; }
  const InputFieldEditor& editor() const { return editor_; }

  UiEvent<const std::string&>& onValueChanged;
  UiEvent<const std::string&>& onEndEdit;
  UiEvent<const std::string&>& onSelect;
  UiEvent<const std::string&>& onDeselect;

  Text* textComponent() const { return text_.Get(); }
  void SetTextComponent(Text* text);
  Graphic* placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* placeholder);
  Color caretColor{0.2f, 0.2f, 0.2f, 1};
  Color selectionColor{0.66f, 0.81f, 1, 0.75f};
  float caretWidth = 2;
  float caretBlinkRate = 0.85f;  // blinks a second; 0 keeps it on

  bool isFocused() const { return editor_.isFocused(); }
  // Selects the field and begins editing (again, after Return ended it while it stayed
  // selected).
  void ActivateInputField();
  // Ends editing; the field stays selected.
  void DeactivateInputField();
  // The caret to the end, nothing selected.
  void MoveTextEnd(bool extend = false);

  void OnSelect(BaseEventData& data) override;
  void OnDeselect(BaseEventData& data) override;
  void OnPointerDown(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnUpdateSelected(BaseEventData& data) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void BeginEditing();
  // Starts or stops the platform's text entry and the keyboard capture to match the editor
  // (a listener of the end of editing may have begun it again).
  void SyncFocus();
  // The caret's character index nearest a screen point.
  int CharacterAt(Vector2 screen) const;
  // Left edge of character i of the shown text, in the text node's space.
  float CaretX(int index) const;
  void Refresh();
  void ScrollToCaret(Text& text, float full, float caret);
  void EnsureOverlays();

  Ref<Text> text_;
  Ref<Graphic> placeholder_;
  Ref<Image> caret_;
  Ref<Image> selection_;
  std::string shown_;       // what the text component shows
  std::string shownValue_;  // the value it was made from
  ContentType shownType_ = ContentType::Standard;
  int shownCaret_ = -1;
  int shownAnchor_ = -1;
  bool shownFocus_ = false;
  bool editing_ = false;  // text entry started and the keyboard captured
  int64_t activatedFrame_ = -1;
  double blinkStart_ = 0;
  float scroll_ = 0;  // canvas units the text is slid left by
  input::KeyCode repeatKey_ = input::KeyCode::None;
  double nextRepeat_ = 0;
};

}  // namespace engine::ui
