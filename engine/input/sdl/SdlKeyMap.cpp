/*
 * Translates an SDL key event into the engine's key numbering in two steps. The key's character
 * decides when it is an ASCII one with a member in the numbering, so letters follow the user's
 * keyboard layout. Everything else is looked up by its position on the keyboard, in an array built
 * at compile time from the list of pairs below. Nothing here changes at run time, so the function
 * depends on its two arguments alone.
 */
#include "engine/input/sdl/SdlKeyMap.h"

#include <SDL_keyboard.h>

#include <array>

namespace engine::input {
namespace {

// One pair of the list: a physical key position and the code it stands for when the character does
// not decide.
struct ScancodeKey {
  SDL_Scancode scancode;
  KeyCode code;
};

// The GUI keys carry the platform's names in the saved tables.
#ifdef __APPLE__
constexpr KeyCode kLeftGui = KeyCode::LeftCommand;
constexpr KeyCode kRightGui = KeyCode::RightCommand;
#else
// Used on every platform but Apple's, so the GUI keys read as the Windows keys on Linux too.
constexpr KeyCode kLeftGui = KeyCode::LeftWindows;
constexpr KeyCode kRightGui = KeyCode::RightWindows;
#endif

// The order has no meaning, and several positions may share a code, as the three backslash keys,
// the two menu keys and the two clear keys do. A position should appear once, because a later pair
// would overwrite an earlier one. The letter, digit and punctuation pairs matter only when the
// character is not ASCII: on a French layout the 2 key gives 'é', 233, and is found here as
// Alpha2. Right Alt is always RightAlt; AltGr comes from the separate mode key.
constexpr ScancodeKey kScancodes[] = {
    // By position, for keys whose character the layout puts outside ASCII.
    {SDL_SCANCODE_A, KeyCode::A},
    {SDL_SCANCODE_B, KeyCode::B},
    {SDL_SCANCODE_C, KeyCode::C},
    {SDL_SCANCODE_D, KeyCode::D},
    {SDL_SCANCODE_E, KeyCode::E},
    {SDL_SCANCODE_F, KeyCode::F},
    {SDL_SCANCODE_G, KeyCode::G},
    {SDL_SCANCODE_H, KeyCode::H},
    {SDL_SCANCODE_I, KeyCode::I},
    {SDL_SCANCODE_J, KeyCode::J},
    {SDL_SCANCODE_K, KeyCode::K},
    {SDL_SCANCODE_L, KeyCode::L},
    {SDL_SCANCODE_M, KeyCode::M},
    {SDL_SCANCODE_N, KeyCode::N},
    {SDL_SCANCODE_O, KeyCode::O},
    {SDL_SCANCODE_P, KeyCode::P},
    {SDL_SCANCODE_Q, KeyCode::Q},
    {SDL_SCANCODE_R, KeyCode::R},
    {SDL_SCANCODE_S, KeyCode::S},
    {SDL_SCANCODE_T, KeyCode::T},
    {SDL_SCANCODE_U, KeyCode::U},
    {SDL_SCANCODE_V, KeyCode::V},
    {SDL_SCANCODE_W, KeyCode::W},
    {SDL_SCANCODE_X, KeyCode::X},
    {SDL_SCANCODE_Y, KeyCode::Y},
    {SDL_SCANCODE_Z, KeyCode::Z},
    {SDL_SCANCODE_1, KeyCode::Alpha1},
    {SDL_SCANCODE_2, KeyCode::Alpha2},
    {SDL_SCANCODE_3, KeyCode::Alpha3},
    {SDL_SCANCODE_4, KeyCode::Alpha4},
    {SDL_SCANCODE_5, KeyCode::Alpha5},
    {SDL_SCANCODE_6, KeyCode::Alpha6},
    {SDL_SCANCODE_7, KeyCode::Alpha7},
    {SDL_SCANCODE_8, KeyCode::Alpha8},
    {SDL_SCANCODE_9, KeyCode::Alpha9},
    {SDL_SCANCODE_0, KeyCode::Alpha0},
    {SDL_SCANCODE_RETURN, KeyCode::Return},
    {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDL_SCANCODE_SPACE, KeyCode::Space},
    {SDL_SCANCODE_MINUS, KeyCode::Minus},
    {SDL_SCANCODE_EQUALS, KeyCode::Equals},
    {SDL_SCANCODE_LEFTBRACKET, KeyCode::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, KeyCode::RightBracket},
    {SDL_SCANCODE_BACKSLASH, KeyCode::Backslash},
    {SDL_SCANCODE_NONUSHASH, KeyCode::Backslash},
    {SDL_SCANCODE_NONUSBACKSLASH, KeyCode::Backslash},
    {SDL_SCANCODE_SEMICOLON, KeyCode::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, KeyCode::Quote},
    {SDL_SCANCODE_GRAVE, KeyCode::BackQuote},
    {SDL_SCANCODE_COMMA, KeyCode::Comma},
    {SDL_SCANCODE_PERIOD, KeyCode::Period},
    {SDL_SCANCODE_SLASH, KeyCode::Slash},
    {SDL_SCANCODE_DELETE, KeyCode::Delete},
    // Keys without a character.
    {SDL_SCANCODE_CAPSLOCK, KeyCode::CapsLock},
    {SDL_SCANCODE_F1, KeyCode::F1},
    {SDL_SCANCODE_F2, KeyCode::F2},
    {SDL_SCANCODE_F3, KeyCode::F3},
    {SDL_SCANCODE_F4, KeyCode::F4},
    {SDL_SCANCODE_F5, KeyCode::F5},
    {SDL_SCANCODE_F6, KeyCode::F6},
    {SDL_SCANCODE_F7, KeyCode::F7},
    {SDL_SCANCODE_F8, KeyCode::F8},
    {SDL_SCANCODE_F9, KeyCode::F9},
    {SDL_SCANCODE_F10, KeyCode::F10},
    {SDL_SCANCODE_F11, KeyCode::F11},
    {SDL_SCANCODE_F12, KeyCode::F12},
    {SDL_SCANCODE_F13, KeyCode::F13},
    {SDL_SCANCODE_F14, KeyCode::F14},
    {SDL_SCANCODE_F15, KeyCode::F15},
    {SDL_SCANCODE_PRINTSCREEN, KeyCode::Print},
    {SDL_SCANCODE_SCROLLLOCK, KeyCode::ScrollLock},
    {SDL_SCANCODE_PAUSE, KeyCode::Pause},
    {SDL_SCANCODE_INSERT, KeyCode::Insert},
    {SDL_SCANCODE_HOME, KeyCode::Home},
    {SDL_SCANCODE_PAGEUP, KeyCode::PageUp},
    {SDL_SCANCODE_END, KeyCode::End},
    {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
    {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
    {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
    {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
    {SDL_SCANCODE_UP, KeyCode::UpArrow},
    {SDL_SCANCODE_NUMLOCKCLEAR, KeyCode::Numlock},
    {SDL_SCANCODE_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDL_SCANCODE_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDL_SCANCODE_KP_MINUS, KeyCode::KeypadMinus},
    {SDL_SCANCODE_KP_PLUS, KeyCode::KeypadPlus},
    {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
    {SDL_SCANCODE_KP_1, KeyCode::Keypad1},
    {SDL_SCANCODE_KP_2, KeyCode::Keypad2},
    {SDL_SCANCODE_KP_3, KeyCode::Keypad3},
    {SDL_SCANCODE_KP_4, KeyCode::Keypad4},
    {SDL_SCANCODE_KP_5, KeyCode::Keypad5},
    {SDL_SCANCODE_KP_6, KeyCode::Keypad6},
    {SDL_SCANCODE_KP_7, KeyCode::Keypad7},
    {SDL_SCANCODE_KP_8, KeyCode::Keypad8},
    {SDL_SCANCODE_KP_9, KeyCode::Keypad9},
    {SDL_SCANCODE_KP_0, KeyCode::Keypad0},
    {SDL_SCANCODE_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDL_SCANCODE_KP_EQUALS, KeyCode::KeypadEquals},
    {SDL_SCANCODE_APPLICATION, KeyCode::Menu},
    {SDL_SCANCODE_MENU, KeyCode::Menu},
    {SDL_SCANCODE_HELP, KeyCode::Help},
    {SDL_SCANCODE_SYSREQ, KeyCode::SysReq},
    {SDL_SCANCODE_CLEAR, KeyCode::Clear},
    {SDL_SCANCODE_KP_CLEAR, KeyCode::Clear},
    {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
    {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
    {SDL_SCANCODE_LALT, KeyCode::LeftAlt},
    {SDL_SCANCODE_LGUI, kLeftGui},
    {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
    {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
    {SDL_SCANCODE_RALT, KeyCode::RightAlt},
    {SDL_SCANCODE_RGUI, kRightGui},
    {SDL_SCANCODE_MODE, KeyCode::AltGr},
};

// Spreads the pairs into an array indexed by scancode, so a lookup is one read instead of a
// search. Positions that are not listed keep the zero value, which Input::Slot gives no slot.
constexpr auto kByScancode = [] {
  std::array<KeyCode, SDL_NUM_SCANCODES> table{};
  // This runs during compilation, where an index outside the array is an error and not a stray
  // write.
  for (const auto& entry : kScancodes) table[entry.scancode] = entry.code;
  return table;
}();

// The ASCII characters that have a member of the numbering: all printable ones but the upper
// case letters (SDL's key codes are lower case), and the control keys below.
constexpr bool IsAsciiMember(int32_t c) {
  // 8, 9, 13 and 27 are backspace, tab, return and escape, and 127 is delete. The gap from 65 to
  // 90 is the upper case letters, and the last range takes in the lower case ones from 97 to 122.
  return c == 8 || c == 9 || c == 13 || c == 27 || (c >= 32 && c <= 64) || (c >= 91 && c <= 127);
}

}  // namespace

// The character goes first: the key at SDL's Q position types 'a' on a French layout and so reads
// as A. Keys without a character, such as F1 or the arrows, have SDL key codes far above 127 and
// fall through to the position. So do the keypad digits, which is why keypad 1 and the 1 of the
// top row stay apart.
KeyCode KeyCodeFromSdl(int32_t sdlKeycode, int32_t sdlScancode) {
  // Folds upper case into lower, 'A' 65 to 'a' 97, because the test below turns 65 to 90 away.
  if (sdlKeycode >= 'A' && sdlKeycode <= 'Z') sdlKeycode += 'a' - 'A';
  // The cast works because the numbering gives these keys their ASCII values; a change to those
  // members in KeyCode would break it.
  if (IsAsciiMember(sdlKeycode)) return static_cast<KeyCode>(sdlKeycode);
  // Keeps the index inside the array; 0 is SDL's unknown scancode and has no position to look up.
  if (sdlScancode <= 0 || sdlScancode >= SDL_NUM_SCANCODES) return KeyCode::None;
  return kByScancode[static_cast<size_t>(sdlScancode)];
}

}  // namespace engine::input
