// The program: the engine's main runs the game's entry handler.
#include "framework/SERVICE/QGAME.h"
#include "game/MAHJONG_ENTRY.h"

int main() {
  // Keeps the entry file, and so the entry point it declares, in the program.
  const void* volatile entry = &_ep;
  static_cast<void>(entry);
  return QEL::qEngineMain();
}
