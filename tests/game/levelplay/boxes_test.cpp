// The boxes play opens and their answers: restart and leave through the pop-up menu, the level-failed
// box and the no-moves box with a charged shuffle. Answers go by what the box asked, not by its text.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/GAME_MENU.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/PLAYER_PROFILE.h"
#include "game/levelplay/levelplay_fixture.h"

using game_test::GameHarness;
using namespace levelplay_test;

namespace {

// Two pairs in a row whose free ends never match: 0 1 0 1.
std::vector<TILE> stuckRow() { return {{4, 6, 0, 0}, {6, 6, 0, 1}, {8, 6, 0, 0}, {10, 6, 0, 1}}; }

struct BOXES : ::testing::Test {
  void start(const std::string& level, const std::string& profile = onePlayer(),
             const std::vector<std::pair<std::string, std::string>>& texts = {}, bool shuffleUsable = true) {
    writeLevelGame(game, level, profile, texts);
    game.startGame();
    ASSERT_TRUE(game.runUntilLoaded());
    m = game.manager();
    ASSERT_TRUE(player.toLevelButtons());
    ASSERT_TRUE(player.openLevel(1));
    if (!shuffleUsable) {
      m->board->GetHud()->bonus.button->fSetNotActive();
      m->board->CalcAvailableBonuses();
    }
    ASSERT_TRUE(player.startPlay());
  }
  // Opens the pop-up menu with Escape and clicks one of its buttons.
  void menuButton(GAME_MENU_CALL_BACK slot) {
    game.pressKey(QVK_ESCAPE);
    ASSERT_TRUE(m->board->GetHud()->menu.fIsShowMenu());
    const QEL::QS_VECTOR2 at = m->board->GetHud()->menu.GetButton(slot)->fGetPos();
    game.click(static_cast<int>(30 + at.x), static_cast<int>(140 + at.y));
  }
  bool boxShown() const { return m->general_box->fIsShowYN() || m->general_box->fIsShowOK(); }
  bool waitBox() {
    return game.runUntil([&] { return boxShown() && !m->general_box->slide.isActive(); }, 300);
  }

