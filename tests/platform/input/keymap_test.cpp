/*
 * Checks the pure keyboard helpers one by one against fixed tables: mapping SDL keys to
 * virtual-key codes, spotting system key events, reading the built-in US layout, combining a
 * layout character with modifier states, and filling a caller's buffer through
 * QC_APP::fGetKeyUnicode. Each table row holds one input and its expected result, and a failing
 * row prints that input. The later tests pass modifiers as a 256-entry int8_t array in which a
 * negative value reads as pressed (top bit set) and an odd value reads as toggled (lowest bit
 * set).
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <array>

#include "platform/QAPP.h"
#include "platform/QKEYMAP.h"

namespace {
using namespace QEL;

// One row: the physical position, the character the layout gives it, and the code fVirtualKey
// should return.
struct KeyCase {
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  int vk;
};

// Letters are chosen by keycode, so a French layout's 'a' on the Q position still gives 65; a
// keycode outside a–z, such as 0x444, falls back to the scancode's position. Digits and fixed keys
// always go by position, punctuation goes by character where it knows one, and anything unmapped
// gives 0.
TEST(KeyMap, VirtualKeysOfSdlKeys) {
  const KeyCase cases[] = {
      // Letters follow the layout.
      {SDL_SCANCODE_A, SDLK_a, 65},
      {SDL_SCANCODE_Z, SDLK_z, 90},
      {SDL_SCANCODE_Q, SDLK_a, 65},           // French layout: 'a' sits where US has 'q'
      {SDL_SCANCODE_SEMICOLON, SDLK_m, 77},   // French 'm'
      {SDL_SCANCODE_A, 0x444, 65},            // a Cyrillic letter keeps the position's code
      // Digits and the fixed keys follow the position.
      {SDL_SCANCODE_1, SDLK_1, 49},
      {SDL_SCANCODE_1, SDLK_AMPERSAND, 49},   // French digit row
      {SDL_SCANCODE_0, SDLK_0, 48},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 13},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 8},
      {SDL_SCANCODE_TAB, SDLK_TAB, 9},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, 32},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 16},
      {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 16},
      {SDL_SCANCODE_LCTRL, SDLK_LCTRL, 17},
      {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 17},
      {SDL_SCANCODE_LALT, SDLK_LALT, 18},
      {SDL_SCANCODE_PAUSE, SDLK_PAUSE, 19},
      {SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, 20},
      {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 33},
      {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 34},
      {SDL_SCANCODE_END, SDLK_END, 35},
      {SDL_SCANCODE_HOME, SDLK_HOME, 36},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, 37},
      {SDL_SCANCODE_UP, SDLK_UP, 38},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 39},
      {SDL_SCANCODE_DOWN, SDLK_DOWN, 40},
      {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, 44},
      {SDL_SCANCODE_INSERT, SDLK_INSERT, 45},
      {SDL_SCANCODE_DELETE, SDLK_DELETE, 46},
      {SDL_SCANCODE_KP_0, SDLK_KP_0, 96},
      {SDL_SCANCODE_KP_9, SDLK_KP_9, 105},
      {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 106},
      {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 107},
      {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 109},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 110},
      {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 111},
      {SDL_SCANCODE_F1, SDLK_F1, 112},
      {SDL_SCANCODE_F10, SDLK_F10, 121},
      {SDL_SCANCODE_F12, SDLK_F12, 123},
      {SDL_SCANCODE_F13, SDLK_F13, 124},
      {SDL_SCANCODE_F24, SDLK_F24, 135},
      {SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, 144},
      {SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, 145},
      // Punctuation follows its character, else its position.
      {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 186},
      {SDL_SCANCODE_EQUALS, SDLK_EQUALS, 187},
      {SDL_SCANCODE_COMMA, SDLK_COMMA, 188},
      {SDL_SCANCODE_MINUS, SDLK_MINUS, 189},
      {SDL_SCANCODE_PERIOD, SDLK_PERIOD, 190},
      {SDL_SCANCODE_SLASH, SDLK_SLASH, 191},
      {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 192},
      {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 219},
      {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, 220},
      {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 221},
      {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 222},
      {SDL_SCANCODE_M, SDLK_COMMA, 188},      // French ','
      {SDL_SCANCODE_RIGHTBRACKET, SDLK_PLUS, 187},  // German '+'
      {SDL_SCANCODE_MINUS, 0xDF, 189},        // German sharp s: by position
      {SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, 226},
      // Keys without a code.
      {SDL_SCANCODE_MUTE, SDLK_MUTE, 0},
      {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, 0},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(KEYMAP::fVirtualKey(c.scancode, c.keycode), c.vk)
        << SDL_GetScancodeName(c.scancode) << " / " << c.keycode;
  }
}

// The expected results show three rules. F10 (121) counts whatever the modifiers, Alt (18) counts
// unless Ctrl is held, and any key counts under either Alt unless Ctrl is also down, since
// Ctrl+Alt types the way AltGr does.
TEST(KeyMap, SystemKeyEventsAreAltF10AndKeysUnderAlt) {
  struct Case {
    int vk;
    uint16_t mod;
    bool system;
  };
  const Case cases[] = {
      {121, KMOD_NONE, true},              // F10
      {121, KMOD_LCTRL, true},
      {18, KMOD_NONE, true},               // Alt itself
      {18, KMOD_LALT, true},
      {65, KMOD_LALT, true},
      {65, KMOD_RALT, true},
      {13, KMOD_LALT | KMOD_LSHIFT, true},
      {65, KMOD_LALT | KMOD_LCTRL, false},  // Ctrl+Alt types, as AltGr does
      {18, KMOD_LCTRL, false},
      {65, KMOD_NONE, false},
      {65, KMOD_LSHIFT | KMOD_CAPS | KMOD_NUM, false},
      {120, KMOD_NONE, false},              // F9
      {122, KMOD_NONE, false},              // F11
  };
  // mod holds SDL's KMOD_* bit flags, so Caps and Num Lock bits alone never make a key a system
  // key.
  for (const Case& c : cases) EXPECT_EQ(KEYMAP::fIsSystemKeyEvent(c.vk, c.mod), c.system) << c.vk << " " << c.mod;
}

TEST(KeyMap, LayoutCharactersOfTheUsKeyboard) {
  // With SDL video started, fLayoutChar could read the live keyboard layout, so the fixed US
  // answers below would not hold.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "this test reads the built-in US layout";
  struct Case {
    int vk;
    wchar_t c;
  };
  // Keypad codes 96–111 type the same characters as the main keys. Mouse buttons, editing keys,
  // modifiers, function keys, 226 and 255 all give 0.
  const Case cases[] = {
      {65, L'a'}, {90, L'z'}, {48, L'0'}, {57, L'9'}, {32, L' '}, {9, L'\t'}, {96, L'0'}, {105, L'9'},
      {106, L'*'}, {107, L'+'}, {109, L'-'}, {110, L'.'}, {111, L'/'}, {186, L';'}, {187, L'='},
      {188, L','}, {189, L'-'}, {190, L'.'}, {191, L'/'}, {192, L'`'}, {219, L'['}, {220, L'\\'},
      {221, L']'}, {222, L'\''},
      // Keys that type nothing.
      {0, 0}, {1, 0}, {2, 0}, {4, 0}, {8, 0}, {13, 0}, {16, 0}, {17, 0}, {20, 0}, {27, 0}, {37, 0},
      {46, 0}, {112, 0}, {144, 0}, {226, 0}, {255, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(KEYMAP::fLayoutChar(c.vk), c.c) << c.vk;
}

// Key states as the classic keyboard-state array reads them.
std::array<int8_t, 256> states(int8_t shift, int8_t ctrl, int8_t caps) {
  // Value-initialised to zero, so every key other than Shift (16), Ctrl (17) and Caps Lock (20)
  // reads as up and untoggled.
  std::array<int8_t, 256> s{};
  s[16] = shift;
  s[17] = ctrl;
  s[20] = caps;
  return s;
}

// A held key that keeps counting is positive and so never reads as pressed. Only a release state
// such as -1 (0xFF) reads as pressed, and it also reads as toggled. So caps 7 gives 'A', caps 6
// gives 'a', and Shift -1 with Caps -1 cancel back to 'a'.
TEST(KeyMap, TypedCharacterUnderModifierStates) {
  struct Case {
    const char* what;
    int vk;
    wchar_t layout;
    int8_t shift, ctrl, caps;
    wchar_t typed;
  };
  // Ctrl rows keep only the low five bits: 'a' → 0x01, 'z' → 0x1A, '[' → 0x1B, '\\' → 0x1C, ']' →
  // 0x1D. Space stays a space and a digit gives 0. Shift maps digits and US punctuation to their
  // shifted forms but leaves keypad keys and space alone.
  const Case cases[] = {
      {"plain letter", 'A', L'a', 0, 0, 0, L'a'},
      {"caps toggled (state 1)", 'A', L'a', 0, 0, 1, L'A'},
      {"caps toggled (odd held)", 'A', L'a', 0, 0, 7, L'A'},
      {"caps even held reads off", 'A', L'a', 0, 0, 6, L'a'},
      {"caps released reads toggled", 'A', L'a', 0, 0, -1, L'A'},
      {"shift held reads not pressed", 'A', L'a', 5, 0, 0, L'a'},
      {"shift released reads pressed", 'A', L'a', -1, 0, 0, L'A'},
      {"shift pressed and caps toggled", 'A', L'a', -1, 0, -1, L'a'},
      {"shift pressed digit", '1', L'1', -1, 0, 0, L'!'},
      {"shift pressed punctuation", 191, L'/', -1, 0, 0, L'?'},
      {"shift pressed quote", 222, L'\'', -1, 0, 0, L'"'},
      {"shift pressed keypad stays", 106, L'*', -1, 0, 0, L'*'},
      {"shift pressed keypad digit stays", 97, L'1', -1, 0, 0, L'1'},
      {"shift pressed space", 32, L' ', -1, 0, 0, L' '},
      {"shift held digit", '1', L'1', 3, 0, 1, L'1'},
      {"ctrl pressed letter", 'A', L'a', 0, -1, 0, L'\x01'},
      {"ctrl pressed last letter", 'Z', L'z', -1, -1, 1, L'\x1A'},
      {"ctrl pressed bracket", 219, L'[', 0, -1, 0, L'\x1B'},
      {"ctrl pressed backslash", 220, L'\\', 0, -1, 0, L'\x1C'},
      {"ctrl pressed close bracket", 221, L']', 0, -1, 0, L'\x1D'},
      {"ctrl pressed space", 32, L' ', 0, -1, 0, L' '},
      {"ctrl pressed digit", '2', L'2', 0, -1, 0, 0},
      {"ctrl held letter", 'V', L'v', 0, 2, 0, L'v'},
      {"non-ASCII letter has no case", 'A', 0x444, -1, 0, 1, 0x444},
      {"no character", 13, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto s = states(c.shift, c.ctrl, c.caps);
    EXPECT_EQ(KEYMAP::fTypedChar(c.vk, s.data(), c.layout), c.typed) << c.what;
  }
}

// Caps state 1 reads as toggled, so 'G' comes back as capital G. A success returns 1 and writes
// only buffer[0].
TEST(KeyUnicode, WritesOneCharacterOrReportsNone) {
  const auto s = states(0, 0, 1);
  wchar_t buffer[6] = {L'x', L'y', L'z', 0, 0, 0};
  EXPECT_EQ(QC_APP::fGetKeyUnicode('G', s.data(), buffer, 6), 1);
  EXPECT_EQ(buffer[0], L'G');
  EXPECT_EQ(buffer[1], L'y');  // nothing written past the character

  // No character (Enter, a mouse button, F1) and codes outside 0–255 all return -1 and leave the
  // buffer untouched.
  for (int key : {13, 1, 112, -1, 256}) {
    buffer[0] = L'x';
    EXPECT_EQ(QC_APP::fGetKeyUnicode(key, s.data(), buffer, 6), -1) << key;
    EXPECT_EQ(buffer[0], L'x') << key;
  }
  // A zero size or a null buffer is refused with -1 before anything is written.
  EXPECT_EQ(QC_APP::fGetKeyUnicode('G', s.data(), buffer, 0), -1);
  EXPECT_EQ(QC_APP::fGetKeyUnicode('G', s.data(), nullptr, 6), -1);
  EXPECT_EQ(buffer[0], L'x');
}

}  // namespace
