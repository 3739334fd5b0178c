// A mini level played to its end through clicks: scores, sounds, events, the end bonus, the drop's
// timing, the booked result and its extra tasks.
#include <pugixml.hpp>

#include "play_fixture.h"
#include "support/test_support.h"

namespace play_test {
namespace {

// Four tiles in a row, not touching: faces 0 1 1 0, the outer two special.
std::string fMiniLevel(const std::string& tasks = "") {
  return fLevel({{4, 6, 0, 0, true}, {6, 6, 0, 1}, {8, 6, 0, 1}, {10, 6, 0, 0, true}}, tasks);
}

struct Outcome {
  int stars = 0;
  float xp = 0;
  std::vector<std::string> sounds;
};

TEST(PlayThrough, MiniLevelToItsEnd) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fMiniLevel());
  game.start();
  PlayLevel level(game);
  MAHJONG_LAYOUT& board = *level.board;
  ASSERT_EQ(board.GetTiles().size(), 4u);
  // Draw order within the layer: farthest from the lower left first.
  EXPECT_EQ(board.GetTiles()[0]->GetPos().x, 270.0f);
  EXPECT_EQ(board.GetTiles()[3]->GetPos().x, 126.0f);
  EXPECT_EQ(fPlace(4, 6).x, 126.0f);
  EXPECT_EQ(fPlace(4, 6).y, 211.0f);
  MAHJONG_CHIP* t0 = level.tileAt(fPlace(4, 6));
  MAHJONG_CHIP* t1 = level.tileAt(fPlace(6, 6));
  MAHJONG_CHIP* t2 = level.tileAt(fPlace(8, 6));
  MAHJONG_CHIP* t3 = level.tileAt(fPlace(10, 6));
  ASSERT_TRUE(t0 && t1 && t2 && t3);
  EXPECT_EQ(board.GetAvailableMoves(), 1) << "the row touches: only its ends are free";
  game.clearSounds();

  game.click(126, 211);
  EXPECT_EQ(board.GetSelectedTile(), t0);
  game.click(270, 211);
  EXPECT_EQ(level.events, std::vector<int>{LAYOUT_EVENT_PAIR_REMOVED});
  EXPECT_EQ(board.GetHud()->ScoreGet(), 50) << "a pair of two special tiles";
  EXPECT_EQ(t3->GetPoints(), 50);
  EXPECT_EQ(t3->GetPointsText(), "50");
  EXPECT_EQ(t0->GetPoints(), 0);
  EXPECT_EQ(board.GetMovesMade(), 1);

  ASSERT_TRUE(game.runUntil([&] { return level.count(LAYOUT_EVENT_LEVEL_WON) == 1; }, 200));
  // The end bonus counts the tiles still listed: two waiting and the partner still in flight.
  EXPECT_EQ(board.GetHud()->ScoreGet(), 65);
  EXPECT_EQ(board.GetTiles().size(), 3u);
  EXPECT_FALSE(board.GetIsGameRunning());
  const int wonPass = level.eventPasses.back();

  // The drop: t2 at 0.1 s, t1 at 0.1 s + 0.2 s (the flying partner t0 keeps its index 2 out). The
  // sleep robots count from the next update; summing 10 ms steps may need one update more.
  std::vector<int> dyingPass(2, -1);
  MAHJONG_CHIP* watched[] = {t1, t2};
  game.add([&] {
    for (int k = 0; k < 2; ++k)
      if (dyingPass[k] < 0 && watched[k]->GetIsDying()) dyingPass[k] = game.passes();
  });
  ASSERT_TRUE(game.runUntil([&] { return dyingPass[0] >= 0 && dyingPass[1] >= 0; }, 100));
  EXPECT_NEAR((dyingPass[1] - wonPass) * 0.01, 0.105, 0.0051) << "t2";
  EXPECT_NEAR((dyingPass[0] - wonPass) * 0.01, 0.305, 0.0051) << "t1";
  EXPECT_EQ(t1->GetPoints(), 5) << "each dropped tile shows the end-level points";