  GameHarness game;
  LevelPlayer player{game};
  MAHJONG_GAME_MANAGER* m = nullptr;
};

TEST_F(BOXES, RestartThroughThePopUpMenuReloadsTheLevelBehindTheStartPanel) {
  start(levelFile(fourInARow()));
  // A tile selected before the restart is forgotten with the old tiles.
  player.clickAt(126, 211);
  menuButton(GAME_MENU_RESTART);
  ASSERT_TRUE(waitBox());
  EXPECT_EQ(m->general_box->text, L"Restart?");
  EXPECT_EQ(m->general_box->purpose, MSGBOX_PURPOSE_RESTART_LEVEL);
  const int score = m->board->GetHud()->ScoreGet();
  game.pressKey(QVK_RETURN);
  EXPECT_EQ(m->next_state, GAME_STATE_START_LEVEL);
  EXPECT_TRUE(m->board->GetIsHideRunning());
  // While the tiles leave the board stays in play; then the level is read again and the panel returns.
  EXPECT_EQ(m->game_state, GAME_STATE_LEVEL);
  ASSERT_TRUE(player.state(GAME_STATE_START_LEVEL));
  ASSERT_TRUE(player.panelSettled());
  EXPECT_EQ(m->start_panel_back->fGetPos().y, 384);
  EXPECT_EQ(m->board->GetTiles().size(), 4u);
  EXPECT_EQ(m->board->GetSelectedTile(), nullptr);
  EXPECT_EQ(score, 0);
  ASSERT_TRUE(player.startPlay());
  player.clickAt(126, 211);
  player.clickAt(270, 211);
  ASSERT_TRUE(player.state(GAME_STATE_END_LEVEL));
  EXPECT_EQ(m->current_score, 65);
}

TEST_F(BOXES, DecliningTheRestartResumesPlay) {
  start(levelFile(fourInARow()));
  menuButton(GAME_MENU_RESTART);
  ASSERT_TRUE(waitBox());
  game.pressKey(QVK_ESCAPE);
  game.step(30);
  EXPECT_FALSE(boxShown());
  EXPECT_EQ(m->game_state, GAME_STATE_LEVEL);
  EXPECT_NE(m->next_state, GAME_STATE_START_LEVEL);
  player.clickAt(126, 211);
  player.clickAt(270, 211);
  EXPECT_TRUE(player.state(GAME_STATE_END_LEVEL));
}

TEST_F(BOXES, LeavingThroughThePopUpMenuReturnsToTheLevelButtonsWithoutTheBoard) {
  start(levelFile(fourInARow()));
  menuButton(GAME_MENU_EXIT_TO_MENU);
  ASSERT_TRUE(waitBox());
  EXPECT_EQ(m->general_box->text, L"Leave?");
  game.pressKey(QVK_RETURN);
  EXPECT_EQ(m->game_state, GAME_STATE_START_LEVEL);
  EXPECT_EQ(m->next_state, GAME_STATE_LEVEL_BUTTONS);
  // The panel waits off the screen for one fade time before the way out.
  EXPECT_TRUE(m->panel_slide.isActive());
  EXPECT_EQ(m->panel_slide.from, m->panel_slide.to);
  ASSERT_TRUE(player.state(GAME_STATE_LEVEL_BUTTONS));
  EXPECT_EQ(m->board, nullptr);
  PLAYER_PROFILE saved(m->profile_path, L"");
  EXPECT_EQ(saved.levels[0][0], -1);
  EXPECT_EQ(saved.money, 0);
}

TEST_F(BOXES, NoFreePairOpensTheLevelFailedBoxWhoseOkRestarts) {
  start(levelFile(stuckRow()), onePlayer(), {}, false);
  ASSERT_TRUE(waitBox());
  EXPECT_TRUE(m->general_box->fIsShowOK());
  EXPECT_EQ(m->general_box->text, L"No moves left");
  EXPECT_EQ(m->general_box->GetPos().x, 512);
  game.pressKey(QVK_RETURN);
  EXPECT_EQ(m->next_state, GAME_STATE_START_LEVEL);
  // The no-move events stay quiet while the tiles leave.
  EXPECT_EQ(m->board->GetAvailableMoves(), 100);
  ASSERT_TRUE(player.state(GAME_STATE_START_LEVEL));
  EXPECT_FALSE(boxShown());
}

TEST_F(BOXES, TheLevelFailedOkRestartsEvenWhenItsTextEqualsTheLeaveQuestion) {
  start(levelFile(stuckRow()), onePlayer(), {{"level_fail", "Sorry"}, {"want2quit", "Sorry"}}, false);
  ASSERT_TRUE(waitBox());
  EXPECT_EQ(m->general_box->text, L"Sorry");
  game.pressKey(QVK_RETURN);
  EXPECT_EQ(m->next_state, GAME_STATE_START_LEVEL);
  ASSERT_TRUE(player.state(GAME_STATE_START_LEVEL));
  ASSERT_TRUE(player.panelSettled());
  EXPECT_NE(m->board, nullptr);
  EXPECT_EQ(m->next_state, GAME_STATE_START_LEVEL);
}

TEST_F(BOXES, NoFreePairWithAChargedShuffleOffersItAndOkShuffles) {
  start(levelFile(stuckRow()), onePlayer(true));
  ASSERT_TRUE(waitBox());
  EXPECT_EQ(m->general_box->text, L"Shuffle?");
  EXPECT_EQ(m->general_box->purpose, MSGBOX_PURPOSE_NO_MOVES_BUT_BONUS);
  game.clearSounds();
  game.pressKey(QVK_RETURN);
  EXPECT_EQ(std::count(game.sounds().begin(), game.sounds().end(), "use_bonus_shuffle.ogg"), 1);
  EXPECT_EQ(m->game_state, GAME_STATE_LEVEL);
  EXPECT_EQ(m->next_state, GAME_STATE_LEVEL);
  EXPECT_EQ(m->board->GetHud()->bonus.button->fGetState(), QEL::QETEC::BTNSTATE_INACTIVE);
  EXPECT_EQ(m->profile->fGetBonus(PLAYER_PROFILE::BONUS_SHUFFLE)->progress, 0);
  EXPECT_EQ(m->profile->totalbonusused, 1);
}

}  // namespace
