// The manager's core: the overlays that take the update before the screen, the trophy box's answer,
// and the in-game menu's callbacks.
#include <gtest/gtest.h>

#include "framework/PRIMITIVES/QSPRITE.h"
#include "game/MAHJONG_ENTRY.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/PLAYER_PROFILE.h"
#include "game/TROPHY.h"
#include "game/program/program_fixture.h"
#include "platform/QVKEYS.h"

using game_test::GameHarness;

namespace {

// Each test starts on a fully loaded game. The two text rows give the restart and quit questions
// known texts, so the menu test can compare them.
struct CORE : ::testing::Test {
  void SetUp() override {
    program_test::writeGame(game, {.texts = {{"restartlevel", "Again?"}, {"want2quit", "Leave?"}}});
    game.startGame();
    // The assert ends SetUp early when loading never finishes, so no test reads a null manager.
    ASSERT_TRUE(game.runUntilLoaded());
    manager = game.manager();
  }
  GameHarness game;
  MAHJONG_GAME_MANAGER* manager = nullptr;
};

// The general box's y is the sign that the screen was updated, and the fade's elapsed time is the
// sign that the fade went on. The two must part only while a panel is open.
TEST_F(CORE, AnOpenPanelTakesTheWholeUpdateButTheScreenFadeGoesOn) {
  // The start-level panel's state updates the general box beneath it.
  manager->game_state = GAME_STATE_START_LEVEL;
  manager->general_box->ShowOK(L"note", 512, 384);
  // The fade runs over 10 seconds, so the three steps of each round stay inside it and its elapsed
  // time can only grow.
  manager->screen_fade.Start(manager->screen_mask, 10, true);
  // Member pointers set help_open and then options_open, each on its own, and clear it again
  // before the next round, so at most one panel is open at a time.
  for (bool MAHJONG_GAME_MANAGER::*panel : {&MAHJONG_GAME_MANAGER::help_open, &MAHJONG_GAME_MANAGER::options_open}) {
    manager->*panel = true;
    const float y = manager->general_box->GetPos().y;
    const float faded = manager->screen_fade.elapsed;
    game.step(3);
    EXPECT_EQ(manager->general_box->GetPos().y, y) << "the screen stands still";
    EXPECT_GT(manager->screen_fade.elapsed, faded);
    manager->*panel = false;
  }
  // With both flags cleared, the same three steps now move the box, which shows that the stillness
  // came from the open panel.
  const float y = manager->general_box->GetPos().y;
  game.step(3);
  EXPECT_GT(manager->general_box->GetPos().y, y);
}

TEST_F(CORE, ConfirmingTheTrophyBoxRecordsTheTrophyAndSaves) {
  // The test makes the box and a card with id 7 itself, so the answer can be traced to one known
  // trophy.
  manager->trophy_box = new BASE_MESSAGE_BOX();
  manager->trophy_card = new TROPHY(7, nullptr);
  manager->trophy_box->ShowOK(L"trophy", 512, 384);
  // The test waits at most 200 steps for Update to return 0 before it sends the key.
  ASSERT_TRUE(game.runUntil([&] { return manager->trophy_box->Update() == 0; }, 200));
  game.pressKey(QEL::QVK_RETURN);
  ASSERT_EQ(manager->profile->trophies.size(), 1u);
  EXPECT_EQ(manager->profile->trophies[0], 7);
  // The id appears in player.xml right after the key, while the box is still closing.
  EXPECT_NE(game.readPlayerXml().find("id7="), std::string::npos) << "saved at once";
  // After the box has closed, the count is still 1: closing does not add the trophy a second time.
  EXPECT_TRUE(game.runUntil([&] { return !manager->trophy_box->fIsShowOK(); }, 200));
  EXPECT_EQ(manager->profile->trophies.size(), 1u);
}

TEST_F(CORE, TheInGameMenuAsksItsQuestionsWithTheirPurpose) {
  manager->fEventRestartLevel();
  EXPECT_TRUE(manager->general_box->fIsShowYN());
  EXPECT_EQ(manager->general_box->text, L"Again?");
  EXPECT_EQ(manager->general_box->purpose, MSGBOX_PURPOSE_RESTART_LEVEL);
  // The same general box is used again, and its text and purpose are replaced.
  manager->fEventExitToMainMenu();
  EXPECT_EQ(manager->general_box->text, L"Leave?");
  EXPECT_EQ(manager->general_box->purpose, MSGBOX_PURPOSE_LEAVE_LEVEL);
}

TEST_F(CORE, TheInGameMenuOpensOptionsAndHelpOverTheirBackdrops) {
  manager->fEventShowOptions();
  EXPECT_TRUE(manager->options_open);
  EXPECT_EQ(manager->screen_fade.sprite, manager->panel_backdrop);
  EXPECT_TRUE(manager->screen_fade.fade_in);
  EXPECT_FLOAT_EQ(manager->panel_slide.to, 384.0f);
  EXPECT_FLOAT_EQ(manager->panel_slide.duration, 0.5f);
  // The flag is cleared so the help check does not run with options still open.
  manager->options_open = false;
  manager->fEventShowHelp();
  EXPECT_TRUE(manager->help_open);
  EXPECT_EQ(manager->screen_fade.sprite, manager->screen_mask);
  EXPECT_TRUE(manager->screen_fade.fade_in);
  EXPECT_FLOAT_EQ(manager->panel_slide.to, 384.0f);
}

TEST_F(CORE, RoomPicturesAndEveryStateRunsWithoutItsScreen) {
  // Index 4 gives the fourth room picture, and an index out of range such as -3 falls back to the
  // first.
  EXPECT_STREQ(MAHJONG_GAME_MANAGER::RoomPicture(4), "Phoenix_room.jpg");
  EXPECT_STREQ(MAHJONG_GAME_MANAGER::RoomPicture(-3), "Lotus_room.jpg");
  // Every state draws without a screen of its own and without a board.
  for (int32_t state = 0; state <= 12; ++state) {
    manager->game_state = state;
    game.step();
  }
}

}  // namespace
