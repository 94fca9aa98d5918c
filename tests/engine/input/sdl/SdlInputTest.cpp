/*
 * Checks the path from SDL events to the engine's Input. The first test calls KeyCodeFromSdl
 * directly with tables of keys. The others use a fixture that builds SDL events, pushes them on
 * SDL's real queue, lets SdlInput pump them and then reads the shared Input. The order matters
 * throughout: push, pump, check, then end the frame, since edges and finished touches vanish when
 * the frame ends. Sizes are fixed at 800 by 600 so that positions can be worked out by hand.
 */
#include "engine/input/sdl/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/sdl/SdlKeyMap.h"

namespace {

using engine::Rect;
using engine::Vector2;
using engine::input::Input;
using engine::input::KeyCode;
using engine::input::KeyCodeFromSdl;
using engine::input::KeyName;
using engine::input::SdlInput;
using engine::input::TouchPhase;

// One expected mapping: the pair SDL reports for a key, made of the layout's symbol and the
// physical position, and the code it must become.
struct SdlKeyRow {
  SDL_Keycode sym;
  SDL_Scancode scancode;
  KeyCode code;
};

#ifdef __APPLE__
// The same physical keys carry different names per platform, so the key table below uses these two
// constants in place of fixed members.
constexpr KeyCode kLeftGui = KeyCode::LeftCommand, kRightGui = KeyCode::RightCommand;
#else
constexpr KeyCode kLeftGui = KeyCode::LeftWindows, kRightGui = KeyCode::RightWindows;
#endif

// Every key of the numbering as a US keyboard sends it.
const SdlKeyRow kKeys[] = {
    {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDLK_TAB, SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDLK_CLEAR, SDL_SCANCODE_CLEAR, KeyCode::Clear},
    {SDLK_RETURN, SDL_SCANCODE_RETURN, KeyCode::Return},
    {SDLK_PAUSE, SDL_SCANCODE_PAUSE, KeyCode::Pause},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, KeyCode::Space},
    {SDLK_EXCLAIM, SDL_SCANCODE_1, KeyCode::Exclaim},
    {SDLK_QUOTEDBL, SDL_SCANCODE_APOSTROPHE, KeyCode::DoubleQuote},
    {SDLK_HASH, SDL_SCANCODE_3, KeyCode::Hash},
    {SDLK_DOLLAR, SDL_SCANCODE_4, KeyCode::Dollar},
    {SDLK_PERCENT, SDL_SCANCODE_5, KeyCode::Percent},
    {SDLK_AMPERSAND, SDL_SCANCODE_7, KeyCode::Ampersand},
    {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, KeyCode::Quote},
    {SDLK_LEFTPAREN, SDL_SCANCODE_9, KeyCode::LeftParen},
    {SDLK_RIGHTPAREN, SDL_SCANCODE_0, KeyCode::RightParen},
    {SDLK_ASTERISK, SDL_SCANCODE_8, KeyCode::Asterisk},
    {SDLK_PLUS, SDL_SCANCODE_EQUALS, KeyCode::Plus},
    {SDLK_COMMA, SDL_SCANCODE_COMMA, KeyCode::Comma},
    {SDLK_MINUS, SDL_SCANCODE_MINUS, KeyCode::Minus},
    {SDLK_PERIOD, SDL_SCANCODE_PERIOD, KeyCode::Period},
    {SDLK_SLASH, SDL_SCANCODE_SLASH, KeyCode::Slash},
    {SDLK_0, SDL_SCANCODE_0, KeyCode::Alpha0},
    {SDLK_1, SDL_SCANCODE_1, KeyCode::Alpha1},
    {SDLK_2, SDL_SCANCODE_2, KeyCode::Alpha2},
    {SDLK_3, SDL_SCANCODE_3, KeyCode::Alpha3},
    {SDLK_4, SDL_SCANCODE_4, KeyCode::Alpha4},
    {SDLK_5, SDL_SCANCODE_5, KeyCode::Alpha5},
    {SDLK_6, SDL_SCANCODE_6, KeyCode::Alpha6},
    {SDLK_7, SDL_SCANCODE_7, KeyCode::Alpha7},
    {SDLK_8, SDL_SCANCODE_8, KeyCode::Alpha8},
    {SDLK_9, SDL_SCANCODE_9, KeyCode::Alpha9},
    {SDLK_COLON, SDL_SCANCODE_SEMICOLON, KeyCode::Colon},
    {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KeyCode::Semicolon},
    {SDLK_LESS, SDL_SCANCODE_COMMA, KeyCode::Less},
    {SDLK_EQUALS, SDL_SCANCODE_EQUALS, KeyCode::Equals},
    {SDLK_GREATER, SDL_SCANCODE_PERIOD, KeyCode::Greater},
    {SDLK_QUESTION, SDL_SCANCODE_SLASH, KeyCode::Question},
    {SDLK_AT, SDL_SCANCODE_2, KeyCode::At},
    {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KeyCode::LeftBracket},
    {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, KeyCode::Backslash},
    {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, KeyCode::RightBracket},
    {SDLK_CARET, SDL_SCANCODE_6, KeyCode::Caret},
    {SDLK_UNDERSCORE, SDL_SCANCODE_MINUS, KeyCode::Underscore},
    {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, KeyCode::BackQuote},
    {SDLK_a, SDL_SCANCODE_A, KeyCode::A},
    {SDLK_b, SDL_SCANCODE_B, KeyCode::B},
    {SDLK_c, SDL_SCANCODE_C, KeyCode::C},
    {SDLK_d, SDL_SCANCODE_D, KeyCode::D},
    {SDLK_e, SDL_SCANCODE_E, KeyCode::E},
    {SDLK_f, SDL_SCANCODE_F, KeyCode::F},
    {SDLK_g, SDL_SCANCODE_G, KeyCode::G},
    {SDLK_h, SDL_SCANCODE_H, KeyCode::H},
    {SDLK_i, SDL_SCANCODE_I, KeyCode::I},
    {SDLK_j, SDL_SCANCODE_J, KeyCode::J},
    {SDLK_k, SDL_SCANCODE_K, KeyCode::K},
    {SDLK_l, SDL_SCANCODE_L, KeyCode::L},
    {SDLK_m, SDL_SCANCODE_M, KeyCode::M},
    {SDLK_n, SDL_SCANCODE_N, KeyCode::N},
    {SDLK_o, SDL_SCANCODE_O, KeyCode::O},
    {SDLK_p, SDL_SCANCODE_P, KeyCode::P},
    {SDLK_q, SDL_SCANCODE_Q, KeyCode::Q},
    {SDLK_r, SDL_SCANCODE_R, KeyCode::R},
    {SDLK_s, SDL_SCANCODE_S, KeyCode::S},
    {SDLK_t, SDL_SCANCODE_T, KeyCode::T},
    {SDLK_u, SDL_SCANCODE_U, KeyCode::U},
    {SDLK_v, SDL_SCANCODE_V, KeyCode::V},
    {SDLK_w, SDL_SCANCODE_W, KeyCode::W},
    {SDLK_x, SDL_SCANCODE_X, KeyCode::X},
    {SDLK_y, SDL_SCANCODE_Y, KeyCode::Y},
    {SDLK_z, SDL_SCANCODE_Z, KeyCode::Z},
    // SDL 2 names no key code for these; a layout that has them sends the character.
    {'{', SDL_SCANCODE_LEFTBRACKET, KeyCode::LeftCurlyBracket},
    {'|', SDL_SCANCODE_BACKSLASH, KeyCode::Pipe},
    {'}', SDL_SCANCODE_RIGHTBRACKET, KeyCode::RightCurlyBracket},
    {'~', SDL_SCANCODE_GRAVE, KeyCode::Tilde},
    {SDLK_DELETE, SDL_SCANCODE_DELETE, KeyCode::Delete},
    {SDLK_KP_0, SDL_SCANCODE_KP_0, KeyCode::Keypad0},
    {SDLK_KP_1, SDL_SCANCODE_KP_1, KeyCode::Keypad1},
    {SDLK_KP_2, SDL_SCANCODE_KP_2, KeyCode::Keypad2},
    {SDLK_KP_3, SDL_SCANCODE_KP_3, KeyCode::Keypad3},
    {SDLK_KP_4, SDL_SCANCODE_KP_4, KeyCode::Keypad4},
    {SDLK_KP_5, SDL_SCANCODE_KP_5, KeyCode::Keypad5},
    {SDLK_KP_6, SDL_SCANCODE_KP_6, KeyCode::Keypad6},
    {SDLK_KP_7, SDL_SCANCODE_KP_7, KeyCode::Keypad7},
    {SDLK_KP_8, SDL_SCANCODE_KP_8, KeyCode::Keypad8},
    {SDLK_KP_9, SDL_SCANCODE_KP_9, KeyCode::Keypad9},
    {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, KeyCode::KeypadMinus},
    {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KeyCode::KeypadPlus},
    {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
    {SDLK_KP_EQUALS, SDL_SCANCODE_KP_EQUALS, KeyCode::KeypadEquals},
    {SDLK_UP, SDL_SCANCODE_UP, KeyCode::UpArrow},
    {SDLK_DOWN, SDL_SCANCODE_DOWN, KeyCode::DownArrow},
    {SDLK_RIGHT, SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
    {SDLK_LEFT, SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
    {SDLK_INSERT, SDL_SCANCODE_INSERT, KeyCode::Insert},
    {SDLK_HOME, SDL_SCANCODE_HOME, KeyCode::Home},
    {SDLK_END, SDL_SCANCODE_END, KeyCode::End},
    {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KeyCode::PageUp},
    {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
    {SDLK_F1, SDL_SCANCODE_F1, KeyCode::F1},
    {SDLK_F2, SDL_SCANCODE_F2, KeyCode::F2},
    {SDLK_F3, SDL_SCANCODE_F3, KeyCode::F3},
    {SDLK_F4, SDL_SCANCODE_F4, KeyCode::F4},
    {SDLK_F5, SDL_SCANCODE_F5, KeyCode::F5},
    {SDLK_F6, SDL_SCANCODE_F6, KeyCode::F6},
    {SDLK_F7, SDL_SCANCODE_F7, KeyCode::F7},
    {SDLK_F8, SDL_SCANCODE_F8, KeyCode::F8},
    {SDLK_F9, SDL_SCANCODE_F9, KeyCode::F9},
    {SDLK_F10, SDL_SCANCODE_F10, KeyCode::F10},
    {SDLK_F11, SDL_SCANCODE_F11, KeyCode::F11},
    {SDLK_F12, SDL_SCANCODE_F12, KeyCode::F12},
    {SDLK_F13, SDL_SCANCODE_F13, KeyCode::F13},
    {SDLK_F14, SDL_SCANCODE_F14, KeyCode::F14},
    {SDLK_F15, SDL_SCANCODE_F15, KeyCode::F15},
    {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, KeyCode::Numlock},
    {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, KeyCode::CapsLock},
    {SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, KeyCode::ScrollLock},
    {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
    {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
    {SDLK_RCTRL, SDL_SCANCODE_RCTRL, KeyCode::RightControl},
    {SDLK_LCTRL, SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
    {SDLK_RALT, SDL_SCANCODE_RALT, KeyCode::RightAlt},
    {SDLK_LALT, SDL_SCANCODE_LALT, KeyCode::LeftAlt},
    {SDLK_RGUI, SDL_SCANCODE_RGUI, kRightGui},
    {SDLK_LGUI, SDL_SCANCODE_LGUI, kLeftGui},
    {SDLK_MODE, SDL_SCANCODE_MODE, KeyCode::AltGr},
    {SDLK_HELP, SDL_SCANCODE_HELP, KeyCode::Help},
    {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, KeyCode::Print},
    {SDLK_SYSREQ, SDL_SCANCODE_SYSREQ, KeyCode::SysReq},
    {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, KeyCode::Menu},
};

// What a keyboard that is not a US one sends, and keys outside the numbering.
const SdlKeyRow kLayouts[] = {
    {0xE9, SDL_SCANCODE_2, KeyCode::Alpha2},             // French: 'é' on the 2 key
    {0xF1, SDL_SCANCODE_SEMICOLON, KeyCode::Semicolon},  // Spanish: 'ñ'
    {'A', SDL_SCANCODE_A, KeyCode::A},                   // upper case reads as the letter
    {SDLK_MENU, SDL_SCANCODE_MENU, KeyCode::Menu},
    {SDLK_KP_CLEAR, SDL_SCANCODE_KP_CLEAR, KeyCode::Clear},
    {SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, KeyCode::None},
    {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, KeyCode::None},
    {0x10000, static_cast<SDL_Scancode>(SDL_NUM_SCANCODES + 5), KeyCode::None},
};

// The symbol decides where it has a member: SDLK_EXCLAIM on the 1 key gives Exclaim, not Alpha1.
// Where it has none, the position decides: 0xE9 on the 2 key gives Alpha2. If neither is known the
// result is None, also for a scancode beyond SDL's own count, which must not be used as an index.
TEST(SdlKeyMap, MapsEveryKeyOfTheNumbering) {
  std::set<KeyCode> covered;
  for (const auto& row : kKeys) {
    EXPECT_EQ(KeyCodeFromSdl(row.sym, row.scancode), row.code)
        << SDL_GetKeyName(row.sym) << " -> " << KeyName(row.code);
    // Collected so that the loop below can find members the table forgot.
    covered.insert(row.code);
  }
  for (const auto& row : kLayouts) {
    EXPECT_EQ(KeyCodeFromSdl(row.sym, row.scancode), row.code) << row.sym;
  }
  // Every named member is in the table but None, the mouse buttons, Break (SDL has no such key)
  // and the platform's other name for the GUI keys.
  const std::set<KeyCode> notKeys = {KeyCode::None,        KeyCode::Break,
                                     KeyCode::LeftCommand, KeyCode::RightCommand,
                                     KeyCode::LeftWindows, KeyCode::RightWindows};
  // Walks the numbers below the mouse buttons, so a key added to KeyCode without a row in the
  // table fails here.
  for (int32_t n = 0; n < static_cast<int32_t>(KeyCode::Mouse0); ++n) {
    auto code = static_cast<KeyCode>(n);
    // A name equal to the number's digits means that no member has that number, so there is
    // nothing to cover.
    if (KeyName(code) == std::to_string(n) || notKeys.count(code) != 0) continue;
    EXPECT_EQ(covered.count(code), 1u) << KeyName(code) << " has no SDL key";
  }
  // All four GUI names were skipped above, so the two that belong to this platform are checked
  // here.
  EXPECT_EQ(covered.count(kLeftGui) + covered.count(kRightGui), 2u);
}

// SDL on its dummy video driver: events go through SDL's own queue.
struct SdlInputTest : ::testing::Test {
  // Window size handed to the adapter, used to scale finger positions and to flip y.
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  // A constructor cannot use ASSERT macros, so the result of SDL_Init is kept and each test
  // asserts it first.
  SdlInputTest() {
    // Has to come before SDL_Init, which picks the video driver. The last argument replaces a
    // value already in the environment, so no display is needed.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    initialised = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    // Drops whatever startup queued, so that a pump sees just the events the test pushed.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    adapter = std::make_unique<SdlInput>(input, kWidth, kHeight);
  }
  ~SdlInputTest() override {
    // Members are destroyed after this body, so without the reset the adapter would outlive
    // SDL_Quit.
    adapter.reset();
    SDL_Quit();
  }

  // SDL copies the event into its queue, so callers may pass a local or change and push the same
  // one again. SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
  // negative value on error. A failed ASSERT leaves only this helper, not the test that called it.
  void Push(SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  // The event starts zeroed, so fields not set here, such as the modifiers and the repeat flag,
  // are 0 even for a press meant as a repeat.
  void Key(SDL_EventType type, SDL_Keycode sym, SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    Push(e);
  }
  // Coordinates are window pixels with y from the top. The which field names the source: 0 stands
  // for an ordinary mouse, and SDL_TOUCH_MOUSEID marks events that SDL made from a finger.
  void Button(SDL_EventType type, uint8_t button, int x, int y, uint32_t which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    Push(e);
  }
  void Motion(int x, int y, uint32_t which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    Push(e);
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, y from the top. The default
  // touch device is just an id other than SDL_MOUSE_TOUCHID, which marks touches made from the
  // mouse.
  void Finger(SDL_EventType type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  void Window(uint8_t what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Push(e);
  }
  // PumpEvents returns false once it meets a quit event, so this suits every test but the one that
  // sends it.
  void Pump() { ASSERT_TRUE(adapter->PumpEvents()); }
  // A frame ends: per-frame edges roll over.
  void NextFrame() { input.EndOfFrame(); }

  // False when SDL_Init failed. The adapter is built even then, so tests must check this before
  // they push events.
  bool initialised = false;
  // Declared before the adapter, which is constructed with it and writes the translated events to
  // it.
  Input input;
  std::unique_ptr<SdlInput> adapter;
};

TEST_F(SdlInputTest, PushedKeyEventsReadAsTheKeyCodeAndItsName) {
  ASSERT_TRUE(initialised) << SDL_GetError();
  struct Row {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    KeyCode code;
    const char* name;
  };
  const Row rows[] = {
      {SDLK_1, SDL_SCANCODE_1, KeyCode::Alpha1, "Alpha1"},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, KeyCode::DownArrow, "DownArrow"},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter, "KeypadEnter"},
      {SDLK_LALT, SDL_SCANCODE_LALT, KeyCode::LeftAlt, "LeftAlt"},
      {SDLK_RALT, SDL_SCANCODE_RALT, KeyCode::RightAlt, "RightAlt"},
      {SDLK_w, SDL_SCANCODE_W, KeyCode::W, "W"},
  };
  // Each row goes through press, repeat and release over two frames. The closing NextFrame clears
  // the up edge before the next key starts.
  for (const auto& row : rows) {
    Key(SDL_KEYDOWN, row.sym, row.scancode);
    Pump();
    EXPECT_TRUE(input.GetKeyDown(row.code)) << row.name;
    EXPECT_TRUE(input.GetKey(row.code)) << row.name;
    EXPECT_EQ(KeyName(row.code), row.name);
    NextFrame();
    Key(SDL_KEYDOWN, row.sym, row.scancode);  // a repeat: still held, not down again
    Pump();
    EXPECT_FALSE(input.GetKeyDown(row.code)) << row.name;
    Key(SDL_KEYUP, row.sym, row.scancode);
    Pump();
    EXPECT_TRUE(input.GetKeyUp(row.code)) << row.name;
    EXPECT_FALSE(input.GetKey(row.code)) << row.name;
    NextFrame();
  }
}

// After focus is lost the window may not get the releases, and keys would stay held for good. The
// adapter must end everything held by itself.
TEST_F(SdlInputTest, LosingFocusReleasesHeldKeysButtonsAndTouches) {
  ASSERT_TRUE(initialised) << SDL_GetError();
  Key(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W);
  Key(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10);
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  Pump();
  // Ends the frame of the presses, so what follows is tested on keys that are held and no longer
  // show a down edge.
  NextFrame();
  ASSERT_TRUE(input.GetKey(KeyCode::W));
  ASSERT_EQ(input.touchCount(), 1);

  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Pump();
  for (KeyCode code : {KeyCode::W, KeyCode::LeftShift, KeyCode::Mouse1}) {
    EXPECT_FALSE(input.GetKey(code)) << KeyName(code);
    // The forced release shows the usual up edge, so code waiting for GetKeyUp still gets it.
    EXPECT_TRUE(input.GetKeyUp(code)) << KeyName(code);
  }
  // Canceled, not Ended, so that losing focus does not read as a completed tap.
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
  NextFrame();
  EXPECT_EQ(input.touchCount(), 0);
  // The key's release arriving late changes nothing; a new press counts again.
  Key(SDL_KEYUP, SDLK_w, SDL_SCANCODE_W);
  // The press must give a down edge, which also shows that the key was not still counted as held.
  Key(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W);
  Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f);
  Pump();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::W));
  ASSERT_EQ(input.touchCount(), 1);
  // The canceled touch gave back its id, so SDL finger 2 gets 0 again.
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
}

TEST_F(SdlInputTest, MouseButtonsPositionAndWheel) {
  ASSERT_TRUE(initialised) << SDL_GetError();
  struct Row {
    uint8_t sdlButton;
    int button;
  };
  // SDL counts left, middle, right as 1, 2, 3, while the input counts left, right, middle as 0, 1,
  // 2. The right and middle buttons therefore change places, and the ones after them are just one
  // lower: 6 becomes 5.
  const Row rows[] = {{SDL_BUTTON_LEFT, 0},
                      {SDL_BUTTON_RIGHT, 1},
                      {SDL_BUTTON_MIDDLE, 2},
                      {SDL_BUTTON_X1, 3},
                      {SDL_BUTTON_X2, 4},
                      {6, 5},
                      {7, 6}};
  for (auto [sdlButton, button] : rows) {
    // No motion event was sent, so the position checked after the loop comes from the button
    // events themselves.
    Button(SDL_MOUSEBUTTONDOWN, sdlButton, 100, 50);
    Pump();
    EXPECT_TRUE(input.GetMouseButtonDown(button)) << button;
    // The same press must also read as a key, button n being Mouse0 + n.
    EXPECT_TRUE(input.GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button)));
    Button(SDL_MOUSEBUTTONUP, sdlButton, 100, 50);
    Pump();
    EXPECT_TRUE(input.GetMouseButtonUp(button)) << button;
    NextFrame();
  }
  // SDL counts y down from the top; the input up from the bottom.
  EXPECT_EQ(input.mousePosition(), Vector2(100, kHeight - 50));
  Motion(0, 0);
  Pump();
  // The top edge maps to the full height, 600, and not to 599.
  EXPECT_EQ(input.mousePosition(), Vector2(0, kHeight));

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // Only the precise fields are set and the whole-number ones stay 0, so the expected sum can come
  // only from the precise values.
  wheel.wheel.preciseY = 1.5f;
  wheel.wheel.preciseX = -1;
  Push(wheel);
  // Flipped means that SDL reports the opposite sign, so -0.5 counts as +0.5. The other fields
  // keep their values from the first push.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  wheel.wheel.preciseY = -0.5f;
  wheel.wheel.preciseX = 0;
  Push(wheel);
  Pump();
  // Both events fall in one frame and add up: y is 1.5 + 0.5 = 2, x is -1 + 0 = -1.
  EXPECT_EQ(input.mouseScrollDelta(), Vector2(-1, 2.0f));
}

TEST_F(SdlInputTest, FingersBecomeTouchesWithSmallIdsAndScreenPositions) {
  ASSERT_TRUE(initialised) << SDL_GetError();
  // SDL's finger ids can be any number. The input gets the lowest free one instead, so 1001
  // becomes 0 and 1002 becomes 1.
  Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.75f);
  Finger(SDL_FINGERDOWN, 1002, 0.5f, 0.5f);
  Pump();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  // x is 0.25 * 800 = 200, and y is (1 - 0.75) * 600 = 150 after the flip.
  EXPECT_EQ(input.GetTouch(0).position, Vector2(200, 150));
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  NextFrame();

  Finger(SDL_FINGERMOTION, 1001, 0.5f, 1.0f);
  Finger(SDL_FINGERUP, 1002, 0.5f, 0.5f);
  Pump();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  // x is 0.5 * 800 = 400. A y of 1.0 is the bottom edge, which is 0 here.
  EXPECT_EQ(input.GetTouch(0).position, Vector2(400, 0));
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);
  NextFrame();

  // The freed id goes to the next finger; SDL's mouse-made touches are not fingers.
  Finger(SDL_FINGERDOWN, 1003, 0, 0);
  Finger(SDL_FINGERDOWN, 1, 0, 0, SDL_MOUSE_TOUCHID);
  Finger(SDL_FINGERUP, 99, 0, 0);  // never went down
  Pump();
  // Finger 1001 is still down and 1003 is new. The mouse-made touch and the unknown release add
  // nothing.
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  EXPECT_EQ(input.GetTouch(1).position, Vector2(0, kHeight));
}

// Follows one touch made from the mouse from start to end, then checks the two cases where the
// mouse must not leave a touch: events that came from a finger, and the mode being switched off
// midway.
TEST_F(SdlInputTest, MouseAsTouchDrivesOneTouchWithTheLeftButton) {
  ASSERT_TRUE(initialised) << SDL_GetError();
  adapter->SetMouseAsTouch(true);
  Motion(10, 10);  // no button: no touch
  // Only the left button makes a touch, so the right one must leave the count at 0.
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10);
  Pump();
  EXPECT_EQ(input.touchCount(), 0);

  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 100);
  Pump();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  // Touches use the same flipped y as the mouse: 600 - 100 = 500.
  EXPECT_EQ(input.GetTouch(0).position, Vector2(40, kHeight - 100));
  EXPECT_TRUE(input.GetMouseButton(0));  // still a mouse too
  // Moves the touch past Began, which would otherwise hide the Moved phase checked next.
  NextFrame();
  Motion(60, 100);
  Pump();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).position, Vector2(60, kHeight - 100));
  NextFrame();
  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 60, 100);
  Pump();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  NextFrame();
  EXPECT_EQ(input.touchCount(), 0);

  // SDL's mouse events made from a real finger do not make a second touch.
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID);
  Pump();
  EXPECT_EQ(input.touchCount(), 0);
  NextFrame();
  // Switched off with the button held: the touch is canceled, not left hanging.
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5);
  Pump();
  // Without this the touch would still be in its first frame, where a cancel is held back until
  // the next one.
  NextFrame();
  // The cancel is made by this call directly, with no pump after it.
  adapter->SetMouseAsTouch(false);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
}

