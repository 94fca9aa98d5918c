/*
 * Holds the value, caret and selection of a single-line text field, without drawing or polling
 * anything itself. Text is edited as code points in chars_, and text_ is its UTF-8 form, rebuilt
 * after an edit and before listeners are told. New characters, whether typed, pasted or set from
 * code, pass through Accept. The selection lies between anchor_ and caret_, in either order, and
 * is empty when they are equal. Activate opens a session and Deactivate closes it; Type and Key do
 * nothing outside one.
 */
#include "engine/ui/InputFieldEditor.h"

#include <algorithm>

#include "engine/font/Utf8.h"

namespace engine::ui {

namespace {

// Expects a code point no greater than 0x10FFFF; U+20AC takes the three-byte branch and becomes E2
// 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Encode(std::u32string_view chars) {
  std::string out;
  out.reserve(chars.size());
  for (char32_t c : chars) AppendUtf8(out, c);
  return out;
}

bool IsLineBreak(char32_t c) { return c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029; }

// Control characters draw as boxes and break layouts; the decoder's stand-in for bad bytes is
// not something anyone typed; surrogates cannot be encoded.
bool IsTypeable(char32_t c) {
  return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != font::kReplacementCharacter &&
         !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF;
}

}  // namespace

char32_t RefuseLineBreaks(std::u32string_view, int, char32_t c) { return IsLineBreak(c) ? 0 : c; }

InputFieldEditor::InputFieldEditor() = default;

int InputFieldEditor::limit() const {
  // A limit of zero means none of its own; kMaxCharacters holds all the same.
  return characterLimit_ > 0 ? std::min(characterLimit_, kMaxCharacters) : kMaxCharacters;
}

// Gives the character to insert, or 0 to refuse it. A validator may swap the character, so its
// answer goes through the same checks again, and one that throws a standard exception counts as
// refusing.
char32_t InputFieldEditor::Accept(char32_t c, int position) const {
  if (IsLineBreak(c) || !IsTypeable(c)) return 0;
  if (onValidateInput) {
    try {
      c = onValidateInput(chars_, position, c);
    } catch (const std::exception& e) {
      Log::Error("Input field validator failed: {}", e.what());
      return 0;
    }
    if (c == 0 || IsLineBreak(c) || !IsTypeable(c)) return 0;
  }
  // A minus is taken at the front alone and just once, so setting 4-2 leaves 42 and -5 stays
  // whole.
  if (contentType_ == ContentType::IntegerNumber) {
    if (c >= U'0' && c <= U'9') {
      // No digit in front of a minus sign.
      return position == 0 && !chars_.empty() && chars_[0] == U'-' ? 0 : c;
    }
    if (c == U'-') return position == 0 && (chars_.empty() || chars_[0] != U'-') ? c : 0;
    return 0;
  }
  return c;
}

void InputFieldEditor::SetText(std::string_view text) { Assign(text, true); }
void InputFieldEditor::SetTextWithoutNotify(std::string_view text) { Assign(text, false); }

void InputFieldEditor::Assign(std::string_view text, bool notify) {
  const std::u32string decoded = font::DecodeUtf8(text);
  const std::string before = text_;
  chars_.clear();
  for (char32_t c : decoded) {
    if (static_cast<int>(chars_.size()) >= limit()) break;
    // The position is the count kept so far, so the rules see the text as it grows and a refused
    // character leaves no gap.
    if (char32_t accepted = Accept(c, static_cast<int>(chars_.size()))) chars_.push_back(accepted);
  }
  // Brought back into range before listeners run.
  caret_ = std::min(caret_, length());
  anchor_ = std::min(anchor_, length());
  text_ = Encode(chars_);
  if (notify && text_ != before) onValueChanged.Invoke(text_);
}

std::string InputFieldEditor::DisplayText() const {
  if (contentType_ != ContentType::Password) return text_;
  std::string masked;
  // One mask for each character, not each byte, so caret indices hold for the masked text.
  for (size_t i = 0; i < chars_.size(); ++i) AppendUtf8(masked, asteriskChar);
  return masked;
}

void InputFieldEditor::SetContentType(ContentType type) {
  if (contentType_ == type) return;
  contentType_ = type;
  Assign(std::string(text_), true);  // an integer field drops what is not a number
}

void InputFieldEditor::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(0, limit);
  // Filtering again under the new limit keeps the front of the text and drops the tail.
  if (length() > this->limit()) Assign(std::string(text_), true);
}

void InputFieldEditor::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable) Deactivate();
}

void InputFieldEditor::Activate() {
  if (focused_ || !interactable_) return;
  focused_ = true;
  originalText_ = text_;
  caret_ = length();
  anchor_ = onFocusSelectAll ? 0 : caret_;
  onSelect.Invoke(text_);
}

void InputFieldEditor::Deactivate() {
  if (!focused_) return;
  // Cleared before the events, so a listener that calls Deactivate again returns at once, and one
  // may begin a new session. Both events get the copied value even if the first listener changes
  // the text.
  focused_ = false;
  anchor_ = caret_;
  const std::string value = text_;
  onEndEdit.Invoke(value);
  onDeselect.Invoke(value);
}

