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
  int count = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) {
      const uint32_t c = picture.at(x, y);
      count += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 250;
    }
  return count;
}

TEST(LEVEL_PANELS, TheStartAndEndPanelsOfTheFirstLevel) {
  GameHarness game{{.realData = true, .stepMs = 20, .openGl = true}};
  if (!game.usesRealData()) GTEST_SKIP() << "no data set in this build";
  game.startGame();
  ASSERT_TRUE(game.runUntilLoaded(400));
  MAHJONG_GAME_MANAGER* m = game.manager();
  ASSERT_NE(m->profile, nullptr);
  m->profile->tutorial_show = false;
  LevelPlayer player(game);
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
  ASSERT_TRUE(player.playUntil([&] { return m->game_state == GAME_STATE_END_LEVEL; }, 80));
  ASSERT_TRUE(game.runUntil([&] { return !m->panel_slide.isActive(); }, 400));
  // Both tasks of the first level are met when it is played straight through: three stars.
  ASSERT_TRUE(game.runUntil([&] { return m->stars_reached == 3; }, 400));
  game.step(20);
  const PICTURE end = game.capture(output("end_level_panel.png"));
  EXPECT_GT(dark(end, 512 - 60, 384 + 20, 120, 110), 100) << "the best and current scores";
  EXPECT_GT(dark(end, 512 - 60, 384 - 160, 120, 110), 300) << "the result lines";
}

}  // namespace