// The same text event is pushed twice, before and after text entry starts, so only the state of
// text entry can explain the different results.
TEST_F(SdlInputTest, TextArrivesOnlyWhileTextEntryIsStarted) {
  ASSERT_TRUE(initialised) << SDL_GetError();
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The bytes C3 A1 are one character in UTF-8, so this also shows that text beyond ASCII comes
  // through unchanged.
  SDL_strlcpy(text.text.text, "ol\xC3\xA1", sizeof(text.text.text));
  // Text entry has to be off once SDL and the adapter are set up, before a field asks for it.
  EXPECT_FALSE(SDL_IsTextInputActive());
  Push(text);  // no field has focus
  Pump();
  EXPECT_EQ(input.inputString(), "");

  input.StartTextInput(Rect{100, 20, 300, 40});
  // The call was made on Input alone. That SDL reports text entry as active shows that the adapter
  // had connected itself to the input.
  EXPECT_TRUE(SDL_IsTextInputActive());
  // The rectangle is kept as given, without the y flip that positions go through.
  EXPECT_EQ(input.imeRect(), (Rect{100, 20, 300, 40}));
  Push(text);
  Pump();
  EXPECT_EQ(input.inputString(), "ol\xC3\xA1");

  input.StopTextInput();
  // Stopping must reach both sides, SDL and the input's own state.
  EXPECT_FALSE(SDL_IsTextInputActive());
  EXPECT_FALSE(input.textInputActive());
}

TEST_F(SdlInputTest, QuitEndsThePump) {
  ASSERT_TRUE(initialised) << SDL_GetError();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  // Calls the adapter directly, because the Pump helper asserts the opposite result.
  EXPECT_FALSE(adapter->PumpEvents());
}

}  // namespace
