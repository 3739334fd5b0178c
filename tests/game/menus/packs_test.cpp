// The side panel, the rank check, the packs screen and the level buttons of a pack.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "framework/PRIMITIVES/QSPRITE.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/TROPHY.h"
#include "menus_fixture.h"

using namespace menus_test;

namespace {

// "ann", who has seen the start comics, with these attributes and children.
std::string sAnn(const std::string& attributes, const std::string& children) {
  return "<player name=\"ann\" seen_start_comics=\"true\" " + attributes + ">" + children + "</player>\n";
}

// Level results of a pack as the profile file keeps them.
std::string sLevels(int pack, const std::vector<int>& results) {
  std::string text = "<levels";
  for (size_t n = 0; n < results.size(); ++n)
    text += " lvl" + std::to_string(pack) + std::to_string(n + 1) + "=\"" + std::to_string(results[n]) + "\"";
  return text + "/>";
}

// From the title to the packs screen.
void sToPacks(Menus& menus) {
  menus.settle();
  menus.click(menus.m->title_play_button);
  menus.settle(400);
  ASSERT_EQ(menus.m->game_state, GAME_STATE_PACKS);
}

TEST(SidePanel, SlidesHomeBesideThePacksAndShowsRankAndBar) {
  Menus menus({.profile = ProfileFile("ann", sAnn("XP=\"350\" money=\"40\"", ""))});
  sToPacks(menus);
  MAHJONG_GAME_MANAGER& m = *menus.m;
  EXPECT_EQ(m.left_panel_back->fGetPos().x, -2);
  EXPECT_EQ(m.xp_box->fGetPos().x, 114);
  EXPECT_EQ(m.xp_bar->fGetPos().y, 153);
  EXPECT_EQ(m.money_box->fGetPos().x, 116);
  const QEL::QC_AUTOBUTTON5* buttons[] = {m.career_button, m.trophies_button, m.options_button, m.help_button};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(buttons[i]->fGetPos().x, 110);
    EXPECT_EQ(buttons[i]->fGetPos().y, 368 + 68 * i);
  }
  EXPECT_EQ(m.back_button->fGetPos().x, 44);
  EXPECT_EQ(m.career_button->fGetState(), QEL::QETEC::BTNSTATE_SELECTED);
  // 350 lies between "Experienced" (300) and "Expert" (700): a bar of 50 / 400 of 200 pixels.
  EXPECT_EQ(m.rank_display_name, L"Exp");
  EXPECT_EQ(m.next_rank_xp, 700);
  EXPECT_EQ(m.xp_bar->fGetWidth(), 25);
  EXPECT_NE(menus.game.findText("350/700"), nullptr);
  EXPECT_NE(menus.game.findText("40"), nullptr);
}

TEST(RankCheck, BarRankAndUnlockFollowTheRanksOfTheFile) {
  struct CASE {
    float xp;
    std::wstring rank;
    int next;
    int width;
  };
  // Equal to a threshold gives that rank with an empty bar; the top rank has no next rank and a full bar.
  const CASE cases[] = {{0, L"Cand", 100, 0},    {50, L"Cand", 100, 100},  {100, L"Nov", 300, 0},
                        {200, L"Nov", 300, 100}, {2000, L"Grand", 0, 200}, {2500, L"Grand", 0, 200}};
  Menus menus({.profile = ProfileFile("ann", sAnn("", ""))});
  menus.settle();
  MAHJONG_GAME_MANAGER& m = *menus.m;
  for (const CASE& c : cases) {
    m.profile->XP = c.xp;
    m.CheckRankAndXP(false);
    EXPECT_EQ(m.rank_display_name, c.rank) << c.xp;
    EXPECT_EQ(m.next_rank_xp, c.next) << c.xp;
    EXPECT_EQ(m.xp_bar->fGetWidth(), c.width) << c.xp;
  }

  // Past every threshold, with every level 20 won: one pack per announcing check, in order.
  m.profile->XP = 5000;
  for (auto& pack : m.profile->levels) pack[19] = 1;
  for (int expected = 2; expected <= 6; ++expected) {
    m.CheckRankAndXP(true);
    int opened = 0;
    for (int n = 2; n <= 6; ++n) opened += m.pack_buttons[n - 1]->lockBreak ? 1 : 0;
    EXPECT_EQ(opened, expected - 1);
    EXPECT_TRUE(m.pack_buttons[expected - 1]->lockBreak);
    EXPECT_EQ(m.profile->lastpack, expected);
    EXPECT_EQ(m.profile->lastlevel, 1);
    EXPECT_NE(menus.playerXml().find("id" + std::to_string(expected) + "=\""), std::string::npos);
  }
}

