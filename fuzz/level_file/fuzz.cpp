// A level file as the board reads it: whatever the bytes, the reader gives a level or one error, and a
// level it accepts can be loaded and dealt (with a reshuffle after a removal) without a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <pugixml.hpp>

#include "_src/QTIMER.h"
#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_LAYOUT.h"
#include "game/MAHJONG_LAYOUT_LEVEL.h"
#include "game/MAHJONG_TILESET.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QEL::QC_RANDOM random(1);
  LEVEL_FILE level = fReadLevelFile(reinterpret_cast<const char*>(data), size);
  if (!level.error.empty()) return 0;
  if (level.tiles.size() % 2 || level.tiles.size() > LEVEL_MAX_TILES) std::abort();

  pugi::xml_document document;
  document.load_buffer(data, size);
  MAHJONG_LAYOUT board("", nullptr, false, nullptr, nullptr);
  if (!board.LoadFromDocument(document, "XML/levels/pk1lv1.xml")) std::abort();
  board.StartGame(0, 0);
  const auto& tiles = board.GetTiles();
  if (board.GetDealStatus() == DEAL_STATUS::DEALT) {
    if (!fCheckClearingOrder(tiles, board.GetLastDealOrder(), _layout_chip_width, _layout_chip_height).empty())
      std::abort();
    // One tile flies off, the rest is shuffled.
    if (!tiles.empty()) {
      tiles.front()->StartKillTile();
      board.BuildPath(true);
    }
  }
  for (const MAHJONG_CHIP* tile : board.GetTiles())
    if (tile->GetType() < -1 || tile->GetType() >= CHIP_TYPE_COUNT) std::abort();
  return 0;
}
