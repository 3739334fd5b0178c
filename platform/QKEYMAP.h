#pragma once
// Translation between SDL's keyboard events and the engine's virtual-key codes (QVKEYS.h), and the
// typed character of a key read from the engine's own key states.
#include <SDL2/SDL_keyboard.h>

#include <cstdint>

namespace QEL::KEYMAP {

// Virtual-key code of an SDL key; 0 for keys the engine has no code for.
// Letters follow the layout (the key that types 'a' is 65 wherever it sits); digits, function,
// navigation, keypad and modifier keys follow their position; punctuation follows the character the
// key types, and falls back to its position when that character has no code of its own.
int fVirtualKey(SDL_Scancode scancode, SDL_Keycode keycode);

// Whether a key event is one the desktop delivers as a system key (Alt itself, F10, or any key while
// Alt is held without Ctrl); the engine never sees those.
bool fIsSystemKeyEvent(int vk, uint16_t modifiers);

// Character the current keyboard layout puts on the key of `vk` with no modifier; 0 when it types
// none. Before SDL's keyboard is set up the US layout is used.
wchar_t fLayoutChar(int vk);

// Character that `vk` types under the key states `states` (256 entries, indexed by virtual key),
// read the classic way: top bit set = pressed, lowest bit set = toggled on. Shift (16) pressed or
// Caps Lock (20) toggled, but not both, gives capitals; Shift pressed gives the shifted US punctuation;
// Ctrl (17) pressed gives control characters for letters and nothing for most other keys.
// `layoutChar` is the key's unmodified character (fLayoutChar). Returns 0 when the key types nothing.
wchar_t fTypedChar(int vk, const int8_t* states, wchar_t layoutChar);

}  // namespace QEL::KEYMAP
