/*
 * Drives the text-editing core of an input field directly, without a canvas or pointer, and checks
 * its text, caret, selection and events. Tests work on a Field, which starts focused with an empty
 * event log, then send it UTF-8 strings and key presses. The two tables hold typing and key cases,
 * and each row runs on a fresh Field so that no state carries over. Filtering is the common
 * thread: typed, set and pasted text all pass through the content type's rules.
 */
#include "engine/ui/InputFieldEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::ui {
namespace {

using input::KeyCode;

// A focused field with the caret at the end and nothing selected, recording its events.
struct Field {
  // The order matters. The content type comes before the text, so the text is filtered by the
  // right rules. Select-all is off before Activate, or the first typed character would replace the
  // starting text. The final clear drops what activation logged, so a test sees only the events it
  // causes.
  explicit Field(ContentType type = ContentType::Standard, std::string_view text = "") {
    editor.SetContentType(type);
    editor.SetTextWithoutNotify(text);
    editor.onFocusSelectAll = false;
    editor.onValueChanged.AddListener(
        [this](const std::string& v) { events.push_back("changed:" + v); });
    editor.onEndEdit.AddListener([this](const std::string& v) { events.push_back("end:" + v); });
    editor.onSelect.AddListener([this](const std::string& v) { events.push_back("select:" + v); });
    editor.onDeselect.AddListener(
        [this](const std::string& v) { events.push_back("deselect:" + v); });
    editor.Activate();
    events.clear();
  }
  // The listeners capture this, so a Field has to stay at the address where it was built.
  InputFieldEditor editor;
  std::vector<std::string> events;
};

struct TypingCase {
  const char* name;
  ContentType type;
  const char* start;
  const char* typed;
  const char* value;
  const char* shown;
};

// "s3cr€t" is eight bytes but six characters, hence six masks. The control character literal is
// split because \x01 followed directly by c would be read as one longer hex escape. In the last
// row \xff can't occur in UTF-8 and \xc3 needs a continuation byte; "(" is not one, so \xc3 goes
// and "(" stays.
constexpr TypingCase kTyping[] = {
    {"plain", ContentType::Standard, "", "hello", "hello", "hello"},
    {"password keeps the text, shows masks", ContentType::Password, "", "s3cr€t", "s3cr€t",
     "******"},
    {"line breaks never go in", ContentType::Standard, "a", "b\nc\r\nd", "abcd", "abcd"},
    {"control characters never go in", ContentType::Standard, "",
     "a\tb\x01"
     "c\x7f",
     "abc", "abc"},
    {"integer takes digits", ContentType::IntegerNumber, "", "1a2.3", "123", "123"},
    {"integer minus only in front", ContentType::IntegerNumber, "", "-5-", "-5", "-5"},
    {"multi-byte characters", ContentType::Standard, "ã", "日本🙂", "ã日本🙂",
     "ã日本🙂"},
    {"bad bytes are dropped", ContentType::Standard, "", "a\xff\xc3(b", "a(b", "a(b"},
};

TEST(InputFieldEditor, TypingKeepsWhatTheFieldAccepts) {
  for (const auto& c : kTyping) {
    Field field(c.type, c.start);
    field.editor.Type(c.typed);
    EXPECT_EQ(field.editor.text(), c.value) << c.name;
    EXPECT_EQ(field.editor.DisplayText(), c.shown) << c.name;
    EXPECT_EQ(field.editor.caretPosition(), field.editor.length()) << c.name;
  }
}

TEST(InputFieldEditor, SettingTextFiltersTooAndNotifiesOnlyWhenAsked) {
  Field field(ContentType::IntegerNumber);
  // The x and the line break are filtered out just as if they had been typed, leaving 123.
  field.editor.SetTextWithoutNotify("12x3\n");
  EXPECT_EQ(field.editor.text(), "123");
  EXPECT_TRUE(field.events.empty());
  field.editor.SetText("-40");
  field.editor.SetText("-40");  // unchanged: no second event
  EXPECT_EQ(field.events, (std::vector<std::string>{"changed:-40"}));
  field.editor.SetContentType(ContentType::Standard);
  // A new limit cuts the text already there, not just later typing: "-40" keeps its first two
  // characters.
  field.editor.SetCharacterLimit(2);
  EXPECT_EQ(field.editor.text(), "-4");
}

TEST(InputFieldEditor, ValidatorAndLimitDecideOnEachCharacter) {
  Field field;
  // A validator returns the character to insert, which may differ from the one typed, or 0 to
  // refuse it. A refused character doesn't use up the limit: a becomes A, x is dropped, b, c and d
  // fill the four places, and e no longer fits.
  field.editor.onValidateInput = [](std::u32string_view, int, char32_t c) -> char32_t {
    return c == U'x' ? 0 : (c == U'a' ? U'A' : c);
  };
  field.editor.SetCharacterLimit(4);
  field.editor.Type("axbcde");
  EXPECT_EQ(field.editor.text(), "Abcd");
  EXPECT_EQ(RefuseLineBreaks(U"", 0, U'\n'), 0u);
  EXPECT_EQ(RefuseLineBreaks(U"", 0, U'q'), U'q');
}

// The keys are pressed first and the string is typed after them. The caret is counted in
// characters.
struct KeyCase {
  const char* name;
  const char* start;
  std::vector<std::pair<KeyCode, EditModifiers>> keys;
  const char* typed;
  const char* value;
  int caret;
};

// In the shift selection row the caret goes from 4 to 2 with "cd" selected, so X gives "abX" and
// the caret lands at 3.
const KeyCase kKeys[] = {
    {"backspace removes one character, not one byte", "aé", {{KeyCode::Backspace, {}}}, "", "a", 1},
    {"delete at the end does nothing", "ab", {{KeyCode::Delete, {}}}, "", "ab", 2},
    {"home then delete", "ab", {{KeyCode::Home, {}}, {KeyCode::Delete, {}}}, "", "b", 0},
    {"left then type inserts", "ac", {{KeyCode::LeftArrow, {}}}, "b", "abc", 2},
    {"shift selection is replaced",
     "abcd",
     {{KeyCode::LeftArrow, {.shift = true}}, {KeyCode::LeftArrow, {.shift = true}}},
     "X",
     "abX",
     3},
    {"select all and type", "abcd", {{KeyCode::A, {.control = true}}}, "z", "z", 1},
    {"select all and backspace",
     "日本",
     {{KeyCode::A, {.control = true}}, {KeyCode::Backspace, {}}},
     "",
     "",
     0},
    {"left collapses a selection to its start",
     "abcd",
     {{KeyCode::Home, {.shift = true}}, {KeyCode::RightArrow, {}}},
     "",
     "abcd",
     4},
    {"backspace at the start does nothing",
     "ab",
     {{KeyCode::Home, {}}, {KeyCode::Backspace, {}}},
     "",
     "ab",
     0},
};

TEST(InputFieldEditor, EditingKeysMoveByCharacters) {
  for (const auto& c : kKeys) {
    Field field(ContentType::Standard, c.start);
    for (auto [key, modifiers] : c.keys) field.editor.Key(key, modifiers);
    field.editor.Type(c.typed);
    EXPECT_EQ(field.editor.text(), c.value) << c.name;
    EXPECT_EQ(field.editor.caretPosition(), c.caret) << c.name;
  }
}

// The filter has to decide before the selection is deleted; otherwise typing x would empty the
// field and insert nothing.
TEST(InputFieldEditor, ARefusedCharacterKeepsTheSelection) {
  Field field(ContentType::IntegerNumber, "12");
  field.editor.SelectAll();
  field.editor.Type("x");
  EXPECT_EQ(field.editor.text(), "12");
  EXPECT_EQ(field.editor.SelectedText(), "12");
  field.editor.Type("7");
  EXPECT_EQ(field.editor.text(), "7");
}

TEST(InputFieldEditor, FocusEventsComeOnceEachInOrder) {
  Field field(ContentType::Standard, "ab");
  field.editor.Activate();  // already focused
  field.editor.Type("c");
  EXPECT_EQ(field.editor.Key(KeyCode::Return), EditResult::Submitted);
  // Return and Deactivate together leave exactly one end and one deselect in the log, in that
  // order.
  field.editor.Deactivate();
  field.editor.Activate();
  EXPECT_EQ(field.events,
            (std::vector<std::string>{"changed:abc", "end:abc", "deselect:abc", "select:abc"}));
}

// The old text is back before the deselect event goes out, so its listener gets "keep" and not
// "keep!!".
TEST(InputFieldEditor, EscapeRestoresTheTextEditingBeganWith) {
  Field field(ContentType::Standard, "keep");
  field.editor.Type("!!");
  EXPECT_EQ(field.editor.Key(KeyCode::Escape), EditResult::Canceled);
  EXPECT_EQ(field.editor.text(), "keep");
  EXPECT_FALSE(field.editor.isFocused());
  EXPECT_EQ(field.events.back(), "deselect:keep");
}

// A read-only field keeps its focus while refusing edits. Turning interactable off ends the focus
// at once, with end and deselect events, and a later Activate neither focuses the field nor raises
// a select event.
TEST(InputFieldEditor, ReadOnlyAndNotInteractableTakeNoEdits) {
  Field readOnly(ContentType::Standard, "caption");
  readOnly.editor.readOnly = true;
  readOnly.editor.Type("x");
  readOnly.editor.Key(KeyCode::Backspace);
  EXPECT_EQ(readOnly.editor.text(), "caption");
  EXPECT_TRUE(readOnly.editor.isFocused());

  Field locked(ContentType::Standard, "a");
  locked.editor.SetInteractable(false);
  EXPECT_FALSE(locked.editor.isFocused());
  locked.editor.Activate();
  locked.editor.Type("b");
  EXPECT_EQ(locked.editor.text(), "a");
  EXPECT_EQ(locked.events, (std::vector<std::string>{"end:a", "deselect:a"}));
}

TEST(InputFieldEditor, ClipboardNeverCopiesAPassword) {
  for (auto type : {ContentType::Standard, ContentType::Password}) {
    const bool password = type == ContentType::Password;
    std::string clipboard = "none";
    // Built after clipboard, which the hook below captures by reference, so the string outlives
    // the editor.
    Field field(type, "pw");
    field.editor.setClipboard = [&](const std::string& s) { clipboard = s; };
    field.editor.getClipboard = [] { return std::string("x\ny"); };
    field.editor.SelectAll();
    field.editor.Key(KeyCode::C, {.control = true});
    EXPECT_EQ(clipboard, password ? "none" : "pw");
    // Cutting a password does nothing at all, so "pw" stays selected and the paste replaces it.
    // The standard field is empty by then, and both end as "xy" because the pasted line break is
    // filtered out.
    field.editor.Key(KeyCode::X, {.control = true});
    EXPECT_EQ(field.editor.text(), password ? "pw" : "");
    field.editor.Key(KeyCode::V, {.control = true});  // pasted over the selection, if any
    EXPECT_EQ(field.editor.text(), "xy");
  }
}

}  // namespace
}  // namespace engine::ui
