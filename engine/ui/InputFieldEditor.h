#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/ui/events/UiEvent.h"

namespace engine::ui {

// What a field accepts, numbered as saved layouts number them.
enum class ContentType : int32_t {
  Standard = 0,
  IntegerNumber = 2,
  Password = 7,
};

// Decides on one typed character at a position of the current text: the character to insert, or
// 0 to refuse it.
using InputValidator = std::function<char32_t(std::u32string_view text, int position, char32_t c)>;

// Refuses line breaks: for fields whose text must stay on one line whatever is pasted or typed.
char32_t RefuseLineBreaks(std::u32string_view text, int position, char32_t c);

struct EditModifiers {
  bool shift = false;
  bool control = false;  // Control, or Command on a Mac
};

// What a key did to the field.
enum class EditResult : int32_t {
  Ignored = 0,
  Handled = 1,    // caret, selection or text changed
  Submitted = 2,  // Return: editing ended
  Canceled = 3,   // Escape: the text went back to what it was when editing began; editing ended
};

// The editing state of a single-line text field, apart from drawing and focus: the value, the
// caret and the selection (counted in characters, so that multi-byte text is never cut inside a
// character), typing with validation, the editing keys, and the field's events.
class InputFieldEditor {
 public:
  static constexpr int kMaxCharacters = 4096;  // the limit when characterLimit is 0

  InputFieldEditor();

  // The value, UTF-8. Setting it keeps what the field accepts: line breaks and refused
  // characters are dropped, the limit applies; the caret stays inside the new text.
  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);
  // What the field shows: the text, or one mask character per character in password mode.
  std::string DisplayText() const;
  int length() const { return static_cast<int>(chars_.size()); }

  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType type);
  char32_t asteriskChar = U'*';
  // In characters; 0 for no limit below kMaxCharacters.
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  InputValidator onValidateInput;

  // A read-only field takes the focus and a caret but no edits (a clickable caption).
  bool readOnly = false;
  bool interactable() const { return interactable_; }
  // Not interactable: editing ends and the field cannot be activated.
  void SetInteractable(bool interactable);
  bool onFocusSelectAll = true;

  // Editing. Activate begins it (caret at the end, all selected when onFocusSelectAll) and
  // raises onSelect; Deactivate ends it and raises onEndEdit, then onDeselect. Neither repeats.
  bool isFocused() const { return focused_; }
  void Activate();
  void Deactivate();

  // Typed UTF-8 text replaces the selection character by character; nothing while not focused
  // or read-only. Invalid bytes are dropped.
  void Type(std::string_view utf8);
  EditResult Key(input::KeyCode key, EditModifiers modifiers = {});

  int caretPosition() const { return caret_; }
  int selectionAnchor() const { return anchor_; }
  int selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  int selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
  bool HasSelection() const { return caret_ != anchor_; }
  std::string SelectedText() const;
  // Places the caret (clamped to the text); extend keeps the anchor for a selection.
  void MoveCaret(int position, bool extend = false);
  void SelectAll();
  void ClearSelection();

  // Copy, cut and paste go through these when set; never in password mode for copy and cut.
  std::function<std::string()> getClipboard;
  std::function<void(const std::string&)> setClipboard;

  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  UiEvent<const std::string&> onSelect;
  UiEvent<const std::string&> onDeselect;

 private:
  // The character to insert at the position, or 0 when it is refused.
  char32_t Accept(char32_t c, int position) const;
  void Assign(std::string_view text, bool notify);
  // Replaces the selection by the characters that pass; true when the text changed.
  bool ReplaceSelection(std::u32string_view input);
  bool DeleteSelection();
  void Changed(bool notify);
  int limit() const;

  std::u32string chars_;
  std::string text_;          // chars_ encoded, kept for the value getter
  std::string originalText_;  // the value when editing began, for Escape
  ContentType contentType_ = ContentType::Standard;
  int characterLimit_ = 0;
  int caret_ = 0;
  int anchor_ = 0;
  bool focused_ = false;
  bool interactable_ = true;
};

}  // namespace engine::ui
