/*
 * Checks how level XML is read into a MAHJONG_LAYOUT. It covers tile places and flags, suits, the
 * two extra tasks, the pack number taken from the file name, refusal of damaged documents, and
 * saving and reading back. posx and posy count half tiles from the board origin, and level is a
 * whole layer number. A refused document leaves the board's tiles and pack as they were and sets
 * GetLoadError. LevelBoard fixes a 48 x 64 tile on a 20 x 10 grid, which puts the origin at (30,
 * 83), so each place maps to x = 30 + 24 posx and y = 83 + 32 posy.
 */
#include <algorithm>
#include <pugixml.hpp>

#include "board_fixture.h"
#include "game/MAHJONG_LAYOUT.h"
#include "game/MAHJONG_LAYOUT_LEVEL.h"
#include "support/test_support.h"

namespace {

// The text holds four tile elements, one of them named "brick". specsTotal matches the single
// isspecial tile, tilesDistance feeds a static board setting, and two extratask elements follow
// the tiles element.
const char* kLevel = R"(<?xml version="1.0"?>
<tiles specsTotal="1" tilesDistance="120" targetmoves="10" background="x">
  <tile posx="0" posy="0" level="0" type="5"/>
  <tile posx="1" posy="0" level="0" type="7" fixed="true"/>
  <tile posx="3" posy="2" level="1" type="0" isbonus="false"/>
  <brick posx="-2.5" posy="1" level="2" type="41" isspecial="true"/>
</tiles>
<suits dots="true" flowers="" seasons="false"/>
<extratask1 type="time" val="2.5"/>
<extratask2 type="moves" val="7.9"/>
)";

// Reads a document into a board laid out on the 20 x 10 grid: origin (30, 83).
struct LevelBoard {
  // geometry is declared before board, so it is set before the board is built and restored only
  // after the board is destroyed.
  GeometryScope geometry{48, 64, 0, 0, 10, 20};
  MAHJONG_LAYOUT board{"", nullptr, false, nullptr, nullptr};
  // The default name contains "pk3", which is where the expected pack 3 comes from.
  bool load(const std::string& text, const std::string& name = "XML/levels/pk3lv12.xml") {
    pugi::xml_document document;
    // The parse result is not checked. Text that does not parse reaches LoadFromDocument as an
    // empty or partial document, which it must refuse.
    document.load_string(text.c_str());
    return board.LoadFromDocument(document, name);
  }
};

// An exact float comparison works here because every expected place is the integer origin plus a
// multiple of 12, and such values are exact in a float.
const MAHJONG_CHIP* fTileAt(const MAHJONG_LAYOUT& board, float x, float y) {
  for (const MAHJONG_CHIP* t : board.GetTiles())
    if (t->GetPos().x == x && t->GetPos().y == y) return t;
  return nullptr;
}

TEST(LevelFile, EveryFieldAndThePlaces) {
  LevelBoard b;
  ASSERT_TRUE(b.load(kLevel)) << b.board.GetLoadError();
  const MAHJONG_LAYOUT& board = b.board;
  ASSERT_EQ(board.GetTiles().size(), 4u);
  EXPECT_EQ(board.GetPack(), 3);
  EXPECT_EQ(board.GetHighestLayer(), 2);
  EXPECT_EQ(board.GetSpecialCount(), 1);
  // build_path_tiles_distance is static, so the value read here stays in effect for later tests in
  // the same process.
  EXPECT_EQ(MAHJONG_LAYOUT::build_path_tiles_distance, 120);

  // Worked places: posx 3, posy 2 gives (30 + 72, 83 + 64) = (102, 147), and posx -2.5, posy 1
  // gives (30 - 60, 83 + 32) = (-30, 115).
  struct Expect { float x, y; int layer, type; bool fixed, bonus, special; } expected[] = {
      {30, 83, 0, 5, false, false, false},    // posx 0, posy 0: the origin
      {54, 83, 0, 7, true, false, false},     // posx 1: half a tile to the right
      {102, 147, 1, 0, false, true, false},   // "false" still marks a bonus tile: presence counts
      {-30, 115, 2, 41, false, false, true},  // any element name is a tile; fractions keep half places
  };
  for (const Expect& e : expected) {
    const MAHJONG_CHIP* t = fTileAt(board, e.x, e.y);
    ASSERT_NE(t, nullptr) << e.x << "," << e.y;
    EXPECT_EQ(t->GetLevel(), e.layer);
    EXPECT_EQ(t->GetType(), e.type);
    EXPECT_EQ(t->GetIsFixed(), e.fixed);
    EXPECT_EQ(t->GetIsBonus(), e.bonus);
    EXPECT_EQ(t->GetIsSpecial(), e.special);
  }
  // Draw order: layers ascending.
  EXPECT_EQ(board.GetTiles().back()->GetLevel(), 2);

  SUIT_FLAGS suits{false, true, false, false, false, true, true};
  EXPECT_EQ(board.GetSuits(), suits);
  EXPECT_EQ(board.GetTaskType(0), TASK_TIME);
  // A time value is read as whole minutes plus two decimal digits of seconds, so 2.5 becomes 2 min
  // 50 s = 170.
  EXPECT_EQ(board.GetTaskValue(0), 170);
  EXPECT_EQ(board.GetTaskType(1), TASK_MOVES);
  // A moves value is cut to a whole number: 7.9 becomes 7.
  EXPECT_EQ(board.GetTaskValue(1), 7);
}