  ASSERT_TRUE(game.runUntil([&] { return !level.running; }, 200));
  EXPECT_EQ(level.count(LAYOUT_EVENT_PAIR_REMOVED), 1);
  EXPECT_EQ(level.count(LAYOUT_EVENT_LEVEL_WON), 1);
  EXPECT_EQ(level.count(LAYOUT_EVENT_BOARD_EMPTY), 1);
  EXPECT_EQ(level.events.size(), 3u) << "no move check once the drop runs";
  EXPECT_EQ(game.sounds(), (std::vector<std::string>{"tile_select.ogg", "tile_collapse.ogg", "level_normal.ogg"}));

  PLAYER_PROFILE& profile = *level.profile;
  EXPECT_EQ(profile.money, 65);
  EXPECT_EQ(profile.totalscore, 65);
  EXPECT_EQ(profile.XP, 1.0f);
  EXPECT_EQ(profile.levels[0][0], 1);
  EXPECT_EQ(profile.totaltilesremoved, 1);
  pugi::xml_document saved;
  ASSERT_TRUE(saved.load_file((game.appData() / "player.xml").c_str())) << "the won level is saved";
  pugi::xml_node player = saved.child("player");
  ASSERT_TRUE(player) << qel_test::readFile(game.appData() / "player.xml");
  EXPECT_EQ(player.attribute("money").as_int(), 65);
}

// A touchpad's tap brings the move, the press and the release in one pump: a tile takes it like any
// click, and a second tap on its partner takes the pair.
TEST(PlayThrough, TilesTakeTapsThatComeWithTheMove) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fMiniLevel());
  game.start();
  PlayLevel level(game);
  MAHJONG_CHIP* first = level.tileAt(fPlace(4, 6));
  ASSERT_NE(first, nullptr);
  game.tap(126, 211);
  ASSERT_TRUE(game.runUntil([&] { return level.board->GetSelectedTile() == first; }, 10));
  game.tap(270, 211);
  ASSERT_TRUE(game.runUntil([&] { return level.count(LAYOUT_EVENT_PAIR_REMOVED) == 1; }, 10));
}

struct TaskCase {
  const char* name;
  std::string tasks;
  int waitBeforeClicks;  // updates of 10 ms before the first click
  int stars;
  const char* sound;
};

TEST(PlayThrough, ExtraTasksEarnStars) {
  const TaskCase cases[] = {
      {"money 60 of 65", "<extratask1 type=\"money\" val=\"60\"/>", 0, 2, "level_good.ogg"},
      {"money 66 of 65", "<extratask1 type=\"money\" val=\"66\"/>", 0, 1, "level_normal.ogg"},
      {"one pair allowed", "<extratask1 type=\"moves\" val=\"1\"/>", 0, 2, "level_good.ogg"},
      {"5 s, clicked at once", "<extratask1 type=\"time\" val=\"0.05\"/>", 0, 2, "level_good.ogg"},
      {"5 s, first click after 6 s", "<extratask1 type=\"time\" val=\"0.05\"/>", 600, 1, "level_normal.ogg"},
      {"money and pairs", "<extratask1 type=\"money\" val=\"65\"/><extratask2 type=\"moves\" val=\"1\"/>", 0, 3,
       "level_excellent.ogg"},
  };
  for (const TaskCase& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsScope settings;
    GameHarness game;
    fWritePlayData(game, fMiniLevel(c.tasks));
    game.start();
    PlayLevel level(game);
    game.step(c.waitBeforeClicks);
    game.click(126, 211);
    game.click(270, 211);
    ASSERT_TRUE(game.runUntil([&] { return level.count(LAYOUT_EVENT_LEVEL_WON) == 1; }, 200));
    EXPECT_EQ(level.profile->levels[0][0], c.stars);
    EXPECT_EQ(level.profile->XP, float(c.stars));
    EXPECT_EQ(game.sounds().back(), c.sound);
  }
}

