#include <pugixml.hpp>

#include "_src/QTIMER.h"
#include "_src/VORTAN.h"
#include "board_fixture.h"
#include "game/MAHJONG_LAYOUT.h"
#include "game/PLAYER_PROFILE.h"
#include "support/test_support.h"

namespace {

// A row of `count` tiles on layer 0 as level-file text, the first `specials` of them marked special.
std::string fRow(int count, int specials = 0, const std::string& tail = "") {
  std::string text = "<tiles>";
  for (int i = 0; i < count; ++i)
    text += "<tile posx=\"" + std::to_string(2 * i) + "\" posy=\"0\" level=\"0\" type=\"0\"" +
            (i < specials ? " isspecial=\"\"" : "") + "/>";
  return text + "</tiles>" + tail;
}

struct PlayBoard {
  GeometryScope geometry{48, 64, 0, 0, 10, 20};
  QEL::QC_RANDOM random{7};
  MAHJONG_LAYOUT board{"", nullptr, false, nullptr, nullptr};
  bool load(const std::string& text, const std::string& name = "pk2lv4.xml") {
    pugi::xml_document document;
    document.load_string(text.c_str());
    return board.LoadFromDocument(document, name);
  }
};

TEST(BoardLifecycle, ReloadFreesOldTilesAfterEveryPointerLetsGo) {
  PlayBoard p;
  ASSERT_TRUE(p.load(fRow(6)));
  p.board.StartGame(0, 0);
  const std::vector<MAHJONG_CHIP*>& tiles = p.board.GetTiles();
  p.board.SetHoveredTile(tiles[0]);
  p.board.SetSelectedTile(tiles[1]);
  p.board.SetHintTiles(tiles[2], tiles[3]);
  p.board.fTwitchUnfreeTile(tiles[4]);  // its robots hold the tile's x
  ASSERT_EQ(p.board.GetRobotCount(), 6u);

  ASSERT_TRUE(p.load(fRow(4)));  // a restart reads the level again
  EXPECT_EQ(p.board.GetTiles().size(), 4u);
  EXPECT_EQ(p.board.GetRobotCount(), 0u);
  EXPECT_EQ(p.board.GetHoveredTile(), nullptr);
  EXPECT_EQ(p.board.GetSelectedTile(), nullptr);
  EXPECT_EQ(p.board.GetHintTile(0), nullptr);
  EXPECT_EQ(p.board.GetHintTile(1), nullptr);
  QEL::sfDt = 0.01f;
  p.board.fUpdateBots();  // would write into a freed tile if a shake had survived (caught by the sanitizer build)
}

TEST(BoardLifecycle, StartGameLevelAndPack) {
  PlayBoard p;
  ASSERT_TRUE(p.load(fRow(2), "XML/levels/pk5lv9.xml"));
  p.board.StartGame(0, 0);
  EXPECT_EQ(p.board.GetPack(), 5);
  EXPECT_EQ(p.board.GetLevel(), 1);
  p.board.StartGame(3, 9);
  EXPECT_EQ(p.board.GetPack(), 3);
  EXPECT_EQ(p.board.GetLevel(), 9);
  EXPECT_TRUE(p.board.GetIsGameRunning());
  EXPECT_EQ(p.board.GetDealStatus(), DEAL_STATUS::DEALT);
  for (MAHJONG_CHIP* t : p.board.GetTiles()) EXPECT_TRUE(t->GetFreeFlag());
}

TEST(BoardLifecycle, StartChargesEveryBonus) {
  qel_test::TempDir home;
  qel_test::ScopedEnv homeEnv("HOME", home.path().string());
  qel_test::ScopedEnv dataEnv("XDG_DATA_HOME", home.path().string());
  PLAYER_PROFILE profile((home.path() / "player.xml").string(), L"Ann");
  ASSERT_FALSE(profile.bonuses.empty());
  for (PLAYER_PROFILE::Bonus& bonus : profile.bonuses) bonus.progress = 0;
  GeometryScope geometry{48, 64, 0, 0, 10, 20};
  QEL::QC_RANDOM random{3};
  MAHJONG_LAYOUT board{"", &profile, false, nullptr, nullptr};
  pugi::xml_document document;
  document.load_string(fRow(4).c_str());
  ASSERT_TRUE(board.LoadFromDocument(document, "pk1lv1.xml"));
  board.StartGame(1, 1);
  for (const PLAYER_PROFILE::Bonus& bonus : profile.bonuses) {
    EXPECT_GT(bonus.recover, 0) << bonus.id;
    EXPECT_EQ(bonus.progress, bonus.recover) << bonus.id;
  }
}

TEST(BoardLifecycle, MovesTaskOfZero) {
  const char* moves0 = "<extratask1 type=\"moves\" val=\"0\"/><extratask2 type=\"moves\" val=\"4\"/>";
  {
    // No special tiles: the task allows every pair, not none.
    PlayBoard p;
    ASSERT_TRUE(p.load(fRow(10, 0, moves0)));
    p.board.StartGame(1, 1);
    EXPECT_EQ(p.board.GetPlannedMoves(), 0);
    EXPECT_EQ(p.board.GetTaskValue(0), 5);
    EXPECT_EQ(p.board.GetTaskValue(1), 4);
  }
  {
    // With special tiles: the pairs the deal needed until the last special was gone.
    PlayBoard p;
    ASSERT_TRUE(p.load(fRow(10, 1, moves0)));
    p.board.StartGame(1, 1);
    ASSERT_GT(p.board.GetPlannedMoves(), 0);
    EXPECT_EQ(p.board.GetTaskValue(0), p.board.GetPlannedMoves());
    // The planned moves end with the pair that takes the special tile.
    const auto& order = p.board.GetLastDealOrder();
    int last = 0;
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i]->GetIsSpecial()) last = static_cast<int>(i / 2) + 1;
    EXPECT_EQ(p.board.GetPlannedMoves(), last);
  }
}

TEST(BoardLifecycle, OddTileLeavesTheBoardAndItsPointers) {
  PlayBoard p;
  // An odd count cannot be read from a level file; a single removal before a shuffle makes one.
  ASSERT_TRUE(p.load(fRow(4)));
  p.board.StartGame(1, 1);
  MAHJONG_CHIP* gone = p.board.GetTiles()[0];
  gone->StartKillTile();  // one tile removed on its own (the one-tile bonus), still in flight
  p.board.SetSelectedTile(p.board.GetTiles()[1]);
  for (MAHJONG_CHIP* t : p.board.GetTiles()) p.board.SetHoveredTile(t);
  EXPECT_EQ(p.board.BuildPath(true), DEAL_STATUS::DEALT);
  // Three live tiles: one pair dealt, the third taken off and freed; the flying tile stays until it lands.
  EXPECT_EQ(p.board.GetTiles().size(), 3u);
  EXPECT_EQ(p.board.GetLastDealOrder().size(), 2u);
  for (MAHJONG_CHIP* t : p.board.GetTiles()) {
    EXPECT_TRUE(t == gone || std::count(p.board.GetLastDealOrder().begin(), p.board.GetLastDealOrder().end(), t));
  }
  const auto& tiles = p.board.GetTiles();
  for (MAHJONG_CHIP* kept : {p.board.GetSelectedTile(), p.board.GetHoveredTile()}) {
    if (kept) {
      EXPECT_NE(std::find(tiles.begin(), tiles.end(), kept), tiles.end());
    }
  }
}

}  // namespace