TEST(LevelFile, TaskValues) {
  // The float for 2.3 lies just below it, so its seconds digits truncate to 29, which gives 149.
  EXPECT_EQ(fTaskSecondsFromMinutes(2.5f), 170);
  EXPECT_EQ(fTaskSecondsFromMinutes(2.30f), 149);  // 2.3 as a float lies just below
  EXPECT_EQ(fTaskSecondsFromMinutes(3.0f), 180);
  EXPECT_EQ(fTaskSecondsFromMinutes(0.45f), 44);  // likewise below 0.45

  LevelBoard b;
  ASSERT_TRUE(b.load(R"(<tiles/><extratask1 type="money" val="500.9"/><extratask2 type="gold" val="3"/>)"));
  EXPECT_EQ(b.board.GetTaskType(0), TASK_MONEY);
  // Money is also cut to a whole number: 500.9 becomes 500.
  EXPECT_EQ(b.board.GetTaskValue(0), 500);
  EXPECT_EQ(b.board.GetTaskType(1), TASK_NONE);  // an unknown type leaves the task as it was

  // No "suits": all seven groups; no tasks: the tasks stay.
  ASSERT_TRUE(b.load(R"(<tiles><tile posx="0" posy="0" level="0" type="1"/><tile posx="2" posy="0" level="0" type="1"/></tiles>)"));
  for (bool on : b.board.GetSuits()) EXPECT_TRUE(on);
  EXPECT_EQ(b.board.GetTaskType(0), TASK_MONEY);
  // The two tiles sit 2 half tiles (48 px, one tile width) apart. Each is held on one side only,
  // so each is free.
  EXPECT_TRUE(b.board.GetTiles()[0]->GetFreeFlag());  // the free rule ran after reading
}

