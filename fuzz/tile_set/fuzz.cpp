// "tiles.xml": whatever the bytes, the geometry that comes out can be divided by and laid out, and a
// board built on it finds its origin without dividing by zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/MAHJONG_LAYOUT.h"
#include "game/MAHJONG_TILESET.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TILE_SET_FILE file = fReadTileSetFile(reinterpret_cast<const char*>(data), size);
  if (file.sizeX < 2 || file.sizeY < 2 || file.rows < 0 || file.columns < 0 || file.rows > 1000 ||
      file.columns > 1000)
    std::abort();
  for (const TILE_SET_ENTRY& set : file.sets)
    if (file.fFind(set.name) == nullptr) std::abort();
  file.fApplyGeometry();
  MAHJONG_LAYOUT board("", nullptr, false, nullptr, nullptr);
  (void)board.GetOrigin();
  (void)(file.fBodyWidth() + file.fBodyHeight());
  return 0;
}
