// Editing an input field as a player can: a script of typed text, editing keys, pasted text,
// caret moves and changes of the field's settings. Whatever the script, the value stays valid
// UTF-8 on one line within the limit, an integer field holds only a number, the mask shows one
// character per character and the caret and selection stay inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/net/Utf8.h"
#include "engine/ui/InputFieldEditor.h"
#include "fuzz/FuzzSupport.h"

namespace {

using engine::input::KeyCode;
using engine::ui::ContentType;
using engine::ui::InputFieldEditor;

constexpr KeyCode kKeys[] = {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::Home,
                             KeyCode::End,       KeyCode::Backspace,  KeyCode::Delete,
                             KeyCode::Return,    KeyCode::Escape,     KeyCode::A,
                             KeyCode::C,         KeyCode::X,          KeyCode::V};
constexpr ContentType kTypes[] = {ContentType::Standard, ContentType::IntegerNumber,
                                  ContentType::Password};

std::size_t Characters(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

void Check(const InputFieldEditor& field) {
  const std::string& text = field.text();
  const auto bytes = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (!engine::net::IsValidUtf8(bytes)) std::abort();
  if (text.find_first_of("\r\n") != std::string::npos) std::abort();
  const int length = field.length();
  if (static_cast<std::size_t>(length) != Characters(text)) std::abort();
  if (length > InputFieldEditor::kMaxCharacters) std::abort();
  if (field.characterLimit() > 0 && length > field.characterLimit()) std::abort();
  if (field.caretPosition() < 0 || field.caretPosition() > length) std::abort();
  if (field.selectionAnchor() < 0 || field.selectionAnchor() > length) std::abort();
  if (field.contentType() == ContentType::IntegerNumber) {
    for (std::size_t i = 0; i < text.size(); ++i)
      if (!(text[i] >= '0' && text[i] <= '9') && !(text[i] == '-' && i == 0)) std::abort();
  }
  if (field.contentType() == ContentType::Password &&
      Characters(field.DisplayText()) != static_cast<std::size_t>(length))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLogs();
  InputFieldEditor field;
  std::string clipboard;
  field.getClipboard = [&] { return clipboard; };
  field.setClipboard = [&](const std::string& s) { clipboard = s; };
  field.Activate();
  // Each record: an operation byte, then its argument bytes.
  fuzz::ForEachRecord(fuzz::Bytes(data, size), [&](std::span<const uint8_t> record) {
    if (record.empty()) return;
    const uint8_t op = record[0];
    const auto argument = fuzz::Text(record.data() + 1, record.size() - 1);
    const uint8_t value = record.size() > 1 ? record[1] : 0;
    switch (op % 10) {
      case 0:
        field.Type(argument);
        break;
      case 1:
        field.Key(kKeys[value % std::size(kKeys)],
                  {.shift = (op & 0x10) != 0, .control = (op & 0x20) != 0});
        break;
      case 2:
        field.SetText(argument);
        break;
      case 3:
        field.SetTextWithoutNotify(argument);
        break;
      case 4:
        clipboard.assign(argument);
        break;
      case 5:
        field.MoveCaret(static_cast<int8_t>(value), (op & 0x10) != 0);
        break;
      case 6:
        field.SetContentType(kTypes[value % std::size(kTypes)]);
        break;
      case 7:
        field.SetCharacterLimit(value);
        break;
      case 8:
        field.readOnly = (value & 1) != 0;
        break;
      case 9:
        if (value & 1)
          field.Activate();
        else
          field.Deactivate();
        field.SetInteractable((value & 2) == 0);
        break;
    }
    Check(field);
  });
  return 0;
}