// The number is read up to the first non-digit. Names with no number give 0, values too big for an
// int clamp to 2147483647, and a long tail after the digits makes no difference.
TEST(LevelFile, PackNumberFromTheName) {
  struct Case { std::string name; int pack; } cases[] = {
      {"pk3lv12.xml", 3}, {"XML/levels/pk12lv3.xml", 12}, {"xxa.xml", 0}, {"pk", 0}, {"p", 0}, {"", 0},
      {"levels/", 0}, {"a/b/pk5", 5}, {"pk99999999999999999999lv1.xml", 2147483647},
      {"pk7" + std::string(300, 'x'), 7}, {"/" + std::string(120, '1'), 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(fPackNumberFromName(c.name), c.pack) << c.name;
}

// Each text is used both as posx and as level. The place is read as a decimal with trailing text
// ignored, and the layer as an integer. Worked examples: "1e1" gives x 30 + 240 = 270 on layer 1,
// "2,5" gives 78 on layer 2, and "0x10", "nan" and "inf" all give place 0.
TEST(LevelFile, PlacesAreDecimalNumbersAndLayersIntegers) {
  // Origin (30, 83), half tile 24 x 32: a place p stands at 30 + 24 p.
  const struct {
    const char* text;
    float x;
    int layer;
  } cases[] = {{"0x10", 30, 0},  {"1e1", 270, 1},   {" -2.5abc", -30, -2}, {".5", 42, 0},
               {"+1.", 54, 1},   {"nan", 30, 0},    {"inf", 30, 0},        {"2,5", 78, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    LevelBoard b;
    // The second tile keeps the count even, so the file is refused only when the layer is out of
    // range.
    const std::string place = std::string("posx=\"") + c.text + "\" posy=\"0\" level=\"" + c.text + "\"";
    const bool layerInRange = c.layer >= 0;
    ASSERT_EQ(b.load("<tiles><tile " + place + R"( type="1"/><tile posx="40" posy="9" level="0" type="1"/></tiles>)"),
              layerInRange) << b.board.GetLoadError();
    if (!layerInRange) continue;
    EXPECT_NE(fTileAt(b.board, c.x, 83), nullptr);
    // The partner tile is on layer 0, so the highest layer is the one parsed from the text.
    EXPECT_EQ(b.board.GetHighestLayer(), c.layer);
  }
}

TEST(LevelFile, DamagedFilesAreRefusedAndTheBoardStays) {
  const std::string two = R"(<tile posx="0" posy="0" level="0" type="1"/><tile posx="2" posy="0" level="0" type="1"/>)";
  struct Case { const char* what; std::string text; } cases[] = {
      {"empty", ""},
      {"no tiles element", "<suits/>"},
      {"odd count", R"(<tiles><tile posx="0" posy="0" level="0" type="1"/></tiles>)"},
      {"tile without type", "<tiles>" + two + R"(<tile posx="4" posy="0" level="0"/><tile posx="6" posy="0" level="0" type="2"/></tiles>)"},
      {"type too high", R"(<tiles><tile posx="0" posy="0" level="0" type="43"/><tile posx="2" posy="0" level="0" type="1"/></tiles>)"},
      {"fixed empty tile", R"(<tiles><tile posx="0" posy="0" level="0" type="42" fixed=""/><tile posx="2" posy="0" level="0" type="1"/></tiles>)"},
      {"fixed without face", R"(<tiles><tile posx="0" posy="0" level="0" type="-1" fixed=""/><tile posx="2" posy="0" level="0" type="1"/></tiles>)"},
      {"negative layer", R"(<tiles><tile posx="0" posy="0" level="-1" type="1"/><tile posx="2" posy="0" level="0" type="1"/></tiles>)"},
      {"huge layer", R"(<tiles><tile posx="0" posy="0" level="100000" type="1"/><tile posx="2" posy="0" level="0" type="1"/></tiles>)"},
      {"place beyond a double", R"(<tiles><tile posx="1e400" posy="0" level="0" type="1"/><tile posx="2" posy="0" level="0" type="1"/></tiles>)"},
      {"place far away", R"(<tiles><tile posx="1e30" posy="0" level="0" type="1"/><tile posx="2" posy="0" level="0" type="1"/></tiles>)"},
      {"more specials asked than marked", R"(<tiles specsTotal="2"><tile posx="0" posy="0" level="0" type="1" isspecial=""/><tile posx="2" posy="0" level="0" type="1"/></tiles>)"},
      {"negative specials", "<tiles specsTotal=\"-1\">" + two + "</tiles>"},
      {"negative distance", "<tiles tilesDistance=\"-5\">" + two + "</tiles>"},
      {"task value beyond a double", "<tiles>" + two + R"(</tiles><extratask1 type="time" val="-1e999"/>)"},
  };
  // Every damaged case is loaded into a board that already holds a good pk4 load, so each refusal
  // can be checked against that state.
  LevelBoard b;
  ASSERT_TRUE(b.load("<tiles>" + two + "</tiles>", "pk4lv1.xml"));
  const std::vector<MAHJONG_CHIP*> before = b.board.GetTiles();
  for (const Case& c : cases) {
    EXPECT_FALSE(b.load(c.text, "pk6lv2.xml")) << c.what;
    EXPECT_FALSE(b.board.GetLoadError().empty()) << c.what;
    // The same tile pointers must remain, not fresh tiles, and the pack stays 4 even though each
    // bad name carries pk6.
    EXPECT_EQ(b.board.GetTiles(), before) << c.what;
    EXPECT_EQ(b.board.GetPack(), 4) << c.what;
  }
  // Text that does not parse is reported through the error field of fReadLevelFile's result.
  EXPECT_FALSE(fReadLevelFile("<tiles", 6).error.empty());
  // No resource loader: the file is missing.
  EXPECT_FALSE(b.board.LoadFromXML("pk1lv1.xml"));
  EXPECT_EQ(b.board.GetLoadError(), "missing");

  // A "tiles" element without children is an empty board, which is a legal board.
  EXPECT_TRUE(b.load("<tiles/>"));
  EXPECT_TRUE(b.board.GetTiles().empty());
}

TEST(LevelFile, SavedBoardReadsBackTheSame) {
  LevelBoard b;
  ASSERT_TRUE(b.load(kLevel));
  qel_test::TempDir dir;
  const std::string path = (dir.path() / "pk2lv5.xml").string();
  // Saving must leave no ".tmp" file at the target path once it succeeds.
  ASSERT_TRUE(b.board.SaveToXML(path));
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  LevelBoard again;
  pugi::xml_document document;
  ASSERT_TRUE(document.load_file(path.c_str()));
  ASSERT_TRUE(again.board.LoadFromDocument(document, path)) << again.board.GetLoadError();
  EXPECT_EQ(again.board.GetPack(), 2);
  ASSERT_EQ(again.board.GetTiles().size(), b.board.GetTiles().size());
  // Tiles are compared index by index, so a save and reload must keep the tile order as well as
  // every field.
  for (size_t i = 0; i < b.board.GetTiles().size(); ++i) {
    const MAHJONG_CHIP* x = b.board.GetTiles()[i];
    const MAHJONG_CHIP* y = again.board.GetTiles()[i];
    EXPECT_EQ(x->GetPos().x, y->GetPos().x);
    EXPECT_EQ(x->GetPos().y, y->GetPos().y);
    EXPECT_EQ(x->GetLevel(), y->GetLevel());
    EXPECT_EQ(x->GetType(), y->GetType());
    EXPECT_EQ(x->GetIsFixed(), y->GetIsFixed());
    EXPECT_EQ(x->GetIsBonus(), y->GetIsBonus());
    EXPECT_EQ(x->GetIsSpecial(), y->GetIsSpecial());
  }
  EXPECT_EQ(again.board.GetSuits(), b.board.GetSuits());
  // Both task values come back unchanged, 170 seconds and 7 moves, so the save writes time in the
  // same minutes-and-seconds form it reads.
  EXPECT_EQ(again.board.GetTaskValue(0), 170);
  EXPECT_EQ(again.board.GetTaskValue(1), 7);
}

TEST(LevelFile, PlacesAreWrittenAsTheirDistanceFromTheOriginInHalfTiles) {
  // 60 x 80 tiles on a 10 x 6 grid: origin (216, 107), half tile 30 x 40. A tile at (240, 120) is 24 / 30
  // and 13 / 40 half tiles from it.
  GeometryScope geometry{60, 80, 0, 0, 6, 10};
  MAHJONG_LAYOUT board("", nullptr, false, nullptr, nullptr);
  ASSERT_TRUE(board.GetOrigin() == QEL::QS_VECTOR2(216, 107));
  pugi::xml_document level;
  level.load_string(R"(<tiles><tile posx="0.8" posy="0.325" level="0" type="1"/>)"
                    R"(<tile posx="4" posy="2" level="0" type="1"/></tiles>)");
  ASSERT_TRUE(board.LoadFromDocument(level, "pk1lv1.xml"));
  ASSERT_NE(fTileAt(board, 240, 120), nullptr);
  qel_test::TempDir dir;
  const std::string path = (dir.path() / "pk1lv1.xml").string();
  ASSERT_TRUE(board.SaveToXML(path));
  pugi::xml_document saved;
  ASSERT_TRUE(saved.load_file(path.c_str()));
  std::vector<std::pair<std::string, std::string>> places;
  for (pugi::xml_node tile : saved.child("tiles").children("tile"))
    places.emplace_back(tile.attribute("posx").value(), tile.attribute("posy").value());
  // The pairs are sorted so that only the written values are compared, not the order of the
  // elements. "4" and "2" show that whole places are written without a decimal point.
  std::sort(places.begin(), places.end());
  const std::vector<std::pair<std::string, std::string>> expected = {{"0.8", "0.325"}, {"4", "2"}};
  EXPECT_EQ(places, expected);
}

}  // namespace
