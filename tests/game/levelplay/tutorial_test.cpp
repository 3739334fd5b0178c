// The tutorial on a first level shaped like the shipped one: three rows of eight tiles and two tiles
// across them, every face fixed so that one pair at a time is free in the order the ten messages need.
#include <gtest/gtest.h>

#include <vector>

#include "game/BASE_MESSAGE_BOX.h"
#include "game/GAME_MENU.h"
#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/PLAYER_PROFILE.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "game/levelplay/levelplay_fixture.h"

using game_test::GameHarness;
using namespace levelplay_test;

namespace {

// The shipped first level's tiles; with `lastSpecial` false its last pair is plain, so the special
// pair of message 9 wins the level.
std::vector<TILE> tutorialLevel(bool lastSpecial = true) {
  std::vector<TILE> tiles = {{14, 5, 0, 27, true, false},
          {16, 5, 0, 7, false, false},
          {18, 5, 0, 17, false, false},
          {20, 5, 0, 29, true, false},
          {22, 5, 0, 29, true, false},
          {24, 5, 0, 17, false, false},
          {26, 5, 0, 14, false, false},
          {28, 5, 0, 35, false, false},
          {14, 7, 0, 4, false, false},
          {16, 7, 0, 34, false, false},
          {18, 7, 0, 14, false, false},
          {20, 7, 0, 28, false, true},
          {22, 7, 0, 24, false, false},
          {24, 7, 0, 27, true, false},
          {26, 7, 0, 7, false, false},
          {28, 7, 0, 20, false, false},
          {14, 9, 0, 0, false, false},
          {16, 9, 0, 10, false, false},
          {18, 9, 0, 20, false, false},
          {20, 9, 0, 38, false, false},
          {22, 9, 0, 4, false, false},
          {24, 9, 0, 24, false, false},
          {26, 9, 0, 28, false, true},
          {28, 9, 0, 39, false, false},
          {19, 6, 1, 0, false, false},
          {23, 8, 1, 10, false, false}};
  if (!lastSpecial)
    for (TILE& t : tiles)
      if (t.type == 29) t.special = false;
  return tiles;
}

struct TUTORIAL : ::testing::Test {
  void start(bool lastSpecial = true) {
    writeLevelGame(game, levelFile(tutorialLevel(lastSpecial)), onePlayer(false, true));
    game.startGame();
    ASSERT_TRUE(game.runUntilLoaded());
    m = game.manager();
    game.add([this] {
      if (m->tutorial_step != steps.back()) steps.push_back(m->tutorial_step);
    });
    ASSERT_TRUE(player.toLevelButtons());
    ASSERT_TRUE(player.openLevel(1));
  }
  void skipAndConfirm() {
    game.click(131, 659);
    ASSERT_TRUE(game.runUntil([this] { return m->general_box->fIsShowYN() && !m->general_box->slide.isActive(); }, 300));
    EXPECT_EQ(m->general_box->text, L"Skip the tutorial?");
    game.pressKey(QVK_RETURN);
  }

