/*
 * Pins the numbers and names of KeyCode, which saved key tables depend on, by converting both ways
 * with KeyName and ParseKeyCode. A fixed table checks chosen keys, a sweep checks that no number
 * is lost on the way, and the last test covers aliases and text that must be refused.
 */
#include "engine/input/KeyCode.h"

#include <gtest/gtest.h>

namespace engine::input {
namespace {

struct KeyCase {
  int32_t number;
  const char* name;
};

// Numbers and captions as saved key tables and the HUD carry them.
constexpr KeyCase kKeys[] = {
    {0, "None"},
    {8, "Backspace"},
    {13, "Return"},
    {27, "Escape"},
    {32, "Space"},
    {33, "Exclaim"},
    {34, "DoubleQuote"},
    {39, "Quote"},
    {47, "Slash"},
    {48, "Alpha0"},
    {49, "Alpha1"},
    {57, "Alpha9"},
    {58, "Colon"},
    {64, "At"},
    {91, "LeftBracket"},
    {96, "BackQuote"},
    {97, "A"},
    {122, "Z"},
    {123, "LeftCurlyBracket"},
    {126, "Tilde"},
    {127, "Delete"},
    {256, "Keypad0"},
    {265, "Keypad9"},
    {266, "KeypadPeriod"},
    {271, "KeypadEnter"},
    {272, "KeypadEquals"},
    {273, "UpArrow"},
    {274, "DownArrow"},
    {275, "RightArrow"},
    {276, "LeftArrow"},
    {281, "PageDown"},
    {282, "F1"},
    {296, "F15"},
    {300, "Numlock"},
    {304, "LeftShift"},
    {306, "LeftControl"},
    {308, "LeftAlt"},
    {309, "RightCommand"},
    {310, "LeftCommand"},
    {313, "AltGr"},
    {315, "Help"},
    {319, "Menu"},
    {323, "Mouse0"},
    {329, "Mouse6"},
};

TEST(KeyCode, NamesAndParsesTheSavedNumbering) {
  for (auto [number, name] : kKeys) {
    auto code = static_cast<KeyCode>(number);
    EXPECT_EQ(KeyName(code), name) << number;
    EXPECT_EQ(ParseKeyCode(name), code) << name;
  }
}

TEST(KeyCode, EveryNumberRoundTripsThroughItsName) {
  // The sweep runs past both ends of the numbering and over its gaps. A number with no member is
  // written as digits, so 314 becomes "314" and parses back to 314.
  for (int32_t number = -2; number <= 400; ++number) {
    auto code = static_cast<KeyCode>(number);
    EXPECT_EQ(ParseKeyCode(KeyName(code)), code) << number;
  }
}

TEST(KeyCode, NumbersWithoutAMemberAndAliases) {
  EXPECT_EQ(KeyName(static_cast<KeyCode>(314)), "314");
  // Both names share one number, so only one can come out, though either can be read in.
  EXPECT_EQ(KeyName(KeyCode::RightApple), "RightCommand");
  EXPECT_EQ(ParseKeyCode("RightApple"), KeyCode::RightCommand);
  // Names are case-sensitive, and a number must be the whole text, with no space, plus sign or
  // trailing letter, and must fit the code's range.
  for (const char* bad : {"", "alpha1", "Alpha10", "12x", " 13", "+5", "99999999999"}) {
    EXPECT_EQ(ParseKeyCode(bad), std::nullopt) << '"' << bad << '"';
  }
}

}  // namespace
}  // namespace engine::input