std::string InputFieldEditor::SelectedText() const {
  return Encode(
      std::u32string_view(chars_).substr(selectionStart(), selectionEnd() - selectionStart()));
}

void InputFieldEditor::MoveCaret(int position, bool extend) {
  // Callers may pass one step beyond either end; clamping makes that a stay in place.
  caret_ = std::clamp(position, 0, length());
  if (!extend) anchor_ = caret_;
}

void InputFieldEditor::SelectAll() {
  anchor_ = 0;
  caret_ = length();
}

void InputFieldEditor::ClearSelection() { anchor_ = caret_; }

// text_ is not touched here; callers finish with Changed once their edit is settled.
bool InputFieldEditor::DeleteSelection() {
  if (!HasSelection()) return false;
  const int start = selectionStart();
  chars_.erase(start, selectionEnd() - start);
  caret_ = anchor_ = start;
  return true;
}

// The first accepted character takes the selection's place and the rest follow it: with b selected
// in abc, XY gives aXc and then aXYc.
bool InputFieldEditor::ReplaceSelection(std::u32string_view input) {
  bool changed = false;
  for (char32_t c : input) {
    // Validators see the text as it would be with the selection gone.
    const int start = selectionStart();
    const std::u32string saved = HasSelection() ? chars_ : std::u32string();
    const int savedCaret = caret_, savedAnchor = anchor_;
    const bool removed = DeleteSelection();
    // Counted after the removal, so a full field can still swap selected text.
    const char32_t accepted = length() < limit() ? Accept(c, start) : 0;
    if (accepted == 0) {
      if (removed) {  // a refused character leaves the selection as it was
        chars_ = saved;
        caret_ = savedCaret;
        anchor_ = savedAnchor;
      }
      continue;
    }
    chars_.insert(chars_.begin() + start, accepted);
    caret_ = anchor_ = start + 1;
    changed = true;
  }
  return changed;
}

void InputFieldEditor::Changed(bool notify) {
  text_ = Encode(chars_);
  if (notify) onValueChanged.Invoke(text_);
}

void InputFieldEditor::Type(std::string_view utf8) {
  if (!focused_ || readOnly || utf8.empty()) return;
  if (ReplaceSelection(font::DecodeUtf8(utf8))) Changed(true);
}

EditResult InputFieldEditor::Key(input::KeyCode key, EditModifiers modifiers) {
  using input::KeyCode;
  if (!focused_) return EditResult::Ignored;
  const bool extend = modifiers.shift;
  switch (key) {
    case KeyCode::LeftArrow:
      // A plain arrow collapses the selection to the end on its side instead of moving a step.
      if (HasSelection() && !extend)
        MoveCaret(selectionStart());
      else
        MoveCaret(caret_ - 1, extend);
      return EditResult::Handled;
    case KeyCode::RightArrow:
      if (HasSelection() && !extend)
        MoveCaret(selectionEnd());
      else
        MoveCaret(caret_ + 1, extend);
      return EditResult::Handled;
    case KeyCode::Home:
    case KeyCode::UpArrow:
      MoveCaret(0, extend);
      return EditResult::Handled;
    case KeyCode::End:
    case KeyCode::DownArrow:
      MoveCaret(length(), extend);
      return EditResult::Handled;
    case KeyCode::Backspace:
    case KeyCode::Delete: {
      if (readOnly) return EditResult::Handled;
      if (!HasSelection()) {
        const int other = key == KeyCode::Backspace ? caret_ - 1 : caret_ + 1;
        // Nothing to erase before the first character or after the last.
        if (other < 0 || other > length()) return EditResult::Handled;
        anchor_ = other;
      }
      DeleteSelection();
      Changed(true);
      return EditResult::Handled;
    }
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
      Deactivate();
      return EditResult::Submitted;
    case KeyCode::Escape:
      // Restored before the session closes, so onEndEdit comes after the rollback.
      if (text_ != originalText_) SetText(std::string(originalText_));
      Deactivate();
      return EditResult::Canceled;
    default:
      break;
  }
  if (!modifiers.control) return EditResult::Ignored;
  switch (key) {
    case KeyCode::A:
      SelectAll();
      return EditResult::Handled;
    case KeyCode::C:
    case KeyCode::X:
      // A password's real text stays out of the clipboard, and the keys still count as handled.
      if (contentType_ == ContentType::Password || !HasSelection() || !setClipboard)
        return EditResult::Handled;
      setClipboard(SelectedText());
      // Cutting from a read-only field copies without erasing.
      if (key == KeyCode::X && !readOnly) {
        DeleteSelection();
        Changed(true);
      }
      return EditResult::Handled;
    case KeyCode::V:
      // A paste reports one change however many characters it brings, and none if all were
      // refused.
      if (!readOnly && getClipboard && ReplaceSelection(font::DecodeUtf8(getClipboard())))
        Changed(true);
      return EditResult::Handled;
    default:
      return EditResult::Ignored;
  }
}

}  // namespace engine::ui