TEST(RankCheck, AWonLevelTwentyWithoutAStarKeepsTheNextPackLocked) {
  Menus menus({.profile = ProfileFile("ann", sAnn("XP=\"150\"", sLevels(1, std::vector<int>(20, 0))))});
  menus.settle();
  MAHJONG_GAME_MANAGER& m = *menus.m;
  m.CheckRankAndXP(true);
  EXPECT_FALSE(m.pack_buttons[1]->lockBreak);
  m.profile->levels[0][19] = 1;
  m.CheckRankAndXP(true);
  EXPECT_TRUE(m.pack_buttons[1]->lockBreak);
}

TEST(RankCheck, APackOpensWhenTheExperienceEqualsItsRequirement) {
  // Pack 2 asks for 100 ("Novice"), pack 3 for 300 ("Experienced"); the level 20 before each is won.
  Menus menus({.profile = ProfileFile("ann", sAnn("XP=\"99\"", sLevels(1, std::vector<int>(20, 1))))});
  menus.settle();
  MAHJONG_GAME_MANAGER& m = *menus.m;
  m.profile->levels[1][19] = 1;
  const struct {
    float xp;
    int pack;
    bool opens;
  } steps[] = {{99, 2, false}, {100, 2, true}, {299, 3, false}, {300, 3, true}};
  for (const auto& s : steps) {
    m.profile->XP = s.xp;
    m.CheckRankAndXP(true);
    EXPECT_EQ(m.pack_buttons[s.pack - 1]->lockBreak, s.opens) << s.xp;
    EXPECT_EQ(m.profile->packs[s.pack - 1], s.opens ? 1 : 0) << s.xp;
  }
  EXPECT_EQ(m.profile->lastpack, 3);
}

TEST(PacksScreen, LayoutStarsAndTheMessagesOfLockedPacks) {
  Menus menus({.profile = ProfileFile("ann", sAnn("XP=\"350\"", "<packs id2=\"1\"/>" + sLevels(1, {2, 3, 0})))});
  sToPacks(menus);
  MAHJONG_GAME_MANAGER& m = *menus.m;
  const float shown[6][2] = {{450, 192}, {826, 192}, {450, 417}, {826, 417}, {450, 642}, {826, 642}};
  for (int i = 0; i < 6; ++i) {
    // The others ride on the same steps as pack 1, which lands exactly; sums of steps may round.
    EXPECT_NEAR(m.pack_buttons[i]->button->fGetPos().x, shown[i][0], 0.01);
    EXPECT_EQ(m.pack_buttons[i]->button->fGetPos().y, shown[i][1]);
  }
  EXPECT_EQ(m.menu_background->fGetPos().y, 385);
  EXPECT_EQ(m.pack_buttons[0]->avgStars, 1);  // (2 + 3 + 0) / 3
  EXPECT_EQ(m.pack_buttons[2]->avgStars, 0);  // locked
  EXPECT_EQ(m.pack_buttons[1]->displayName, L"Shadoof");
  EXPECT_EQ(m.pack_buttons[1]->price, 5);
  EXPECT_EQ(m.pack_buttons[3]->rankTitle, L"Expt");
  EXPECT_EQ(m.pack_buttons[3]->xpThreshold, 700);
  EXPECT_NEAR(m.pack_glow->fGetPos().x, 450, 0.01);

  // Pack 3 needs the player's own rank: the last-level message. Pack 4 needs more: the rank message.
  menus.game.click(450, 417);
  ASSERT_TRUE(m.general_box->fIsShowOK());
  EXPECT_EQ(m.general_box->text, L"Win the last level");
  menus.settle();
  menus.game.pressKey(QEL::QVK_RETURN);
  menus.settle();
  EXPECT_FALSE(m.general_box->fIsShowOK());
  menus.game.click(826, 417);
  ASSERT_TRUE(m.general_box->fIsShowOK());
  EXPECT_EQ(m.general_box->text, L"Needs Expt");
}

