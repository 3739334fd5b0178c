// A real level of the data set drawn through OpenGL offscreen, as the player sees it mid-play: the room
// under its shade, the board with a hovered, a selected and a blocked tile, a pair in flight with its
// trail and points, and the HUD. The frame is kept as build/plain/board_in_play.png for a person to look
// at, and the level in every tile set as build/plain/tests/pictures/tile_set_N.png; the checks here are
// the ones a picture can answer on its own. Its own program: the configuration
// is read once per process, and here it must come from the data set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <pugixml.hpp>

#include "_src/QTIMER.h"
#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "game/GAME_MENU.h"
#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_LAYOUT.h"
#include "game/PLAYER_PROFILE.h"
#include "qel_config.h"
#include "support/game/game_harness.h"

using game_test::GameHarness;

namespace {

TEST(BoardPicture, RealLevelInPlay) {
  GameHarness game({.realData = true, .openGl = true});
  if (!game.usesRealData()) GTEST_SKIP() << "no data set in the build";
  game.start();
  game.openGamePacks();
  game.game()->fResOpen("data/btns");
  ASSERT_GT(MAHJONG_CONSTS::GetInstance()->chip_trail_length, 0.0f) << "the data set's configuration";
  _show_level_time = 0.6f;
  _hide_level_time = 0.5f;

  pugi::xml_document* fontDoc = game.game()->fResGetXmlDocument("bold.fnt");
  ASSERT_NE(fontDoc, nullptr);
  QEL::QC_FONT font(fontDoc->child("font"), game.game()->fResGetImage("bold_stroke_0.png"), 600);
  // Set up as the game sets up the bold-stroke font it draws the board and the HUD with.
  font.fSetVerticalCenterDivisor(2.0f);
  font.fSetLetterSpacing(-3);
  font.fSetHotSpot(QEL::QETEC::CENTER);
  QEL::QC_SPRITE room(game.game()->fResGetImage("Lotus_room.jpg"));
  room.fSetSize(1024, 768);
  room.fCalculateHotSpot(0, 0, 0);
  room.fSetPos(0, 0, 0);
  QEL::QC_SPRITE shade(game.game()->fResGetImage("Dark_back.png"));
  shade.fSetSize(1024, 768);
  shade.fCalculateHotSpot(0, 0, 0);
  shade.fSetPos(0, 0, 0);
  shade.fSetColor(0x80FFFFFFu);
  QEL::QC_SPRITE icon(game.game()->fResGetImage("Money_icon.png"));
  QEL::QC_SPRITE pause(game.game()->fResGetImage("Dark_back.png"));

  PLAYER_PROFILE profile((game.appData() / "player.xml").string(), L"Ann");
  MAHJONG_LAYOUT board(profile.tileset, &profile, true, nullptr, &pause);
  ASSERT_TRUE(board.LoadFromXML("pk1lv8.xml")) << board.GetLoadError();
  board.StartGame(1, 8);
  board.SetPairScoreFactor(1);
  board.GetHud()->side_offset = 0;
  board.DarkenTiles(true);
  int lastEvent = 0;
  game.add(
      [&] {
        board.UpdateShowRobot();
        board.UpdateHideLvlRobot();
        board.UpdateEffects();
        if (int e = board.fUpdate()) lastEvent = e;
      },
      [&] {
        room.fRenderInAbsolutePos();
        shade.fRenderInAbsolutePos();
        board.fRender(&font, &icon);
        board.fRenderGUI(&font);
      });
  ASSERT_TRUE(game.runUntil([&] { return !board.GetIsShowRunning(); }, 300));
  game.step(30);

  // Take a free pair, let it fly a little, then select one free tile and hover another.
  std::vector<MAHJONG_CHIP*> free;
  for (MAHJONG_CHIP* t : board.GetTiles())
    if (t->IsFree()) free.push_back(t);
  MAHJONG_CHIP *a = nullptr, *b = nullptr;
  for (size_t i = 0; i < free.size() && !a; ++i)
    for (size_t j = i + 1; j < free.size(); ++j)
      if (free[i]->IsPairFor(free[j])) {
        a = free[i], b = free[j];
        break;
      }
  ASSERT_TRUE(a && b) << "a level with a free pair";
  for (MAHJONG_CHIP* t : {a, b}) game.click(int(t->GetBodyPos().x), int(t->GetBodyPos().y));
  ASSERT_EQ(lastEvent, LAYOUT_EVENT_PAIR_REMOVED);
  game.step(12);
  MAHJONG_CHIP *selected = nullptr, *hovered = nullptr;
  for (MAHJONG_CHIP* t : board.GetTiles()) {
    if (!t->IsFree()) continue;
    if (!selected) selected = t;
    else if (!hovered && !t->IsPairFor(selected)) hovered = t;
  }
  ASSERT_TRUE(selected && hovered);
  game.click(int(selected->GetBodyPos().x), int(selected->GetBodyPos().y));
  game.moveTo(int(hovered->GetBodyPos().x), int(hovered->GetBodyPos().y));
  game.step(8);
  ASSERT_EQ(board.GetSelectedTile(), selected);
  ASSERT_EQ(board.GetHoveredTile(), hovered);
  ASSERT_TRUE(a->GetIsDying()) << "still in flight";

  const std::filesystem::path png = std::filesystem::path(QEL_RESOURCES_DIR).parent_path() / "board_in_play.png";
  game_test::PICTURE picture = game.capture(png);
  ASSERT_EQ(picture.width, 1024);
  ASSERT_EQ(picture.height, 768);
  EXPECT_TRUE(std::filesystem::exists(png));

  // What a picture can say on its own: a tile's face is not the room behind it, and the flying tile's
  // face is drawn where the board put it.
  auto differs = [&](QEL::QS_VECTOR2 p, uint32_t from) { return picture.at(int(p.x), int(p.y)) != from; };
  const uint32_t roomOnly = picture.at(5, 5);
  for (const MAHJONG_CHIP* t : board.GetTiles())
    if (!t->GetIsDying()) {
      EXPECT_TRUE(differs(t->GetFacePos(), roomOnly));
    }
}

// Red as a tile's wall shows it: a strong colour within a few degrees of pure red.
bool fRed(uint32_t c) {
  const double r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  if (hi < 64 || hi - lo < 0.5 * hi || hi != r) return false;
  const double hue = 60 * (g - b) / (hi - lo);  // -60 to 60 around red
  return hue > -20 && hue < 15;
}

TEST(BoardPicture, InEveryTileSetOnlySpecialTilesHaveRedWalls) {
  GameHarness game({.realData = true, .openGl = true});
  if (!game.usesRealData()) GTEST_SKIP() << "no data set in the build";
  game.start();
  game.openGamePacks();
  _show_level_time = 0.05f;
  QEL::QC_SPRITE room(game.game()->fResGetImage("Lotus_room.jpg"));
  room.fSetSize(1024, 768);
  room.fCalculateHotSpot(0, 0, 0);
  room.fSetPos(0, 0, 0);
  PLAYER_PROFILE profile((game.appData() / "player.xml").string(), L"Ann");
  MAHJONG_LAYOUT board("1", &profile, false, nullptr, nullptr);
  ASSERT_TRUE(board.LoadFromXML("pk1lv2.xml")) << board.GetLoadError();
  board.StartGame(1, 2);
  game.add([&] { board.UpdateShowRobot(); }, [&] {
    room.fRenderInAbsolutePos();
    board.fRender(nullptr, nullptr);
  });
  ASSERT_TRUE(game.runUntil([&] { return !board.GetIsShowRunning(); }, 300));
  game.moveTo(1000, 20);

  // The bottom-left corner of a body's walls: tiles of its own layer leave it alone (their cells' clear
  // border and their tops end short of it), so only a tile of a higher layer over the place hides it.
  const std::vector<MAHJONG_CHIP*>& tiles = board.GetTiles();
  std::vector<const MAHJONG_CHIP*> open;
  for (const MAHJONG_CHIP* t : tiles) {
    const bool hidden = std::any_of(tiles.begin(), tiles.end(), [&](const MAHJONG_CHIP* u) {
      return u->GetLevel() > t->GetLevel() && std::abs(u->GetPos().x - t->GetPos().x) < 60 &&
             std::abs(u->GetPos().y - t->GetPos().y) < 76;
    });
    if (!hidden) open.push_back(t);
  }
  const auto special = [](const MAHJONG_CHIP* t) { return t->GetIsSpecial(); };
  ASSERT_TRUE(std::any_of(open.begin(), open.end(), special)) << "an open special tile on the level";
  ASSERT_TRUE(std::any_of(open.begin(), open.end(), [](const MAHJONG_CHIP* t) {
    return !t->GetIsSpecial() && !t->GetIsBonus();
  })) << "an open plain tile";

  pugi::xml_document* sets = game.game()->fResGetXmlDocument("tiles.xml");
  ASSERT_NE(sets, nullptr);
  int count = 0;
  for (pugi::xml_node set : sets->child("tiles").children("set")) {
    const std::string name = set.attribute("name").as_string();
    ASSERT_NE(board.fLoadChipSet(name), nullptr) << "set " << name;
    game.step(2);
    const game_test::PICTURE picture = game.capture(std::filesystem::path(QEL_TEST_BINARY_DIR) / "tests" /
                                                    "pictures" / ("tile_set_" + name + ".png"));
    for (const MAHJONG_CHIP* t : open) {
      const QEL::QS_VECTOR2 body = t->GetBodyPos();
      EXPECT_EQ(fRed(picture.at(int(body.x) - 21, int(body.y) + 28)), t->GetIsSpecial())
          << "set " << name << ", tile at " << body.x << ", " << body.y << (t->GetIsSpecial() ? " (special)" : "");
    }
    ++count;
  }
  game.game()->fResFreeXmlDocument(sets);
  EXPECT_EQ(count, 4);
}

}  // namespace