  GameHarness game;
  LevelPlayer player{game};
  MAHJONG_GAME_MANAGER* m = nullptr;
  std::vector<int32_t> steps{0};
};

TEST_F(TUTORIAL, TenMessagesInOrderThenTheLevelIsWonAndTheFlagSaved) {
  start();
  EXPECT_EQ(m->tutorial_step, 1);
  EXPECT_EQ(m->tutorial_mask_pos.y, 669);
  // The first message points at the start panel.
  ASSERT_EQ(m->arrow_points.size(), 1u);
  EXPECT_EQ(m->arrow_points[0].x, 512 - 180);
  EXPECT_EQ(m->arrow_points[0].y, 384);
  ASSERT_TRUE(player.startPlay());
  bool allBlockedAtThree = false, allBlockedAtSeven = false;
  game.add([&] {
    if (!m->board || !m->tutorial_active || m->tutorial_slide.active || m->tutorial_mask_pos.y > 768) return;
    bool any = false;
    for (const MAHJONG_CHIP* t : m->board->GetTiles()) any = any || t->GetFreeFlag();
    if (m->tutorial_step == 3) allBlockedAtThree = !any;
    if (m->tutorial_step == 7) allBlockedAtSeven = !any;
  });
  ASSERT_TRUE(player.playUntil([&] { return m->game_state == GAME_STATE_END_LEVEL; }, 80));
  EXPECT_EQ(steps, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_TRUE(allBlockedAtThree);
  EXPECT_TRUE(allBlockedAtSeven);
  EXPECT_FALSE(m->tutorial_active);
  PLAYER_PROFILE saved(m->profile_path, L"");
  EXPECT_FALSE(saved.tutorial_show);
}

TEST_F(TUTORIAL, SkippingAsksThenSavesTheFlagAndFreesTheTiles) {
  start();
  ASSERT_TRUE(player.startPlay());
  ASSERT_TRUE(game.runUntil([&] { return m->tutorial_step == 2 && !m->tutorial_slide.active; }, 300));
  // Only the framed pair is free.
  int free = 0;
  for (const MAHJONG_CHIP* t : m->board->GetTiles()) free += t->GetFreeFlag();
  EXPECT_EQ(free, 2);
  EXPECT_EQ(m->tutorial_skip_button->fGetPos().x, 131);
  EXPECT_EQ(m->tutorial_skip_button->fGetPos().y, 659);
  // Declining leaves everything as it was.
  game.click(131, 659);
  ASSERT_TRUE(game.runUntil([&] { return m->general_box->fIsShowYN() && !m->general_box->slide.isActive(); }, 300));
  game.pressKey(QVK_ESCAPE);
  game.step(20);
  EXPECT_TRUE(m->tutorial_active);
  EXPECT_EQ(m->tutorial_step, 2);
  skipAndConfirm();
  EXPECT_FALSE(m->tutorial_active);
  free = 0;
  for (const MAHJONG_CHIP* t : m->board->GetTiles()) free += t->GetFreeFlag();
  EXPECT_GT(free, 2);
  PLAYER_PROFILE saved(m->profile_path, L"");
  EXPECT_FALSE(saved.tutorial_show);
  // Play goes on without messages to the end of the level.
  ASSERT_TRUE(player.playUntil([&] { return m->game_state == GAME_STATE_END_LEVEL; }, 80));
  EXPECT_EQ(steps.back(), 2);
}

TEST_F(TUTORIAL, ALevelWonAtTheNinthMessageEndsTheTutorialAndASkipClickLaterTouchesNoBoard) {
  start(false);
  ASSERT_TRUE(player.startPlay());
  ASSERT_TRUE(player.playUntil([&] { return m->game_state == GAME_STATE_END_LEVEL; }, 80));
  // Message 9's special pair won the level; message 10 came up while that pair flew, and the win
  // ended the tutorial before the end panel.
  EXPECT_EQ(steps.back(), 10);
  EXPECT_FALSE(m->tutorial_active);
  ASSERT_TRUE(game.runUntil([&] { return !m->panel_slide.isActive(); }, 300));
  // The level's pairs took the multiplier to 5, which earns the first multiplier trophy: its box
  // comes first.
  ASSERT_TRUE(game.runUntil([&] { return m->trophy_box && m->trophy_box->fIsShowOK() && !m->trophy_box->slide.isActive(); }, 300));
  // The box is modal: the end panel's OK button under it takes no click.
  const int32_t next = m->next_state;
  game.click(static_cast<int>(m->end_ok_button->fGetPos().x), static_cast<int>(m->end_ok_button->fGetPos().y));
  game.step(5);
  EXPECT_EQ(m->next_state, next);
  EXPECT_FALSE(m->panel_slide.isActive());
  ASSERT_TRUE(game.runUntil([&] { return m->trophy_box->fIsShowOK() && !m->trophy_box->slide.isActive(); }, 300));
  game.pressKey(QVK_RETURN);
  ASSERT_TRUE(game.runUntil([&] { return !m->trophy_box->fIsShowOK(); }, 300));
  EXPECT_EQ(m->profile->trophies, std::vector<int>{21});
  game.pressKey(QVK_RETURN);
  ASSERT_TRUE(player.state(GAME_STATE_LEVEL_BUTTONS));
  ASSERT_EQ(m->board, nullptr);
  // Where the skip button stood, then Enter: nothing of the tutorial answers.
  game.click(131, 659);
  game.pressKey(QVK_RETURN);
  game.step(30);
  EXPECT_FALSE(m->tutorial_active);
  EXPECT_EQ(m->game_state, GAME_STATE_LEVEL_BUTTONS);
  // Its flag stays: the next opening of the level starts it again from the first message.
  EXPECT_TRUE(m->profile->tutorial_show);
}

// The band under a message is drawn at the message's place, which is the middle of the screen: it
// spans the screen centred there, whatever the size of its picture (a 64 x 32 one here).
TEST_F(TUTORIAL, TheMessageBandSpansTheScreenCentredOnItsText) {
  game.write("data/btns/black_mask.png", GameHarness::png(64, 32));
  start();
  ASSERT_EQ(m->tutorial_mask_pos.x, 512);
  const QEL::QC_SPRITE& band = *m->tutorial_mask;
  EXPECT_EQ(band.fGetWidth(), 1024);
  EXPECT_EQ(band.transform->hot.x, band.fGetWidth() / 2);
  EXPECT_EQ(band.transform->hot.y, band.fGetHeight() / 2);
}

TEST_F(TUTORIAL, ARestartOfTheFirstLevelArmsTheTutorialAgain) {
  start();
  ASSERT_TRUE(player.startPlay());
  ASSERT_TRUE(game.runUntil([&] { return m->tutorial_step == 2; }, 300));
  m->fEventRestartLevel();
  ASSERT_TRUE(game.runUntil([&] { return m->general_box->fIsShowYN() && !m->general_box->slide.isActive(); }, 300));
  game.pressKey(QVK_RETURN);
  EXPECT_TRUE(m->tutorial_active);
  EXPECT_EQ(m->tutorial_step, 0);
  ASSERT_TRUE(player.state(GAME_STATE_START_LEVEL));
  ASSERT_TRUE(player.panelSettled());
  EXPECT_EQ(m->tutorial_step, 1);
}

}  // namespace
