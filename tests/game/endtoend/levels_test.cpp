// Every shipped level won by the solver bot on the program itself, each in a fresh game: a player who
// has opened the level clicks its button, confirms the start panel and plays to the end panel, whose
// stars and score must agree with what the profile booked and with what player.xml holds afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "_src/QSTRINGS.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/GAME_MENU.h"
#include "game/PLAYER_PROFILE.h"
#include "platform/QVKEYS.h"
#include "endtoend_fixture.h"
#include "solver_bot.h"
#include "support/game/level_player.h"

using game_test::GameHarness;
using game_test::LevelPlayer;
using namespace endtoend_test;

namespace {

struct LEVEL {
  int pack;
  int level;
};

std::vector<LEVEL> shippedLevels() {
  std::vector<LEVEL> levels;
  for (int pack = 1; pack <= PLAYER_PROFILE::PACKS; ++pack)
    for (int level = 1; level <= PLAYER_PROFILE::LEVELS_PER_PACK; ++level) {
#ifdef ENDTOEND_SPREAD
      // The sanitizer build plays the first and the last level of each pack (the last leads to the packs,
      // the very last to the end comics); all 120 would cost it about eight CPU-minutes, and the plain
      // build plays them all.
      if (level != 1 && level != PLAYER_PROFILE::LEVELS_PER_PACK) continue;
#endif
      levels.push_back({pack, level});
    }
  return levels;
}

struct SHIPPED_LEVEL : ::testing::TestWithParam<LEVEL> {};

TEST_P(SHIPPED_LEVEL, TheBotWinsItAndTheEndPanelAgreesWithTheProfile) {
  const auto [pack, level] = GetParam();
  const std::string name = "pk" + std::to_string(pack) + "lv" + std::to_string(level);
  GameHarness game({.realData = true, .stepMs = 40});
  if (!game.usesRealData()) GTEST_SKIP() << "no data set in this build";
  // A player who has opened the level: the levels before it won, its pack open.
  MAHJONG_GAME_MANAGER* m = startWithPlayer(game, L"Bot", [&](PLAYER_PROFILE& player) {
    player.tutorial_show = false;
    player.seen_start_comics = true;
    for (int p = 0; p < pack; ++p) player.packs[p] = 1;
    for (int l = 0; l < level - 1; ++l) player.levels[pack - 1][l] = 1;
  });
  ASSERT_NE(m, nullptr);
  PLAYER_PROFILE& profile = *m->profile;
  const int64_t moneyBefore = profile.money;
  const float xpBefore = profile.XP;

  SOLVER_BOT bot(game);
  LevelPlayer player(game);
  ASSERT_EQ(openLevelFromTheTitle(game, pack, level), "") << name;
  ASSERT_NE(m->board, nullptr);
  ASSERT_EQ(m->board->GetPack(), pack);
  ASSERT_EQ(m->board->GetLevel(), level);
  ASSERT_EQ(m->board->GetDealStatus(), DEAL_STATUS::DEALT) << name;
  ASSERT_TRUE(player.startPlay()) << name;

  const std::string fault = bot.playToEndPanel();
  ASSERT_EQ(fault, "") << name << " after " << bot.shufflesUsed() << " shuffles";
  // The first trophy a fresh player earns in play is the multiplier's first.
  if (bot.trophiesTaken() > 0) {
    EXPECT_NE(std::find(profile.trophies.begin(), profile.trophies.end(), 21), profile.trophies.end()) << name;
  }
  std::vector<SEEN> events;
  for (SEEN seen : bot.seen())
    if (seen != SEEN::SHUFFLE_OFFER) events.push_back(seen);
  ASSERT_EQ(events, (std::vector<SEEN>{SEEN::LEVEL_WON, SEEN::BOARD_EMPTY})) << name;

  // The panel stands and its stars have wobbled to their last one (a wobble each, about 2.2 s in all).
  ASSERT_TRUE(game.runUntil([&] { return !m->panel_slide.isActive(); }, 600)) << name;
  game.setStep(50);
  game.step(60);
  const MAHJONG_LAYOUT& board = *m->board;
  const int booked = profile.levels[pack - 1][level - 1];
  ASSERT_EQ(booked, 1 + board.GetTaskMet(0) + board.GetTaskMet(1)) << name;
  const std::string fanfare[] = {"level_normal.ogg", "level_good.ogg", "level_excellent.ogg"};
  EXPECT_EQ(std::count(game.sounds().begin(), game.sounds().end(), fanfare[booked - 1]), 1) << name;
  const int lit = 1 + (m->task1_done && m->stars_reached > 1) + (m->task2_done && m->stars_reached > 2);
  EXPECT_EQ(lit, booked) << name << ": stars on the end panel";
  EXPECT_EQ(m->current_score, board.GetHud()->ScoreGet());
  EXPECT_EQ(profile.money - moneyBefore, m->current_score) << name;
  EXPECT_GT(m->current_score, 0);
  EXPECT_EQ(profile.XP, xpBefore + static_cast<float>(booked));
  const std::string scoreLine = QEL::TOOLS::STRINGS::fWStringToUtf8(MAHJONG_GAME_MANAGER::FormatText(m->endlvl_score, m->current_score));
  EXPECT_NE(game.findText(scoreLine), nullptr) << name << ": the end panel does not show " << scoreLine;

  // The file still parses and holds what was booked.
  pugi::xml_document file;
  ASSERT_TRUE(file.load_string(game.readPlayerXml().c_str())) << name;
  PLAYER_PROFILE saved(m->profile_path, L"");
  EXPECT_EQ(saved.name, L"Bot");
  EXPECT_EQ(saved.money, profile.money);
  EXPECT_EQ(saved.totalscore, profile.totalscore);
  EXPECT_EQ(saved.XP, profile.XP);
  EXPECT_EQ(saved.levels[pack - 1][level - 1], booked);
  EXPECT_EQ(saved.fGetMaxScore(pack, level), m->current_score);

  // A trophy the level earned stands in its box over the panel: the player takes it (and any next).
  ASSERT_GE(takeTrophies(game, m), 0) << name;
  // Enter leaves the panel: for the level buttons with the next level open, after a pack's last level
  // for the packs, after the last level of all for the end comics.
  game.pressKey(QEL::QVK_RETURN);
  const int32_t after = level < PLAYER_PROFILE::LEVELS_PER_PACK ? GAME_STATE_LEVEL_BUTTONS
                        : pack < PLAYER_PROFILE::PACKS           ? GAME_STATE_PACKS
                                                                 : GAME_STATE_END_COMICS;
  ASSERT_TRUE(game.runUntil([&] { return m->game_state == after; }, 400)) << name << ": state " << m->game_state;
  if (after == GAME_STATE_END_COMICS) {
    // Their next button leads to the packs.
    ASSERT_TRUE(game.runUntil([&] { return !m->screen_fade.active; }, 400));
    game.click(1024 - 50, 768 - 60);
    ASSERT_TRUE(game.runUntil([&] { return m->game_state == GAME_STATE_PACKS; }, 400)) << "state " << m->game_state;
    EXPECT_TRUE(profile.seen_end_comics);
  }
  EXPECT_EQ(m->board, nullptr);
  if (after == GAME_STATE_LEVEL_BUTTONS) {
    ASSERT_TRUE(game_test::settleScreens(game, m, 400));
    EXPECT_NE(m->level_buttons[level]->fGetState(), QEL::QETEC::BTNSTATE_INACTIVE) << name << ": the next level";
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, SHIPPED_LEVEL, ::testing::ValuesIn(shippedLevels()),
                         [](const ::testing::TestParamInfo<LEVEL>& info) {
                           const int level = info.param.level;
                           return "Pack" + std::to_string(info.param.pack) + "Level" + (level < 10 ? "0" : "") +
                                  std::to_string(level);
                         });

}  // namespace

