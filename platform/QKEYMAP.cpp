/*
 * Converts SDL key events to the engine's virtual-key codes and works out the character a code
 * types. The KEYS table serves both directions. fVirtualKey finds a row by scancode and, for
 * punctuation, prefers the code of the character the layout produces. fLayoutChar goes the other
 * way, searching for the scancode whose layout key maps back to the wanted code, and fTypedChar
 * then applies Ctrl, Shift and Caps Lock to that character. SDL's keymap is read through
 * layoutKey, which falls back to the table's US characters until SDL has a keymap.
 */
#include "platform/QKEYMAP.h"

#include <SDL2/SDL.h>

#include <iterator>

#include "platform/QVKEYS.h"

namespace QEL::KEYMAP {
namespace {

// How a key's code and character are found.
enum class KIND {
  FIXED,   // code by position, character fixed (or none)
  DIGIT,   // code by position, character from the layout
  LAYOUT,  // code from the character the layout gives, else by position; character from the layout
};

// One physical key. Scancodes are unique in KEYS, while codes repeat: both Shifts, both Ctrls, and
// Return with keypad Enter.
struct KEY {
  SDL_Scancode scancode;
  int vk;
  wchar_t usChar;  // character on a US keyboard; for FIXED keys the character the key always types
  KIND kind;
};

constexpr KEY KEYS[] = {
    {SDL_SCANCODE_RETURN, QVK_RETURN, 0, KIND::FIXED},
    {SDL_SCANCODE_ESCAPE, QVK_ESCAPE, 0, KIND::FIXED},
    {SDL_SCANCODE_BACKSPACE, QVK_BACK, 0, KIND::FIXED},
    {SDL_SCANCODE_TAB, QVK_TAB, L'\t', KIND::FIXED},
    {SDL_SCANCODE_SPACE, QVK_SPACE, L' ', KIND::FIXED},
    {SDL_SCANCODE_CAPSLOCK, QVK_CAPITAL, 0, KIND::FIXED},
    {SDL_SCANCODE_PRINTSCREEN, QVK_SNAPSHOT, 0, KIND::FIXED},
    {SDL_SCANCODE_SCROLLLOCK, QVK_SCROLL, 0, KIND::FIXED},
    {SDL_SCANCODE_PAUSE, QVK_PAUSE, 0, KIND::FIXED},
    {SDL_SCANCODE_INSERT, QVK_INSERT, 0, KIND::FIXED},
    {SDL_SCANCODE_HOME, QVK_HOME, 0, KIND::FIXED},
    {SDL_SCANCODE_PAGEUP, QVK_PRIOR, 0, KIND::FIXED},
    {SDL_SCANCODE_DELETE, QVK_DELETE, 0, KIND::FIXED},
    {SDL_SCANCODE_END, QVK_END, 0, KIND::FIXED},
    {SDL_SCANCODE_PAGEDOWN, QVK_NEXT, 0, KIND::FIXED},
    {SDL_SCANCODE_RIGHT, QVK_RIGHT, 0, KIND::FIXED},
    {SDL_SCANCODE_LEFT, QVK_LEFT, 0, KIND::FIXED},
    {SDL_SCANCODE_DOWN, QVK_DOWN, 0, KIND::FIXED},
    {SDL_SCANCODE_UP, QVK_UP, 0, KIND::FIXED},
    {SDL_SCANCODE_NUMLOCKCLEAR, QVK_NUMLOCK, 0, KIND::FIXED},
    {SDL_SCANCODE_KP_DIVIDE, QVK_DIVIDE, L'/', KIND::FIXED},
    {SDL_SCANCODE_KP_MULTIPLY, QVK_MULTIPLY, L'*', KIND::FIXED},
    {SDL_SCANCODE_KP_MINUS, QVK_SUBTRACT, L'-', KIND::FIXED},
    {SDL_SCANCODE_KP_PLUS, QVK_ADD, L'+', KIND::FIXED},
    {SDL_SCANCODE_KP_ENTER, QVK_RETURN, 0, KIND::FIXED},
    {SDL_SCANCODE_KP_PERIOD, QVK_DECIMAL, L'.', KIND::FIXED},
    {SDL_SCANCODE_KP_0, QVK_NUMPAD0, L'0', KIND::FIXED},
    {SDL_SCANCODE_KP_1, QVK_NUMPAD0 + 1, L'1', KIND::FIXED},
    {SDL_SCANCODE_KP_2, QVK_NUMPAD0 + 2, L'2', KIND::FIXED},
    {SDL_SCANCODE_KP_3, QVK_NUMPAD0 + 3, L'3', KIND::FIXED},
    {SDL_SCANCODE_KP_4, QVK_NUMPAD0 + 4, L'4', KIND::FIXED},
    {SDL_SCANCODE_KP_5, QVK_NUMPAD0 + 5, L'5', KIND::FIXED},
    {SDL_SCANCODE_KP_6, QVK_NUMPAD0 + 6, L'6', KIND::FIXED},
    {SDL_SCANCODE_KP_7, QVK_NUMPAD0 + 7, L'7', KIND::FIXED},
    {SDL_SCANCODE_KP_8, QVK_NUMPAD0 + 8, L'8', KIND::FIXED},
    {SDL_SCANCODE_KP_9, QVK_NUMPAD0 + 9, L'9', KIND::FIXED},
    {SDL_SCANCODE_LSHIFT, QVK_SHIFT, 0, KIND::FIXED},
    {SDL_SCANCODE_RSHIFT, QVK_SHIFT, 0, KIND::FIXED},
    {SDL_SCANCODE_LCTRL, QVK_CONTROL, 0, KIND::FIXED},
    {SDL_SCANCODE_RCTRL, QVK_CONTROL, 0, KIND::FIXED},
    {SDL_SCANCODE_LALT, QVK_MENU, 0, KIND::FIXED},
    {SDL_SCANCODE_RALT, QVK_MENU, 0, KIND::FIXED},
    {SDL_SCANCODE_LGUI, QVK_LWIN, 0, KIND::FIXED},
    {SDL_SCANCODE_RGUI, QVK_RWIN, 0, KIND::FIXED},
    {SDL_SCANCODE_APPLICATION, QVK_APPS, 0, KIND::FIXED},
    {SDL_SCANCODE_1, QVK_0 + 1, L'1', KIND::DIGIT},
    {SDL_SCANCODE_2, QVK_0 + 2, L'2', KIND::DIGIT},
    {SDL_SCANCODE_3, QVK_0 + 3, L'3', KIND::DIGIT},
    {SDL_SCANCODE_4, QVK_0 + 4, L'4', KIND::DIGIT},
    {SDL_SCANCODE_5, QVK_0 + 5, L'5', KIND::DIGIT},
    {SDL_SCANCODE_6, QVK_0 + 6, L'6', KIND::DIGIT},
    {SDL_SCANCODE_7, QVK_0 + 7, L'7', KIND::DIGIT},
    {SDL_SCANCODE_8, QVK_0 + 8, L'8', KIND::DIGIT},
    {SDL_SCANCODE_9, QVK_0 + 9, L'9', KIND::DIGIT},
    {SDL_SCANCODE_0, QVK_0, L'0', KIND::DIGIT},
    {SDL_SCANCODE_SEMICOLON, QVK_OEM_1, L';', KIND::LAYOUT},
    {SDL_SCANCODE_EQUALS, QVK_OEM_PLUS, L'=', KIND::LAYOUT},
    {SDL_SCANCODE_COMMA, QVK_OEM_COMMA, L',', KIND::LAYOUT},
    {SDL_SCANCODE_MINUS, QVK_OEM_MINUS, L'-', KIND::LAYOUT},
    {SDL_SCANCODE_PERIOD, QVK_OEM_PERIOD, L'.', KIND::LAYOUT},
    {SDL_SCANCODE_SLASH, QVK_OEM_2, L'/', KIND::LAYOUT},
    {SDL_SCANCODE_GRAVE, QVK_OEM_3, L'`', KIND::LAYOUT},
    {SDL_SCANCODE_LEFTBRACKET, QVK_OEM_4, L'[', KIND::LAYOUT},
    {SDL_SCANCODE_BACKSLASH, QVK_OEM_5, L'\\', KIND::LAYOUT},
    {SDL_SCANCODE_RIGHTBRACKET, QVK_OEM_6, L']', KIND::LAYOUT},
    {SDL_SCANCODE_APOSTROPHE, QVK_OEM_7, L'\'', KIND::LAYOUT},
    {SDL_SCANCODE_NONUSBACKSLASH, QVK_OEM_102, 0, KIND::LAYOUT},
};

// Punctuation codes by the character the key types.
struct OEM_CHAR {
  SDL_Keycode keycode;
  int vk;
};
// Both '=' and '+' give QVK_OEM_PLUS, so a key that types '+' unshifted still yields that code.
constexpr OEM_CHAR OEM_CHARS[] = {
    {SDLK_SEMICOLON, QVK_OEM_1},   {SDLK_EQUALS, QVK_OEM_PLUS},       {SDLK_PLUS, QVK_OEM_PLUS},
    {SDLK_COMMA, QVK_OEM_COMMA},   {SDLK_MINUS, QVK_OEM_MINUS},       {SDLK_PERIOD, QVK_OEM_PERIOD},
    {SDLK_SLASH, QVK_OEM_2},       {SDLK_BACKQUOTE, QVK_OEM_3},       {SDLK_LEFTBRACKET, QVK_OEM_4},
    {SDLK_BACKSLASH, QVK_OEM_5},   {SDLK_RIGHTBRACKET, QVK_OEM_6},    {SDLK_QUOTE, QVK_OEM_7},
};

// US shifted characters of the digit and punctuation keys.
constexpr char US_PLAIN[] = "1234567890-=[]\\;',./`";
// Paired with US_PLAIN by index, and both are 21 characters long: '1' at 0 pairs with '!', and '`'
// at 20 pairs with '~'.
constexpr char US_SHIFTED[] = "!@#$%^&*()_+{}|:\"<>?~";

// SDL numbers the letter scancodes A to Z consecutively, which the offsets below rely on.
bool isLetterScancode(SDL_Scancode sc) { return sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z; }

// What SDL's keymap gives for a scancode; the US character when SDL's keyboard is not set up yet.
SDL_Keycode layoutKey(SDL_Scancode sc, wchar_t usChar) {
  const SDL_Keycode key = SDL_GetKeyFromScancode(sc);
  // Scancode A mapping to no key is taken to mean SDL has no keymap yet. Then letters give their
  // lowercase ASCII by offset, and other keys give the US character passed in, which is 0 for rows
  // that have none.
  if (SDL_GetKeyFromScancode(SDL_SCANCODE_A) != SDLK_UNKNOWN) return key;
  if (isLetterScancode(sc)) return SDLK_a + (sc - SDL_SCANCODE_A);
  return static_cast<SDL_Keycode>(usChar);
}

bool isPrintable(SDL_Keycode key) {
  // Rejects C0 controls, DEL, the range 0x80 to 0x9F, and keycodes built from scancodes, that is
  // those with SDLK_SCANCODE_MASK set, such as the arrows. Return's '\r' is therefore not
  // printable.
  return key >= 0x20 && key != 0x7F && (key & SDLK_SCANCODE_MASK) == 0 && !(key >= 0x80 && key < 0xA0);
}

}  // namespace

int fVirtualKey(SDL_Scancode scancode, SDL_Keycode keycode) {
  // A letter keycode decides first, whatever key it sits on, so letters follow the layout.
  if (keycode >= SDLK_a && keycode <= SDLK_z) return QVK_A + (keycode - SDLK_a);
  // Function keys go by scancode; SDL numbers F1 to F12 and F13 to F24 consecutively.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return QVK_F1 + (scancode - SDL_SCANCODE_F1);
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) return QVK_F13 + (scancode - SDL_SCANCODE_F13);
  const KEY* position = nullptr;
  // There is no break, so the last row with this scancode wins; each scancode appears in only one
  // row.
  for (const KEY& k : KEYS) {
    if (k.scancode == scancode) position = &k;
  }
  // Fixed and digit keys keep their position code even when the layout puts punctuation on them.
  if (position && position->kind != KIND::LAYOUT) return position->vk;
  // Punctuation keys take the code of the character they type. If the key at the semicolon
  // position types ',', SDLK_COMMA gives QVK_OEM_COMMA; a character not in OEM_CHARS falls through
  // to the position code below.
  for (const OEM_CHAR& o : OEM_CHARS) {
    if (o.keycode == keycode) return o.vk;
  }
  if (position) return position->vk;
  // A letter position whose keycode is not a to z still gets the letter code of its position.
  if (isLetterScancode(scancode)) return QVK_A + (scancode - SDL_SCANCODE_A);
  return QVK_NONE;
}

