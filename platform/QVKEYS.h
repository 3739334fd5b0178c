#pragma once
// Virtual-key codes the engine and the game poll by number; the values are the classic desktop key
// numbers, so a saved or scripted key code means the same key everywhere. Mouse buttons share the
// table: 1 left, 2 right, 4 middle.

namespace QEL {

enum QVK : int {
  QVK_NONE = 0,
  QVK_LBUTTON = 1,
  QVK_RBUTTON = 2,
  QVK_MBUTTON = 4,
  QVK_BACK = 8,
  QVK_TAB = 9,
  QVK_RETURN = 13,
  QVK_SHIFT = 16,
  QVK_CONTROL = 17,
  QVK_MENU = 18,  // Alt
  QVK_PAUSE = 19,
  QVK_CAPITAL = 20,  // Caps Lock
  QVK_ESCAPE = 27,
  QVK_SPACE = 32,
  QVK_PRIOR = 33,  // Page Up
  QVK_NEXT = 34,   // Page Down
  QVK_END = 35,
  QVK_HOME = 36,
  QVK_LEFT = 37,
  QVK_UP = 38,
  QVK_RIGHT = 39,
  QVK_DOWN = 40,
  QVK_SNAPSHOT = 44,  // Print Screen
  QVK_INSERT = 45,
  QVK_DELETE = 46,
  QVK_0 = 48,  // '0' to '9' are 48 to 57
  QVK_A = 65,  // 'A' to 'Z' are 65 to 90
  QVK_LWIN = 91,
  QVK_RWIN = 92,
  QVK_APPS = 93,
  QVK_NUMPAD0 = 96,  // keypad 0 to 9 are 96 to 105
  QVK_MULTIPLY = 106,
  QVK_ADD = 107,
  QVK_SUBTRACT = 109,
  QVK_DECIMAL = 110,
  QVK_DIVIDE = 111,
  QVK_F1 = 112,  // F1 to F24 are 112 to 135
  QVK_F10 = 121,
  QVK_F13 = 124,
  QVK_NUMLOCK = 144,
  QVK_SCROLL = 145,
  QVK_OEM_1 = 186,       // ;
  QVK_OEM_PLUS = 187,    // =
  QVK_OEM_COMMA = 188,   // ,
  QVK_OEM_MINUS = 189,   // -
  QVK_OEM_PERIOD = 190,  // .
  QVK_OEM_2 = 191,       // /
  QVK_OEM_3 = 192,       // `
  QVK_OEM_4 = 219,       // [
  QVK_OEM_5 = 220,       // backslash
  QVK_OEM_6 = 221,       // ]
  QVK_OEM_7 = 222,       // '
  QVK_OEM_102 = 226,     // the extra key beside the left shift on European keyboards
};

}  // namespace QEL
