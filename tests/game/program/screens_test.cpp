// Screen changes: the exit actions of the screen left, the entry actions of the next one, the room
// picture of the pack, the level buttons' states and page, and the count of money and experience.
#include <gtest/gtest.h>

#include <vector>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/MAHJONG_ENTRY.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/PLAYER_PROFILE.h"
#include "game/program/program_fixture.h"
#include "platform/QRENDER.h"

using game_test::GameHarness;

namespace {

// The room pictures are listed in pack order, with pack n at index n - 1. SetUp writes each one
// under this name.
const char* const ROOMS[] = {"Lotus_room.jpg",   "Crane_room2.jpg",     "Bamboo_room3.jpg",
                             "Phoenix_room.jpg", "CherryTree_room.jpg", "Dragon_room6.jpg"};

// A loaded game whose rooms are told apart by their widths (room of pack n: 10 + n pixels).
struct SCREENS : ::testing::Test {
  void SetUp() override {
    program_test::writeGame(game);
    // Each room's width is 10 + pack, so the texture width tells which picture was loaded. Pack 4
    // gives Phoenix_room.jpg at 14 pixels.
    for (int pack = 1; pack <= 6; ++pack) game.write(ROOMS[pack - 1], GameHarness::png(10 + pack, 4));
    game.startGame();
    ASSERT_TRUE(game.runUntilLoaded());
    manager = game.manager();
    // The level buttons come with the packs screen; the changes only switch them.
    for (auto*& button : manager->level_buttons)
      if (!button) {
        button = new QEL::QC_AUTOBUTTON5("level.png", nullptr, QEL::UI_RECTANGLE, 10, 10);
        made.push_back(&button);
      }
  }
  void TearDown() override {
    for (auto** button : made) {
      // The slot is set to null after the delete, so the manager never keeps a pointer to a freed
      // button.
      delete *button;
      *button = nullptr;
    }
  }
  std::vector<QEL::QC_AUTOBUTTON5**> made;  // only what the loading did not make
  // The states are set directly and the switch is called once, so the exit actions of `from` and
  // the entry actions of `to` run with no update or frame between them.
  void change(int32_t from, int32_t to) {
    manager->game_state = from;
    manager->next_state = to;
    manager->SwitchTonewGameState();
  }
  // Levels count from 1, so level 1 is level_buttons[0].
  bool active(int level) const {
    return manager->level_buttons[level - 1]->fGetState() != QEL::QETEC::BTNSTATE_INACTIVE;
  }
  GameHarness game;
  MAHJONG_GAME_MANAGER* manager = nullptr;
};

TEST_F(SCREENS, TheLevelButtonsShowThePacksRoom) {
  // Packs 0 and 7 are outside 1 to 6 and get the 11-pixel picture, the room of pack 1.
  const std::pair<int, int> cases[] = {{1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 15}, {6, 16}, {0, 11}, {7, 11}};
  for (const auto& [pack, width] : cases) {
    manager->pack = pack;
    change(GAME_STATE_PACKS, GAME_STATE_LEVEL_BUTTONS);
    EXPECT_EQ(manager->game_state, GAME_STATE_LEVEL_BUTTONS);
    ASSERT_NE(manager->room_background, nullptr);
    EXPECT_EQ(manager->room_background->fGetTexture()->fGetWidth(), width) << "pack " << pack;
    EXPECT_EQ(manager->room_background->fGetPos().x, 512);
    EXPECT_EQ(manager->room_background->fGetPos().y, 384);
  }
}

struct LEVELS_CASE {
  const char* name;
  // The rows are the results of levels 1 and up. A result of -1 is what the loop below writes for
  // a level never completed.
  std::vector<int> results;  // levels 1.. of the pack; the rest never completed
  std::vector<int> open;     // levels whose buttons are active
  int page;
};

TEST_F(SCREENS, TheLevelButtonsOpenThePlayedLevelsAndTheNextOne) {
  std::vector<int> all(20, 2);
  const LEVELS_CASE cases[] = {
      {"nothing played", {}, {1}, 1},
      {"two played", {3, 0}, {1, 2, 3}, 1},
      {"ten played", std::vector<int>(10, 1), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 2},
      {"all played", all, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 1},
      // Only the first gap after a played level opens.
      {"a gap", {1, -1, 2, -1}, {1, 2, 3}, 1},
  };
  // Pack 2 reads the profile's levels[1], because the row index counts from 0.
  manager->pack = 2;
  for (const LEVELS_CASE& c : cases) {
    SCOPED_TRACE(c.name);
    // All 20 rows are rewritten in every case, so results from one case never carry over into the
    // next.
    for (int level = 0; level < 20; ++level)
      manager->profile->levels[1][level] = level < static_cast<int>(c.results.size()) ? c.results[level] : -1;
    change(GAME_STATE_PACKS, GAME_STATE_LEVEL_BUTTONS);
    std::vector<int> open;
    for (int level = 1; level <= 20; ++level)
      if (active(level)) open.push_back(level);
    // Here are two of the cases traced. In "a gap", results 1, -1, 2, -1 open levels 1 to 3 but
    // not 4. In "ten played", levels 1 to 11 open.
    EXPECT_EQ(open, c.open);
    EXPECT_EQ(manager->level_page, c.page);
    const float x = manager->level_buttons[0]->fGetPos().x;
    EXPECT_EQ(manager->page_slide.from, x);
    // Page 2 slides to 390 - 960 = -570, and page 1 slides to 390. The slide starts from the first
    // button's current x.
    EXPECT_FLOAT_EQ(manager->page_slide.to, c.page == 2 ? 390.0f - 960 : 390.0f);
    EXPECT_EQ(manager->level_page_arrow, manager->page_arrow);
  }
}

TEST_F(SCREENS, ComingFromALevelClearsTheMaskAtOnceOtherwiseItFadesOut) {
  for (int32_t from : {GAME_STATE_LEVEL, GAME_STATE_START_LEVEL, GAME_STATE_END_LEVEL}) {
    // The mask is set to opaque black, so a cleared alpha in the top byte shows the change. The
    // fade is stopped, so any fade seen afterwards comes from this change.
    manager->screen_mask->fSetColor(0xFF000000);
    manager->screen_fade.active = false;
    change(from, GAME_STATE_LEVEL_BUTTONS);
    // Corners 0 and 3 have alpha 0 at once, and no fade has started.
    EXPECT_EQ(manager->screen_mask->fGetColor(0) >> 24, 0u) << from;
    EXPECT_EQ(manager->screen_mask->fGetColor(3) >> 24, 0u) << from;
    EXPECT_FALSE(manager->screen_fade.active) << from;
  }
  manager->screen_fade.active = false;
  // Coming from the packs screen, the mask fades out over 0.5 s, the fade_in_out_time in
  // fx_params.xml.
  change(GAME_STATE_PACKS, GAME_STATE_LEVEL_BUTTONS);
  EXPECT_TRUE(manager->screen_fade.active);
  EXPECT_FALSE(manager->screen_fade.fade_in);
  EXPECT_EQ(manager->screen_fade.sprite, manager->screen_mask);
  EXPECT_FLOAT_EQ(manager->screen_fade.duration, 0.5f);
}

TEST_F(SCREENS, LeavingALevelForTheMenusDropsTheBoardButThePacksScreenKeepsIt) {
  // The test keeps its own pointer so it can delete the board when the manager keeps it.
  auto* board = new MAHJONG_LAYOUT("2", manager->profile, false, nullptr, nullptr);
  manager->board = board;
  change(GAME_STATE_PACKS, GAME_STATE_LEVEL_BUTTONS);
  EXPECT_EQ(manager->board, board);
  // The manager kept the board, so the test deletes it before replacing the pointer.
  delete board;
  // Each of these three origins leaves the manager's board pointer null when the change goes to
  // the level buttons.
  for (int32_t from : {GAME_STATE_END_LEVEL, GAME_STATE_START_LEVEL, GAME_STATE_TROPHIES}) {
    manager->board = new MAHJONG_LAYOUT("2", manager->profile, false, nullptr, nullptr);
    change(from, GAME_STATE_LEVEL_BUTTONS);
    EXPECT_EQ(manager->board, nullptr) << from;
  }
  for (int32_t from : {GAME_STATE_END_LEVEL, GAME_STATE_END_COMICS}) {
    manager->board = new MAHJONG_LAYOUT("2", manager->profile, false, nullptr, nullptr);
    change(from, GAME_STATE_PACKS);
    EXPECT_EQ(manager->board, nullptr) << from;
  }
  // From the start comics the board stays (there is none).
  manager->board = board = new MAHJONG_LAYOUT("2", manager->profile, false, nullptr, nullptr);
  // From the start comics the same board is still held afterwards, so the test deletes it and
  // nulls the pointer.
  change(GAME_STATE_START_COMICS, GAME_STATE_PACKS);
  EXPECT_EQ(manager->board, board);
  delete board;
  manager->board = nullptr;
}

TEST_F(SCREENS, EntryActionsOfTheTitleThePacksTheTrophiesAndTheStartPanel) {
  change(GAME_STATE_PACKS, GAME_STATE_TITLE);
  EXPECT_EQ(manager->game_state, GAME_STATE_TITLE);
  EXPECT_TRUE(manager->screen_fade.active);
  EXPECT_FALSE(manager->screen_fade.fade_in);
  EXPECT_FLOAT_EQ(manager->panel_slide.to - manager->panel_slide.from, -600.0f);
  // The bold font takes the buttons colour set in consts.xml.
  EXPECT_EQ(manager->bold_font->fGetColor(), 0xFF778899u) << "the buttons colour";

  // Leaving the title: the mask fades out and the side panel slides in by 300.
  manager->screen_fade.active = false;
  change(GAME_STATE_TITLE, GAME_STATE_PACKS);
  EXPECT_TRUE(manager->screen_fade.active);
  // The side panel moves +300 on entering the packs screen, and -600 on entering the title.
  EXPECT_FLOAT_EQ(manager->panel_slide.to - manager->panel_slide.from, 300.0f);
  EXPECT_FLOAT_EQ(manager->page_slide.to, 450.0f);
  EXPECT_EQ(manager->game_state, GAME_STATE_PACKS);

  change(GAME_STATE_PACKS, GAME_STATE_TROPHIES);
  // On the trophies screen the regular font takes the title colour, and the page slides to 1024.
  EXPECT_EQ(manager->regular_font->fGetColor(), 0xFF112233u) << "the title colour";
  EXPECT_FLOAT_EQ(manager->page_slide.to, 1024.0f);

  manager->start_panel_shown = true;
  change(GAME_STATE_LEVEL_BUTTONS, GAME_STATE_START_LEVEL);
  EXPECT_FALSE(manager->start_panel_shown);
  // The HUD slides from -300 to 0 over 0.5 s, and the start panel flag is reset.
  EXPECT_FLOAT_EQ(manager->hud_slide.from, -300.0f);
  EXPECT_FLOAT_EQ(manager->hud_slide.to, 0.0f);
  EXPECT_FLOAT_EQ(manager->hud_slide.duration, 0.5f);
  EXPECT_FLOAT_EQ(manager->page_slide.to, 0.0f);
}

TEST_F(SCREENS, EnteringPlayRecordsTheValuesTheCountStartsFrom) {
  manager->profile->money = 120;
  // An XP of 7.75 is shown as 7.
  manager->profile->XP = 7.75f;
  change(GAME_STATE_START_LEVEL, GAME_STATE_LEVEL);
  EXPECT_EQ(manager->shown_money, 120);
  EXPECT_EQ(manager->shown_xp, 7);
  // During play the bold font takes the help colour.
  EXPECT_EQ(manager->bold_font->fGetColor(), 0xFFAABBCCu) << "the help colour";
  EXPECT_EQ(manager->game_state, GAME_STATE_LEVEL);
}

struct COUNT_CASE {
  const char* name;
  int32_t from, to;
  int money;
  float xp;
  bool counts;
};

// After a level the side panel counts up from the values before it; the profile keeps the earned values
// all the time, so closing the game during the count loses nothing.
TEST_F(SCREENS, LeavingTheEndPanelCountsUpWhileTheProfileKeepsTheEarnedValues) {
  // The values shown before are 200 money and 20 XP. A count starts only when the profile is ahead
  // and the change goes to the packs or level buttons. "Nothing earned" and "into the next level"
  // do not count.
  const COUNT_CASE cases[] = {
      {"more money", GAME_STATE_END_LEVEL, GAME_STATE_LEVEL_BUTTONS, 500, 20.0f, true},
      {"only experience", GAME_STATE_END_LEVEL, GAME_STATE_PACKS, 200, 23.5f, true},
      {"nothing earned", GAME_STATE_END_LEVEL, GAME_STATE_LEVEL_BUTTONS, 200, 20.0f, false},
      {"after the end comics", GAME_STATE_END_COMICS, GAME_STATE_PACKS, 900, 20.0f, true},
      {"into the next level", GAME_STATE_END_LEVEL, GAME_STATE_LEVEL, 500, 30.0f, false},
  };
  for (const COUNT_CASE& c : cases) {
    SCOPED_TRACE(c.name);
    manager->counting = false;
    // Both timers are set to 9, so a reset to 0 is visible.
    manager->count_delay_timer = manager->count_step_timer = 9;
    manager->shown_money = 200;
    manager->shown_xp = 20;
    manager->profile->money = c.money;
    manager->profile->XP = c.xp;
    change(c.from, c.to);
    EXPECT_EQ(manager->counting, c.counts);
    if (c.counts) {
      EXPECT_EQ(manager->count_delay_timer, 0);
      EXPECT_EQ(manager->count_step_timer, 0);
      EXPECT_EQ(manager->shown_money, 200) << "the count starts where the level began";
      EXPECT_EQ(manager->shown_xp, 20);
    }
    // The change never alters the earned values kept in the profile.
    EXPECT_EQ(manager->profile->money, c.money);
    EXPECT_FLOAT_EQ(manager->profile->XP, c.xp);
  }
  // A save during the count writes the earned values.
  manager->profile->money = 500;
  manager->shown_money = 200;
  change(GAME_STATE_END_LEVEL, GAME_STATE_LEVEL_BUTTONS);
  manager->profile->SaveToXML(manager->profile_path.c_str());
  // Reading the saved file again gives 500, while the panel still shows 200.
  PLAYER_PROFILE reread(manager->profile_path, L"");
  EXPECT_EQ(reread.money, 500);
}

}  // namespace
