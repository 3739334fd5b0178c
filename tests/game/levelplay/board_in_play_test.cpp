// The board as the level play runs it: the special-tile preview's prompt, the fonts of the board and the
// HUD, a tile set chosen during play, and the state in which the board runs undrawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/PLAYER_PROFILE.h"
#include "game/levelplay/levelplay_fixture.h"

using game_test::GameHarness;
using namespace levelplay_test;

namespace {

// Two tile sets, so that the options panel can change the player's set "2" to "1".
constexpr const char* kTwoSets =
    R"(<tiles layer_offsetX="4" layer_offsetY="4" shadow_offsetX="2" shadow_offsetY="2" sizeX="48" sizeY="64">)"
    R"(<set name="1" pic="sheet.png" options_btn="sheet_btn.png"/><set name="2" pic="sheet.png" options_btn="sheet_btn.png"/>)"
    R"(</tiles><layout rows="12" columns="20"/>)";

struct IN_PLAY : ::testing::Test {
  void SetUp() override {
    writeLevelGame(game, levelFile(fourInARow()));
    game.write("tiles.xml", kTwoSets);
    game.startGame();
    ASSERT_TRUE(game.runUntilLoaded());
    m = game.manager();
    cheating = MAHJONG_CONSTS::GetInstance()->cheating;  // the configuration is read once loading has begun
    ASSERT_TRUE(player.toLevelButtons());
    ASSERT_TRUE(player.openLevel(1));
    ASSERT_TRUE(player.startPlay());
    ASSERT_TRUE(game.runUntil([&] { return player.settled(); }, 300));
  }
  void TearDown() override { MAHJONG_CONSTS::GetInstance()->cheating = cheating; }

  bool cheating = false;
  GameHarness game;
  LevelPlayer player{game};
  MAHJONG_GAME_MANAGER* m = nullptr;
};

TEST_F(IN_PLAY, ThePreviewOfTheSpecialTilesAsksForAClickAndTheBoardWritesInTheStrokeFont) {
  ASSERT_NE(m->stroke_font, m->regular_font);
  game.step();
  ASSERT_FALSE(game.texts().empty()) << "the HUD's money and moves";
  for (const game_test::DRAWN_TEXT& text : game.texts()) EXPECT_EQ(text.font, m->stroke_font) << text.text;

  MAHJONG_CONSTS::GetInstance()->cheating = true;  // the preview's developer key
  game.pressKey('S');
  ASSERT_TRUE(game.runUntil([&] { return m->board->GetRevealShown() && !m->board->GetRevealRunning(); }, 200));
  game.step();
  const game_test::DRAWN_TEXT* prompt = game.findText("Click anywhere");
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->x, 512.0f);
  EXPECT_EQ(prompt->y, 718.0f);
  EXPECT_EQ(prompt->font, m->stroke_font);
}

TEST_F(IN_PLAY, ATileSetChosenDuringPlayComesInOnceTheTilesHaveLeft) {
  MAHJONG_CHIP* tile = m->board->GetTiles().front();
  const float place = tile->GetBoardPlace().y;
  m->fEventShowOptions();
  ASSERT_TRUE(game.runUntil([&] { return !m->panel_slide.isActive(); }, 300));
  m->fOptions_SetCurrentTileset(0);
  game.pressKey(QVK_RETURN);
  EXPECT_EQ(m->profile->tileset, "1");
  EXPECT_TRUE(m->board->GetIsHideRunning()) << "the tiles leave first";

  std::vector<float> ys = {tile->GetPos().y};
  ASSERT_TRUE(game.runUntil([&] {
    ys.push_back(tile->GetPos().y);
    return !m->tileset_swap_pending && !m->board->GetIsShowRunning() && !m->board->GetIsHideRunning();
  }, 600));
  // Down by one screen height, then in the new set from one screen above, down into place.
  const auto turn = std::adjacent_find(ys.begin(), ys.end(), [](float a, float b) { return b < a; });
  ASSERT_NE(turn, ys.end());
  EXPECT_TRUE(std::is_sorted(ys.begin(), turn + 1)) << "the first move is down";
  EXPECT_EQ(*turn, place + 768);
  EXPECT_EQ(*(turn + 1), place + 768 - 2 * 768);
  EXPECT_TRUE(std::is_sorted(turn + 1, ys.end()));
  EXPECT_EQ(ys.back(), place);
}

TEST_F(IN_PLAY, TheBoardOnlyStateRunsTheBoardAndDrawsNothing) {
  m->game_state = GAME_STATE_BOARD_ONLY;
  const float before = m->board->GetElapsed();
  game.step(10);
  EXPECT_NEAR(m->board->GetElapsed() - before, 0.1f, 1e-4f) << "the board's clock runs";
  EXPECT_TRUE(game.texts().empty());
}

}  // namespace