bool fIsSystemKeyEvent(int vk, uint16_t modifiers) {
  // Alt+Tab and Alt alone count, Ctrl+Alt+Tab does not, and F10 counts with any modifiers.
  if (vk == QVK_F10) return true;
  const bool alt = vk == QVK_MENU || (modifiers & KMOD_ALT) != 0;
  return alt && (modifiers & KMOD_CTRL) == 0;
}

wchar_t fLayoutChar(int vk) {
  for (const KEY& k : KEYS) {
    // Fixed keys answer straight from their first matching row: the keypad 5 code gives '5', and
    // Return gives 0.
    if (k.vk == vk && k.kind == KIND::FIXED) return k.usChar;
  }
  // The first key whose code is `vk` under the current layout, as the layout's own look-up would find.
  auto charOf = [vk](SDL_Scancode sc, wchar_t usChar) -> wchar_t {
    const SDL_Keycode key = layoutKey(sc, usChar);
    // Round-trip check: the scancode's layout key must map back to vk. For QVK_A on a layout with
    // 'a' on the Q position, scancode A yields 'q' and QVK_Q, which is rejected; scancode Q yields
    // 'a' and QVK_A, which is accepted.
    if (fVirtualKey(sc, key) != vk) return 0;
    return isPrintable(key) ? static_cast<wchar_t>(key) : 0;
  };
  // Letter positions are tried before the digit and punctuation rows. They need no table
  // character, because layoutKey derives their fallback from the scancode.
  for (int sc = SDL_SCANCODE_A; sc <= SDL_SCANCODE_Z; ++sc) {
    if (wchar_t c = charOf(static_cast<SDL_Scancode>(sc), 0)) return c;
  }
  for (const KEY& k : KEYS) {
    // Fixed rows were settled above and are skipped here.
    if (k.kind == KIND::FIXED) continue;
    if (wchar_t c = charOf(k.scancode, k.usChar)) return c;
  }
  return 0;
}

