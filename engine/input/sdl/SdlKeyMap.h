#pragma once
#include <cstdint>

#include "engine/input/KeyCode.h"

namespace engine::input {

// An SDL key (its SDL_Keycode and SDL_Scancode) in the saved-table numbering; None when the
// numbering has no such key. Characters follow the layout (SDL's key code, which is the
// character for ASCII keys); a key whose character is outside ASCII reads by its position
// on a US keyboard, and the keys that have no character (F1, arrows, keypad, modifiers) by
// their scancode.
KeyCode KeyCodeFromSdl(int32_t sdlKeycode, int32_t sdlScancode);

}  // namespace engine::input
