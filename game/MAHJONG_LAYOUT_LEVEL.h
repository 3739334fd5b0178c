#pragma once
// A level file: the tiles with their places, layers and marks, the face groups, the special count, the
// pair distance and up to two extra tasks. The reader is pure so the board and the fuzz target share it.
#include <string>
#include <vector>

#include "game/DEAL_BUILDER.h"
#include "game/MAHJONG_LAYOUT.h"

namespace pugi {
class xml_document;
}

struct LEVEL_TILE {
  double posx = 0, posy = 0;  // half-tile units from the board origin
  int level = 0;
  int type = 0;
  bool fixed = false, bonus = false, special = false;
};

struct LEVEL_TASK {
  bool present = false;
  TASK_TYPE type = TASK_NONE;  // TASK_NONE with `present`: a type the board ignores
  int value = 0;
};

struct LEVEL_FILE {
  bool hasTiles = false;  // a top-level "tiles" element
  std::vector<LEVEL_TILE> tiles;
  SUIT_FLAGS suits{};
  int specsTotal = 0;
  int tilesDistance = 0;
  LEVEL_TASK tasks[2];
  std::string error;  // empty when the board can play the level
  // The only faults are those of a level still being built, which the level editor reads and the game
  // refuses: an odd number of tiles, fewer special tiles than "specsTotal" asks for.
  bool unfinished = false;
};

// Limits a level must keep: the board and the deal index, loop and allocate by these values.
enum LEVEL_LIMITS {
  LEVEL_MAX_TILES = 1024,
  LEVEL_MAX_LAYER = 64,
  LEVEL_MAX_POSITION = 400,     // half-tile units either way
  LEVEL_MAX_DISTANCE = 100000,  // pixels
};

LEVEL_FILE fReadLevelFile(const pugi::xml_document& document);
// From bytes (the fuzz target's entry).
LEVEL_FILE fReadLevelFile(const char* data, size_t size);
// Seconds of a "time" task written as minutes.seconds (2.5 is 2 minutes 50 seconds).
int fTaskSecondsFromMinutes(float value);
// The pack number from a level file name: the digits from the third character of its last part on.
int fPackNumberFromName(const std::string& name);
