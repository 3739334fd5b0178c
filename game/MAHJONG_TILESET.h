#pragma once
// "tiles.xml": the board geometry and the tile sets the player chooses from. The reader is pure so the
// board, the options panel and the fuzz target share it; the board builds its sprites from the result.
#include <string>
#include <vector>

namespace pugi {
class xml_document;
}

// Process-wide board geometry, set by every tile-set load (read by tiles, board, tutorial, help, editor).
extern int _layout_chip_width;   // tile cell width W, 48 until a set is loaded
extern int _layout_chip_height;  // tile cell height H, 64 until a set is loaded
extern int _chip_offset_x;       // one layer's shift to the right
extern int _chip_offset_y;       // one layer's shift upward
extern int _shadow_offset_x;     // read and kept; nothing draws with it
extern int _shadow_offset_y;
extern int _layout_rows;
extern int _layout_cols;

// Frames of a tile sheet (9 columns by 6 rows, numbered row by row): 0..41 faces by tile type, then these.
enum TILE_SHEET_FRAME {
  TILE_SHEET_COLUMNS = 9,
  TILE_SHEET_ROWS = 6,
  TILE_FRAME_BODY = 42,
  TILE_FRAME_BONUS_BODY = 43,
  TILE_FRAME_SPECIAL_BODY = 44,
  TILE_FRAME_SHADE = 45,
};

struct TILE_SET_ENTRY {
  std::string name;        // "1", "2", ... as the options panel stores the choice
  std::string pic;         // resource name of the sheet
  std::string optionsBtn;  // preview image for the options panel
};

struct TILE_SET_FILE {
  int layerOffsetX = 0, layerOffsetY = 0;
  int shadowOffsetX = 0, shadowOffsetY = 0;
  int sizeX = 0, sizeY = 0;
  int rows = 0, columns = 0;
  std::vector<TILE_SET_ENTRY> sets;  // document order
  std::string error;                 // empty when the geometry can be used as it stands

  // The first set of that name (exact text), or null.
  const TILE_SET_ENTRY* fFind(const std::string& name) const;
  // Pixel sizes of the sprites a load builds (see fLoadChipSet).
  int fBodyWidth() const { return sizeX + 2 * layerOffsetX; }
  int fBodyHeight() const { return sizeY + 2 * layerOffsetY; }
  // Every geometry value into the process-wide integers.
  void fApplyGeometry() const;
};

// Face frame size of a sheet: whole frames of the 9 x 6 grid (integer division).
inline int fTileSheetFrameWidth(int sheetWidth) { return sheetWidth / TILE_SHEET_COLUMNS; }
inline int fTileSheetFrameHeight(int sheetHeight) { return sheetHeight / TILE_SHEET_ROWS; }

// Reads a parsed "tiles.xml". Missing attributes read 0 as the format says; values that would make the
// board unusable (a tile size that is not positive, sizes or offsets beyond a screen, a grid beyond
// 1000 cells) fill `error` and are clamped into range so no caller divides by zero or loops for ever.
TILE_SET_FILE fReadTileSetFile(const pugi::xml_document& document);
// The same from bytes (the fuzz target's entry); unparsable text gives an error and zeros.
TILE_SET_FILE fReadTileSetFile(const char* data, size_t size);
