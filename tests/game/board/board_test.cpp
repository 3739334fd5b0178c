/*
 * Checks three things a MAHJONG_LAYOUT built with no level file does: where its origin lands for a
 * given tile size and grid, how fSortChips orders tiles for drawing, and how the shake of a
 * blocked tile starts, runs and ends. Each test sets the process-wide geometry through
 * GeometryScope before it builds the board, and the scope puts the old values back when the test
 * ends.
 */
#include <pugixml.hpp>

#include "_src/VORTAN.h"
#include "board_fixture.h"
#include "game/MAHJONG_LAYOUT.h"

namespace {

TEST(Board, OriginCentresTheGrid) {
  struct Case { int w, h, rows, cols; float x, y; } cases[] = {
      {48, 64, 10, 20, 30, 83},   // ((21 / 2 - 10) * 48 + 24 + 6, (6 - 5) * 64 + 32 - 13)
      {48, 64, 8, 18, 78, 147},
      {48, 64, 0, 0, 510, 403},
      {56, 72, 9, 16, 6 + 28 + (9 - 8) * 56, (5 - 4) * 72 + 36 - 13},
  };
  for (const Case& c : cases) {
    // Each case gets its own scope and board, so every origin is worked out under that case's
    // geometry alone.
    GeometryScope geometry(c.w, c.h, 0, 0, c.rows, c.cols);
    MAHJONG_LAYOUT board("", nullptr, false, nullptr, nullptr);
    EXPECT_FLOAT_EQ(board.GetOrigin().x, c.x) << c.w << "x" << c.h << " " << c.cols << "x" << c.rows;
    EXPECT_FLOAT_EQ(board.GetOrigin().y, c.y) << c.w << "x" << c.h << " " << c.cols << "x" << c.rows;
  }
}

TEST(Board, DrawOrderSort) {
  GeometryScope geometry;
  MAHJONG_LAYOUT board("", nullptr, false, nullptr, nullptr);
  Tiles tiles;
  MAHJONG_CHIP* high = tiles.add(30, 83, 1);
  MAHJONG_CHIP* low = tiles.add(30, 147);      // nearest to the lower-left point: drawn last on layer 0
  MAHJONG_CHIP* origin = tiles.add(30, 83);
  MAHJONG_CHIP* right = tiles.add(78, 83);     // farthest: drawn first
  MAHJONG_CHIP* twinA = tiles.add(500, 300);
  MAHJONG_CHIP* twinB = tiles.add(500, 300);   // equal keys keep their order
  std::vector<MAHJONG_CHIP*> list = tiles.list;
  board.fSortChips(1, true, &list);
  EXPECT_EQ(list, (std::vector<MAHJONG_CHIP*>{twinA, twinB, right, origin, low, high}));

  list = tiles.list;
  // Mode -1 gives the opposite order, but the twins are still in insertion order, so the sort is
  // stable and not a plain reversal.
  board.fSortChips(-1, false, &list);
  EXPECT_EQ(list, (std::vector<MAHJONG_CHIP*>{high, low, origin, right, twinA, twinB}));

  list = tiles.list;
  board.fSortChips(0, false, &list);  // no known mode: unchanged
  EXPECT_EQ(list, tiles.list);
}

TEST(Board, ShakeOfABlockedTile) {
  GeometryScope geometry;
  MAHJONG_LAYOUT board("", nullptr, false, nullptr, nullptr);
  MAHJONG_CHIP tile(nullptr, QEL::QS_VECTOR2(100.25f, 50), 0, false, false);
  // A single call starts six robots on the tile. While they run, another call adds none.
  board.fTwitchUnfreeTile(&tile);
  EXPECT_EQ(board.GetRobotCount(), 6u);
  board.fTwitchUnfreeTile(&tile);  // a shake runs: no second one
  EXPECT_EQ(board.GetRobotCount(), 6u);
  // Thirty steps of 0.005 s cover 0.15 s; the loop stops as soon as the robots are gone.
  QEL::sfDt = 0.005f;
  float lowest = tile.GetPos().x, highest = lowest;
  for (int i = 0; i < 30 && board.GetRobotCount(); ++i) {
    board.fUpdateBots();
    lowest = std::min(lowest, tile.GetPos().x);
    highest = std::max(highest, tile.GetPos().x);
  }
  EXPECT_EQ(board.GetRobotCount(), 0u);
  // 100.25 is exact in binary, so the exact comparison checks that the tile returns to its start
  // with no drift.
  EXPECT_EQ(tile.GetPos().x, 100.25f);  // set back exactly
  EXPECT_GT(highest, 100.25f);
  EXPECT_LT(lowest, 100.25f);
}

}  // namespace