wchar_t fTypedChar(int vk, const int8_t* states, wchar_t layoutChar) {
  // A key with no unmodified character types nothing, whatever modifiers are held.
  if (layoutChar == 0) return 0;
  // Only the two bits are read: a byte of 0x81 reads as pressed and toggled, and 0x01 as toggled
  // only.
  auto pressed = [states](int code) { return (static_cast<uint8_t>(states[code]) & 0x80) != 0; };
  auto toggled = [states](int code) { return (static_cast<uint8_t>(states[code]) & 0x01) != 0; };
  const bool ctrl = pressed(QVK_CONTROL);
  const bool shift = pressed(QVK_SHIFT);
  // Keypad codes from QVK_NUMPAD0 through QVK_DIVIDE skip the Shift table below.
  const bool keypad = vk >= QVK_NUMPAD0 && vk <= QVK_DIVIDE;

  if (layoutChar >= L'a' && layoutChar <= L'z') {
    // Ctrl turns letters into control characters: 'a' gives 1 and 'z' gives 26.
    if (ctrl) return layoutChar - L'a' + 1;
    // Shift and Caps Lock cancel each other: with Caps Lock on, 'q' types 'Q' unshifted and 'q'
    // shifted.
    const bool capital = shift != toggled(QVK_CAPITAL);
    return capital ? layoutChar - L'a' + L'A' : layoutChar;
  }
  // Ctrl is checked before Shift, so Ctrl+Shift+'2' types nothing.
  if (ctrl) {
    switch (layoutChar) {
      case L'[': return 0x1B;
      case L'\\': return 0x1C;
      case L']': return 0x1D;
      case L' ': return L' ';
      default: return 0;
    }
  }
  if (shift && !keypad) {
    // i + 1 stops before the terminating zero. Characters not in the table, such as non-ASCII
    // ones, come back unchanged.
    for (size_t i = 0; i + 1 < std::size(US_PLAIN); ++i) {
      if (layoutChar == static_cast<wchar_t>(US_PLAIN[i])) return static_cast<wchar_t>(US_SHIFTED[i]);
    }
  }
  return layoutChar;
}

}  // namespace QEL::KEYMAP