TEST(PacksScreen, TheLockBreakSoundsOnceAndOpensThePack) {
  Menus menus({.profile = ProfileFile("ann", sAnn("XP=\"150\"", sLevels(1, std::vector<int>(20, 1))))});
  sToPacks(menus);
  MAHJONG_GAME_MANAGER& m = *menus.m;
  menus.game.clearSounds();
  m.CheckRankAndXP(true);
  ASSERT_TRUE(m.pack_buttons[1]->lockBreak);
  EXPECT_NEAR(m.pack_glow->fGetPos().x, 826, 0.01);
  menus.game.step(30);
  EXPECT_FALSE(m.pack_buttons[1]->lockBreak);
  EXPECT_FALSE(m.pack_buttons[1]->btnFlash);
  EXPECT_EQ(m.pack_buttons[1]->button->fGetState(), QEL::QETEC::BTNSTATE_NORMAL);
  EXPECT_EQ(menus.countSound("pack_lock_broken.ogg"), 1);
  EXPECT_NE(menus.game.findText("Shadoof"), nullptr);
}

TEST(PacksScreen, StoredLastPackAndLevelOutsideTheirRangeAreKeptInRange) {
  Menus menus({.profile = ProfileFile("ann", sAnn("", ""))});
  menus.settle();
  MAHJONG_GAME_MANAGER& m = *menus.m;
  m.profile->lastpack = 9;
  m.profile->lastlevel = 40;
  m.LoadPacks();
  EXPECT_EQ(m.profile->lastpack, 6);
  EXPECT_EQ(m.profile->lastlevel, 20);
  EXPECT_EQ(m.pack_glow->fGetPos().x, m.pack_buttons[5]->button->fGetPos().x);
  EXPECT_EQ(m.level_glow->fGetPos().x, m.level_buttons[19]->fGetPos().x);
}

TEST(LevelButtons, LayoutActivationAndPageFollowTheResults) {
  struct CASE {
    std::vector<int> results;
    int lastActive;  // levels 1..lastActive open, the rest locked
    int page;
  };
  const CASE cases[] = {{{}, 1, 1}, {{1, 2, 3, 1}, 5, 1}, {std::vector<int>(9, 1), 10, 1},
                        {std::vector<int>(10, 1), 11, 2}, {std::vector<int>(12, 1), 13, 2},
                        {std::vector<int>(20, 1), 20, 1}};
  for (const CASE& c : cases) {
    Menus menus({.profile = ProfileFile("ann", sAnn("", sLevels(1, c.results)))});
    sToPacks(menus);
    MAHJONG_GAME_MANAGER& m = *menus.m;
    menus.game.click(450, 192);
    menus.settle(400);
    ASSERT_EQ(m.game_state, GAME_STATE_LEVEL_BUTTONS);
    EXPECT_EQ(m.level_page, c.page);
    // On the shaded room the caption takes the light score colour.
    const game_test::DRAWN_TEXT* caption = menus.game.findText("Page " + std::to_string(c.page) + "/2");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->colour, MAHJONG_CONSTS::GetInstance()->color_score);
    for (int n = 1; n <= 20; ++n)
      EXPECT_EQ(m.level_buttons[n - 1]->fGetState() != QEL::QETEC::BTNSTATE_INACTIVE, n <= c.lastActive)
          << "level " << n << " with " << c.results.size() << " won";
    // Page 2 rests where page 1 stood: level 11 at level 1's place.
    EXPECT_EQ(m.level_buttons[0]->fGetPos().x, c.page == 1 ? 390 : 390 - 960);
  }
}

