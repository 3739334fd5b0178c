// The program's start on the harness: the nine loading updates and what each stage leaves, the wait for
// the splashes, and the title state at the end.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "framework/PRIMITIVES/QSPRITE.h"
#include "game/LOADING_SCREEN.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_ENTRY.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/PLAYER_PROFILE.h"
#include "game/program/program_fixture.h"

using game_test::GameHarness;

namespace {

TEST(Loading, NineUpdatesRunTheStagesWhileTheLoadingScreenShowsThem) {
  GameHarness game;
  program_test::writeGame(game);
  game.startGame();
  MAHJONG_GAME_MANAGER* manager = game.manager();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(_load_screen, nullptr);

  const int expected[] = {10, 20, 30, 50, 60, 70, 80, 90, 100};
  for (int update = 0; update < 9; ++update) {
    game.step();
    EXPECT_EQ(_prcnt, expected[update]) << "after update " << update + 1;
    // The frame of the same pass shows the stage reached; the ninth already shows the title.
    const bool shown = game.findText(std::to_string(expected[update]) + "%") != nullptr;
    EXPECT_EQ(shown, update < 8) << "frame " << update + 1;
    if (update == 0) {
      EXPECT_EQ(manager->profile, nullptr) << "stage 0 loads nothing";
      EXPECT_EQ(manager->regular_font, nullptr);
    }
    if (update == 1) {
      EXPECT_NE(manager->profile, nullptr);
      EXPECT_NE(manager->regular_font, nullptr);
      EXPECT_NE(manager->screen_mask, nullptr);
      EXPECT_NE(manager->cursor_sprite, nullptr);
      EXPECT_NE(manager->menu_background, nullptr);
      EXPECT_EQ(manager->bar_pattern->drawSet.addressMode, 3);
      EXPECT_FLOAT_EQ(_fade_in_out_time, 0.5f);
      EXPECT_FLOAT_EQ(_show_level_time, 0.6f);
      EXPECT_FLOAT_EQ(_hide_level_time, 0.7f);
      EXPECT_EQ(manager->general_box, nullptr);
    }
    if (update == 3) {
      // Stage 30 runs on into stage 40.
      EXPECT_NE(manager->general_box, nullptr);
      EXPECT_NE(manager->right_arrow_picture, nullptr);
      EXPECT_NE(manager->left_arrow_picture, nullptr);
      EXPECT_EQ(manager->shelf_offset_middle, 310);
      EXPECT_EQ(manager->shelf_offset_top, 510);
    }
    if (update < 8) {
      EXPECT_FALSE(_is_loaded);
      EXPECT_EQ(manager->game_state, GAME_STATE_TITLE) << "the constructor's next state only";
    }
  }
  // Without splashes loading ends in the ninth update, on the title.
  EXPECT_TRUE(_is_loaded);
  EXPECT_EQ(_load_screen, nullptr);
  EXPECT_EQ(manager->game_state, GAME_STATE_TITLE);
  EXPECT_EQ(manager->screen_mask->fGetColor(0) >> 24, 0u) << "the mask is clear on the title";
  EXPECT_FALSE(manager->counting);
  EXPECT_EQ(manager->shown_money, 0);
  // The effect parameters, read at the last stage.
  EXPECT_FLOAT_EQ(manager->count_delay, 0.25f);
  EXPECT_FLOAT_EQ(manager->count_step_delay, 0.125f);
  EXPECT_EQ(manager->count_step, -2) << "-2.9 cut toward zero";
  EXPECT_FLOAT_EQ(manager->browse_slide_time, 0.625f);
  EXPECT_FLOAT_EQ(manager->levels_browse_time, 0.375f);
  EXPECT_FLOAT_EQ(manager->flash_lock_scale, 1.25f);
  EXPECT_FLOAT_EQ(manager->flash_btn_fade, 0.45f);
  EXPECT_FLOAT_EQ(manager->flashrank_scale, 2.0f);
  EXPECT_FLOAT_EQ(manager->blob_delay, 0.2f);

  // A stage beyond the table changes nothing.
  int stage = 100;
  manager->Initialize(stage);
  EXPECT_EQ(stage, 100);
  stage = 45;
  manager->Initialize(stage);
  EXPECT_EQ(stage, 45);
}

// The program started on 10 ms steps with one splash of 0.5 s.
void startWithSplash(GameHarness& game) {
  program_test::GAME_FILES files;
  files.splash = true;
  files.splashTime = "0.5";
  program_test::writeGame(game, files);
  game.startGame();
}

// The splash time is the data's, but once a splash has been on the screen the title comes as soon as
// loading has finished.
TEST(Loading, ASplashShownHoldsTheTitleNoLongerThanLoadingNeeds) {
  GameHarness game({.stepMs = 10});
  startWithSplash(game);
  game.step(8);
  EXPECT_FALSE(_is_loaded);
  ASSERT_NE(_load_screen, nullptr);
  EXPECT_EQ(_load_screen->splash_index, 0) << "0.08 s into a 0.5 s splash";
  game.step();
  EXPECT_EQ(_prcnt, 100);
  EXPECT_TRUE(_is_loaded) << "loading ends in the ninth update, as without a splash";
  EXPECT_EQ(_load_screen, nullptr);
  EXPECT_EQ(game.manager()->game_state, GAME_STATE_TITLE);
}

TEST(Loading, WaitsForTheFirstSplashToBeDrawn) {
  GameHarness game({.stepMs = 10});
  startWithSplash(game);
  // Updates alone, no frame: the splash was never on the screen, so its time holds the title.
  for (int n = 0; n < 20; ++n) Update(0);
  EXPECT_EQ(_prcnt, 100);
  EXPECT_FALSE(_is_loaded);
  game.step();
  EXPECT_FALSE(_is_loaded) << "drawn in this step's frame, after its update";
  game.step();
  EXPECT_TRUE(_is_loaded);
}

TEST(Loading, FirstStartMakesThePlayerFileFromTheTemplate) {
  GameHarness game;
  program_test::writeGame(game);
  ASSERT_EQ(game.readPlayerXml(), "");
  game.startGame();
  game.step(2);
  pugi::xml_document expected;
  ASSERT_TRUE(expected.load_string(profile_test::kTwoPlayers));
  EXPECT_EQ(game.readPlayerXml(), PLAYER_PROFILE::fDocumentText(expected));
  // The profile is the template's last player.
  ASSERT_NE(game.manager()->profile, nullptr);
  EXPECT_EQ(game.manager()->profile->name, L"Cid");
  EXPECT_EQ(game.manager()->pack, 1);
}

}  // namespace
