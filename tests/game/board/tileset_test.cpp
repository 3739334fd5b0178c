/*
 * Checks that fReadTileSetFile turns a tile-set text into a TILE_SET_FILE and that fApplyGeometry
 * copies that geometry into the board's layout globals. The first test reads one well-formed text,
 * looks up its sets by name, derives sprite sizes and then applies the geometry inside a
 * GeometryScope. The second test feeds a table of damaged texts and checks the error the reader
 * reports and the sizes it falls back to.
 */
#include <cstring>
#include <string>

#include "board_fixture.h"
#include "game/MAHJONG_TILESET.h"

namespace {

// The text carries a second "layout" inside "tiles" and a repeated set name "2" on purpose: the
// test expects the top-level layout to give the grid, the first set of a name to win lookups, and
// the duplicate still to be kept as an entry.
const char* kTiles = R"(<?xml version="1.0"?>
<tiles layer_offsetX="4" layer_offsetY="4" shadow_offsetX="3" shadow_offsetY="-2" sizeX="48" sizeY="64">
  <set name="1" pic="tileset_jade.png" options_btn="tileset_jade_btn.png"/>
  <set name="2" pic="tileset_honey.png" options_btn="tileset_honey_btn.png"/>
  <set name="2" pic="second_of_that_name.png"/>
  <layout rows="99" columns="99"/>
</tiles>
<layout rows="8" columns="18"/>
)";

TEST(TileSet, GeometrySetsAndSpriteSizes) {
  TILE_SET_FILE file = fReadTileSetFile(kTiles, std::strlen(kTiles));
  EXPECT_EQ(file.error, "");
  EXPECT_EQ(file.layerOffsetX, 4);
  EXPECT_EQ(file.layerOffsetY, 4);
  EXPECT_EQ(file.shadowOffsetX, 3);
  EXPECT_EQ(file.shadowOffsetY, -2);
  EXPECT_EQ(file.sizeX, 48);
  EXPECT_EQ(file.sizeY, 64);
  EXPECT_EQ(file.rows, 8);  // the top-level "layout", not the one inside "tiles"
  EXPECT_EQ(file.columns, 18);
  // Three, not two: the repeated name "2" still adds its own entry to sets.
  ASSERT_EQ(file.sets.size(), 3u);
  ASSERT_NE(file.fFind("2"), nullptr);
  EXPECT_EQ(file.fFind("2")->pic, "tileset_honey.png");  // the first of that name
  EXPECT_EQ(file.fFind("1")->optionsBtn, "tileset_jade_btn.png");
  EXPECT_EQ(file.fFind("3"), nullptr);
  // Names match exactly, so a leading blank is not trimmed and finds nothing.
  EXPECT_EQ(file.fFind(" 2"), nullptr);
  // Bodies, bonus, special and shade: the cell plus a layer offset each side (the art's 56 x 72 cells).
  EXPECT_EQ(file.fBodyWidth(), 56);
  EXPECT_EQ(file.fBodyHeight(), 72);
  // The face sprite takes a whole frame of the 9 x 6 sheet.
  EXPECT_EQ(fTileSheetFrameWidth(504), 56);
  EXPECT_EQ(fTileSheetFrameHeight(432), 72);
  EXPECT_EQ(fTileSheetFrameWidth(505), 56);
  EXPECT_EQ(TILE_FRAME_BODY, 42);
  EXPECT_EQ(TILE_FRAME_BONUS_BODY, 43);
  EXPECT_EQ(TILE_FRAME_SPECIAL_BODY, 44);
  EXPECT_EQ(TILE_FRAME_SHADE, 45);

  // Made before fApplyGeometry, which writes the globals checked below: cell size, chip offsets,
  // shadow offset and grid.
  GeometryScope keep;
  file.fApplyGeometry();
  EXPECT_EQ(_layout_chip_width, 48);
  EXPECT_EQ(_layout_chip_height, 64);
  EXPECT_EQ(_chip_offset_x, 4);
  EXPECT_EQ(_chip_offset_y, 4);
  EXPECT_EQ(_shadow_offset_x, 3);
  EXPECT_EQ(_layout_rows, 8);
  EXPECT_EQ(_layout_cols, 18);
}

TEST(TileSet, UnusableGeometryIsReportedAndKeptDivisible) {
  // Each case gives the sizes the reader must end with: a size that is zero or missing ends as 2
  // rather than 0, and a size read before the failure is kept.
  struct Case { const char* what; std::string text; int sizeX, sizeY; } cases[] = {
      {"no layout element", R"(<tiles sizeX="48" sizeY="64"/>)", 48, 64},
      {"zero size", R"(<tiles sizeX="0" sizeY="64"/><layout rows="1" columns="1"/>)", 2, 64},
      {"missing sizes", R"(<tiles/><layout rows="1" columns="1"/>)", 2, 2},
      {"huge grid", R"(<tiles sizeX="48" sizeY="64"/><layout rows="2147483647" columns="1"/>)", 48, 64},
      {"not XML", "<tiles sizeX=", 2, 2},
      {"no tiles element", R"(<layout rows="1" columns="1"/>)", 2, 2},
  };
  for (const Case& c : cases) {
    TILE_SET_FILE file = fReadTileSetFile(c.text.data(), c.text.size());
    EXPECT_EQ(file.sizeX, c.sizeX) << c.what;
    EXPECT_EQ(file.sizeY, c.sizeY) << c.what;
    // The 2147483647-row grid must not come through as it is; every case has to end with at most
    // 1000 rows.
    EXPECT_LE(file.rows, 1000) << c.what;
  }
  // A missing "layout" is 0 x 0 as the format says, and not an error by itself.
  EXPECT_EQ(fReadTileSetFile(cases[0].text.data(), cases[0].text.size()).error, "");
  // Every case from the second on must report an error, while the first must not.
  for (size_t i = 1; i < std::size(cases); ++i)
    EXPECT_NE(fReadTileSetFile(cases[i].text.data(), cases[i].text.size()).error, "") << cases[i].what;
}

}  // namespace