TEST(LevelButtons, PositionsAndAMissingLevelFileIsRefused) {
  Menus menus({.profile = ProfileFile("ann", sAnn("", sLevels(1, {1, 0, -1, -1, 2})))});
  sToPacks(menus);
  MAHJONG_GAME_MANAGER& m = *menus.m;
  menus.game.click(450, 192);
  menus.settle(400);
  ASSERT_EQ(m.game_state, GAME_STATE_LEVEL_BUTTONS);
  const float expected[20][2] = {{390, 170},  {610, 170},  {830, 170},  {390, 320},  {610, 320},
                                 {830, 320},  {390, 470},  {610, 470},  {830, 470},  {610, 620},
                                 {1350, 170}, {1570, 170}, {1790, 170}, {1350, 320}, {1570, 320},
                                 {1790, 320}, {1350, 470}, {1570, 470}, {1790, 470}, {1570, 620}};
  for (int n = 0; n < 20; ++n) {
    EXPECT_NEAR(m.level_buttons[n]->fGetPos().x, expected[n][0], 0.01) << n;
    EXPECT_EQ(m.level_buttons[n]->fGetPos().y, expected[n][1]) << n;
  }
  // A gap: levels 1, 2 and 5 won open 1, 2, 3 and 5.
  const bool open[6] = {true, true, true, false, true, false};
  for (int n = 0; n < 6; ++n)
    EXPECT_EQ(m.level_buttons[n]->fGetState() != QEL::QETEC::BTNSTATE_INACTIVE, open[n]) << n;

  // No level files in this data set: the click is refused and nothing is made.
  menus.game.clearSounds();
  menus.game.click(390, 170);
  EXPECT_EQ(menus.countSound("error.ogg"), 1);
  EXPECT_EQ(m.board, nullptr);
  menus.settle();
  EXPECT_EQ(m.game_state, GAME_STATE_LEVEL_BUTTONS);
  EXPECT_EQ(m.next_state, GAME_STATE_LEVEL_BUTTONS);

  // The career button goes back to the packs.
  menus.click(m.career_button);
  menus.settle(400);
  EXPECT_EQ(m.game_state, GAME_STATE_PACKS);
}

TEST(LevelButtons, TheUnlockListNeverFlashesPastTheLastButton) {
  Menus menus({.profile = ProfileFile("ann", sAnn("", ""))});
  sToPacks(menus);
  MAHJONG_GAME_MANAGER& m = *menus.m;
  menus.game.click(450, 192);
  menus.settle(400);
  m.levels_to_glow = {20, 3};
  menus.game.step(40);
  EXPECT_TRUE(m.levels_to_glow.empty());
}

TEST(SidePanel, TheCountEndsEvenWithAnIncrementOfZero) {
  Menus menus({.profile = ProfileFile("ann", sAnn("money=\"100\" XP=\"25\"", "")), .increment = "0"});
  sToPacks(menus);
  MAHJONG_GAME_MANAGER& m = *menus.m;
  m.shown_money = 97;
  m.shown_xp = 20;
  m.counting = true;
  menus.game.clearSounds();
  EXPECT_TRUE(menus.game.runUntil([&] { return !m.counting; }, 50));
  EXPECT_EQ(m.shown_money, 100);
  EXPECT_EQ(m.shown_xp, 25);
  EXPECT_GE(menus.countSound("money.ogg"), 1);
}

TEST(SidePanel, ACountAcrossAPacksRequirementAnnouncesItsTrophyOnce) {
  // As after a level won: the profile holds the new experience, past pack 2's 100, the panel the old.
  Menus menus({.profile = ProfileFile("ann", sAnn("XP=\"105\"", ""))});
  sToPacks(menus);
  MAHJONG_GAME_MANAGER& m = *menus.m;
  m.shown_xp = 95;
  m.counting = true;
  menus.game.clearSounds();
  // Every step of the count checks the trophies; the box must come in once and then wait.
  int comings = 0;
  bool wasShown = false;
  float lastY = 0;
  ASSERT_TRUE(menus.game.runUntil(
      [&] {
        const bool shown = m.trophy_box && m.trophy_box->fIsShowOK();
        const float y = shown ? m.trophy_box->GetPos().y : 0;
        if (shown && (!wasShown || y < lastY)) ++comings;
        wasShown = shown;
        lastY = y;
        return !m.counting;
      },
      400));
  EXPECT_EQ(m.shown_xp, 105);
  EXPECT_EQ(comings, 1);
  EXPECT_EQ(menus.countSound("trophie.ogg"), 1);
  ASSERT_TRUE(m.trophy_box->fIsShowOK());
  ASSERT_NE(m.trophy_card, nullptr);
  EXPECT_EQ(m.trophy_card->id, 4);

  menus.game.pressKey(QEL::QVK_RETURN);
  EXPECT_TRUE(menus.game.runUntil([&] { return !m.trophy_box->fIsShowOK(); }, 50));
  EXPECT_EQ(m.profile->trophies, std::vector<int>{4});
  EXPECT_EQ(PLAYER_PROFILE(m.profile_path, L"ann").trophies, std::vector<int>{4});
  EXPECT_EQ(menus.countSound("trophie.ogg"), 1);
}

}  // namespace