TEST(PlayThrough, ATimeTaskCountsWholeSecondsUpToItsLimit) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fMiniLevel("<extratask1 type=\"time\" val=\"0.05\"/>"));
  game.start();
  PlayLevel level(game);
  level.react = false;
  ASSERT_EQ(level.board->GetTaskValue(0), 5);
  // The elapsed time is rounded to whole seconds first: up to 5.4 s the level ends on its 5 s limit.
  const struct {
    float seconds;
    int stars;
    const char* sound;
  } cases[] = {{4.6f, 2, "level_good.ogg"}, {5, 2, "level_good.ogg"}, {5.4f, 2, "level_good.ogg"},
               {5.5f, 1, "level_normal.ogg"}, {6, 1, "level_normal.ogg"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s");
    level.profile->levels[0][0] = -1;
    level.profile->XP = 0;
    level.board->SetElapsed(c.seconds);
    level.board->OnLevelCompleteEvent();
    EXPECT_EQ(level.board->GetTaskMet(0), c.stars == 2);
    EXPECT_EQ(level.profile->levels[0][0], c.stars);
    EXPECT_EQ(level.profile->XP, float(c.stars));
    EXPECT_EQ(game.sounds().back(), c.sound);
  }
}

TEST(PlayThrough, ReplayBooksOnlyMoreStars) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fMiniLevel("<extratask1 type=\"money\" val=\"60\"/><extratask2 type=\"moves\" val=\"1\"/>"));
  game.start();
  PlayLevel level(game);
  level.react = false;
  level.profile->levels[0][0] = 1;
  level.profile->XP = 1;
  game.click(126, 211);
  game.click(270, 211);
  ASSERT_TRUE(game.runUntil([&] { return level.count(LAYOUT_EVENT_LEVEL_WON) == 1; }, 200));
  EXPECT_EQ(level.profile->levels[0][0], 3);
  EXPECT_EQ(level.profile->XP, 3.0f) << "1 star before, 3 now: 2 more";

  // The same level won again with 3 stars adds nothing.
  level.board->OnLevelCompleteEvent();
  EXPECT_EQ(level.profile->XP, 3.0f);
}

// Balance files with every value at the ends of the int range: the values are kept to their ranges when
// read, so a won level books sane money (a million per special pair and per tile of the end bonus), and
// the totals stay within their ints whatever they held before.
TEST(PlayThrough, BalanceValuesOutOfRangeBookSaneMoney) {
  struct Case {
    const char* file;
    int startMoney, startTotal;
    int score, money, total;
  } cases[] = {
      {"balance_wraps.xml", 0, 0, 4000000, 4000000, 4000000},  // 1e6 for the pair, 3 x 1e6 end bonus
      {"balance_wraps.xml", 2147000000, 2147483647, 4000000, 2147483647, 2147483647},
      {"balance_negative.xml", 0, -5, 0, 0, -5},  // no score below 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " from " + std::to_string(c.startMoney));
    SettingsScope settings;
    GameHarness game;
    fWritePlayData(game, fMiniLevel());
    game.write("balance.xml", qel_test::readFile(std::string(QEL_TEST_SOURCE_DIR) + "/tests/game/play/fixtures/" + c.file));
    game.start();
    PlayLevel level(game);
    level.profile->money = c.startMoney;
    level.profile->totalscore = c.startTotal;
    game.click(126, 211);
    game.click(270, 211);
    ASSERT_TRUE(game.runUntil([&] { return level.count(LAYOUT_EVENT_LEVEL_WON) == 1; }, 200));
    EXPECT_EQ(level.board->GetHud()->ScoreGet(), c.score);
    EXPECT_EQ(level.profile->money, c.money);
    EXPECT_EQ(level.profile->totalscore, c.total);
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file((game.appData() / "player.xml").c_str()));
    EXPECT_EQ(saved.child("player").attribute("money").as_llong(), c.money);
    EXPECT_EQ(saved.child("player").attribute("totalscore").as_llong(), c.total);
  }
}

}  // namespace
}  // namespace play_test
