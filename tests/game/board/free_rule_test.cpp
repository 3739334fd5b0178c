/*
 * Checks the rule for a free tile, first through fChipFreeAmong over a table of small layouts and
 * then through the board's UpdatebFreeStatus and fCheckIsFree. Each case puts the tile under test
 * at (100, 100) on layer 1 and adds the other tiles around it. The expected results show how the
 * rule works. A tile held on both left and right on its own layer is not free. A tile covered from
 * the layer just above is not free. Lower layers, layers two or more up, and dying tiles never
 * block.
 */
#include "board_fixture.h"
#include "game/MAHJONG_LAYOUT.h"

namespace {

// One other tile in a case: its centre, its layer, and whether it is set flying before the check.
struct Blocker {
  float x, y;
  int layer;
  bool dying;
};

// The width and height go straight to fChipFreeAmong, so the tile size used here does not depend
// on the process-wide geometry.
struct FreeCase {
  const char* name;
  int width, height;
  std::vector<Blocker> others;
  bool free;
};

// The tile under test stands at (100, 100) on layer 1 so that lower layers can be shown to not count.
const FreeCase kCases[] = {
    {"alone", 48, 64, {}, true},
    {"held on both sides", 48, 64, {{148, 100, 1, false}, {52, 100, 1, false}}, false},
    {"right neighbour only", 48, 64, {{148, 100, 1, false}}, true},
    {"left neighbour only", 48, 64, {{52, 100, 1, false}}, true},
    {"two on the right", 48, 64, {{148, 100, 1, false}, {148, 68, 1, false}}, true},
    {"neighbour half a tile lower still holds", 48, 64, {{148, 132, 1, false}, {52, 100, 1, false}}, false},
    {"neighbour more than half a tile lower", 48, 64, {{148, 133, 1, false}, {52, 100, 1, false}}, true},
    {"neighbour with a gap", 48, 64, {{149, 100, 1, false}, {52, 100, 1, false}}, true},
    {"overlapping tiles do not hold", 48, 64, {{147, 100, 1, false}, {52, 100, 1, false}}, true},
    {"covered half a tile aside", 48, 64, {{124, 132, 2, false}}, false},
    {"covered exactly", 48, 64, {{100, 100, 2, false}}, false},
    {"not covered beyond half a tile", 48, 64, {{125, 100, 2, false}}, true},
    {"two layers up does not block", 48, 64, {{100, 100, 3, false}}, true},
    {"lower layer does not block", 48, 64, {{100, 100, 0, false}, {148, 100, 0, false}, {52, 100, 0, false}}, true},
    {"a dying tile blocks nothing", 48, 64, {{100, 100, 2, true}, {148, 100, 1, true}, {52, 100, 1, false}}, true},
    // Odd width: the grid step is 2 * 23 = 46; neighbours on it touch and hold.
    {"odd width, neighbours on the grid", 47, 64, {{146, 100, 1, false}, {54, 100, 1, false}}, false},
    {"odd width, neighbours a full width away", 47, 64, {{147, 100, 1, false}, {53, 100, 1, false}}, false},
    {"odd width, gap", 47, 64, {{148, 100, 1, false}, {54, 100, 1, false}}, true},
    {"odd width covers at 23.5 (552 after truncation)", 47, 64, {{123.5f, 100, 2, false}}, false},
    {"odd width, 23.6 is too far", 47, 64, {{123.6f, 100, 2, false}}, true},
};

// Worked numbers at width 48: neighbours at 52 and 148 are exactly one width away and hold. 149
// leaves a gap and 147 overlaps, and neither holds. A tile on layer 2 at x 124 covers the tile and
// one at 125 does not, so the cover reaches half a width (24) and no further.
TEST(FreeRule, TableOfSmallLayouts) {
  for (const FreeCase& c : kCases) {
    Tiles tiles;
    // The tile under test is itself in tiles.list, so the rule must skip it; the "alone" case
    // would fail otherwise.
    MAHJONG_CHIP* t = tiles.add(100, 100, 1);
    for (const Blocker& b : c.others) {
      MAHJONG_CHIP* other = tiles.add(b.x, b.y, b.layer);
      // The tile is set flying before the check, because fChipFreeAmong reads the dying state at
      // the moment it runs.
      if (b.dying) other->StartKillTile();
    }
    EXPECT_EQ(fChipFreeAmong(*t, tiles.list, c.width, c.height), c.free) << c.name;
  }
}

TEST(FreeRule, BoardStoresTheResultAndLeavesFlyingTilesAlone) {
  GeometryScope geometry;
  MAHJONG_LAYOUT board("", nullptr, false, nullptr, nullptr);
  Tiles tiles;
  MAHJONG_CHIP* left = tiles.add(52, 100);
  MAHJONG_CHIP* middle = tiles.add(100, 100);
  MAHJONG_CHIP* right = tiles.add(148, 100);
  // UpdatebFreeStatus writes a flag on every tile in the list. In a row of three touching tiles,
  // the ends are free and the middle one is held.
  board.UpdatebFreeStatus(tiles.list);
  EXPECT_TRUE(left->GetFreeFlag());
  EXPECT_FALSE(middle->GetFreeFlag());
  EXPECT_TRUE(right->GetFreeFlag());

  // A flying tile gets false and keeps its flag; its neighbour is free again.
  right->StartKillTile();
  // For a flying tile, fCheckIsFree gives false but leaves its stored flag alone. Once it flies,
  // it no longer holds the middle tile.
  EXPECT_FALSE(board.fCheckIsFree(right, tiles.list));
  EXPECT_TRUE(right->GetFreeFlag());
  EXPECT_TRUE(board.fCheckIsFree(middle, tiles.list));
  EXPECT_FALSE(board.fCheckIsFree(nullptr, tiles.list));
}

}  // namespace
