// The start-level and end-level panels as a player sees them: the program itself on the plain build's
// data set, drawn through OpenGL, read back and kept as PNG files in <build>/tests/pictures/. Skipped
// where the data set was not built. A program of its own: a fresh process draws with fresh fonts.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/PLAYER_PROFILE.h"
#include "game/levelplay/levelplay_fixture.h"

using game_test::GameHarness;
using game_test::PICTURE;
using namespace levelplay_test;

namespace {

std::filesystem::path output(const std::string& name) {
  return std::filesystem::path(QEL_TEST_BINARY_DIR) / "tests" / "pictures" / name;
}

// Pixels in the rectangle as dark as the panels' text colour (the paper is light).
int dark(const PICTURE& picture, int left, int top, int width, int height) {
  return picture.darkerThan(250, left, top, width, height);
}

// The program loaded, its player past the tutorial.
class LEVEL_PANELS : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game.usesRealData()) GTEST_SKIP() << "no data set in this build";
    game.startGame();
    ASSERT_TRUE(game.runUntilLoaded(400));
    m = game.manager();
    ASSERT_NE(m->profile, nullptr);
    m->profile->tutorial_show = false;
  }

  GameHarness game{{.realData = true, .stepMs = 20, .openGl = true}};
  LevelPlayer player{game};
  MAHJONG_GAME_MANAGER* m = nullptr;
};

TEST_F(LEVEL_PANELS, TheStartAndEndPanelsOfTheFirstLevel) {
  ASSERT_TRUE(player.toLevelButtons());
  ASSERT_TRUE(player.openLevel(1));
  const PICTURE start = game.capture(output("start_level_panel.png"));
  ASSERT_EQ(start.width, 1024);
  const QEL::QS_VECTOR2 panel = m->start_panel_back->fGetPos();
  EXPECT_GT(dark(start, static_cast<int>(panel.x) - 120, static_cast<int>(panel.y) - 50, 240, 120), 300)
      << "the goal lines";
  ASSERT_TRUE(player.startPlay());
  // A pair taken: its points rise beside the flying tiles, over the board and under the HUD.
  ASSERT_TRUE(player.act());
  game.step(8);
  const PICTURE play = game.capture(output("level_in_play.png"));
  EXPECT_EQ(play.width, 1024);
  // The special tiles shown alone (a developer key), with the prompt to click anywhere.
  MAHJONG_CONSTS::GetInstance()->cheating = true;
  game.pressKey('S');
  ASSERT_TRUE(game.runUntil([&] { return m->board->GetRevealShown() && !m->board->GetRevealRunning(); }, 400));
  const PICTURE preview = game.capture(output("special_tiles_preview.png"));
  EXPECT_GT(dark(preview, 512 - 150, 718 - 15, 300, 30), 100) << "the prompt";
  game.click(900, 100);
  ASSERT_TRUE(game.runUntil([&] { return !m->board->GetRevealShown() && !m->board->GetRevealRunning(); }, 400));
  MAHJONG_CONSTS::GetInstance()->cheating = false;
  // Ten minutes gone on a four-minute limit: the widest result line, "10:0x / 04:00".
  m->board->SetElapsed(600);
  ASSERT_TRUE(player.playUntil([&] { return m->game_state == GAME_STATE_END_LEVEL; }, 80));
  ASSERT_TRUE(game.runUntil([&] { return !m->panel_slide.isActive(); }, 400));
  // A trophy won on the way is confirmed first: its box stands over the panel.
  if (m->trophy_box && m->trophy_box->fIsShowOK()) {
    game.pressKey(QEL::QVK_RETURN);
    ASSERT_TRUE(game.runUntil([&] { return !m->trophy_box->fIsShowOK(); }, 400));
  }
  // Played straight through, the moves task is met and the time task is not: two stars.
  ASSERT_TRUE(game.runUntil([&] { return m->stars_reached == 2; }, 400));
  game.step(40);
  ASSERT_EQ(m->stars_reached, 2);
  const PICTURE end = game.capture(output("end_level_panel.png"));
  EXPECT_GT(dark(end, 512 - 60, 384 + 20, 120, 110), 100) << "the best and current scores";
  EXPECT_GT(dark(end, 512 - 60, 384 - 160, 120, 110), 300) << "the result lines";
}

// Level 2 asks for coins: the money goal's line with its coin.
TEST_F(LEVEL_PANELS, TheStartPanelOfALevelWithAMoneyGoal) {
  m->profile->levels[0][0] = 3;
  ASSERT_TRUE(player.toLevelButtons());
  ASSERT_TRUE(player.openLevel(2));
  const PICTURE start = game.capture(output("start_level_panel_money.png"));
  // The money line comes first ("120" sorts before "8"); its coin, tinted in the text colour, keeps its
  // hole open: the paper shows in its middle, dark metal beside it.
  const QEL::QS_VECTOR2 panel = m->start_panel_back->fGetPos();
  const int x = static_cast<int>(panel.x - 3) - 165;
  const int y = static_cast<int>(panel.y - m->start_panel_back->fGetHeight() / 3) + 89 + 45;
  EXPECT_EQ(dark(start, x - 1, y - 1, 3, 3), 0) << "the coin's hole";
  EXPECT_EQ(dark(start, x + 7, y - 1, 3, 3), 9) << "the coin's face";
}

}  // namespace
