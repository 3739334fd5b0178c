// The whole game from an empty home, by clicks and keys: title, a new player by name, the start comics,
// the packs, the first level won (with its tutorial), its level buttons, quit; then the program started
// again in the same home finds the player through lastplayer and Play leads straight to the packs.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <pugixml.hpp>
#include <string>

#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/MAHJONG_CONSTS.h"
#include "endtoend_fixture.h"
#include "platform/QVKEYS.h"
#include "support/game/level_player.h"

using game_test::GameHarness;
using game_test::LevelPlayer;
using game_test::settleScreens;

namespace {

void clickButton(GameHarness& game, const QEL::QC_AUTOBUTTON5* button) {
  ASSERT_NE(button, nullptr);
  game.click(static_cast<int>(button->fGetPos().x), static_cast<int>(button->fGetPos().y));
}

bool opaque(const QEL::QC_AUTOBUTTON5* button) { return (button->fGetSprite()->fGetColor(0) >> 24) == 0xFF; }

struct PROFILE_FILE {
  explicit PROFILE_FILE(const std::string& xml) : parsed(doc.load_string(xml.c_str())) {}
  pugi::xml_node player(const char* name) const { return doc.find_child_by_attribute("player", "name", name); }
  std::string lastPlayer() const { return doc.child("lastplayer").attribute("lpname").value(); }
  pugi::xml_document doc;
  bool parsed;
};

TEST(WHOLE_GAME, FromAnEmptyHomeToTheFirstLevelWonThenARestartGoesStraightToThePacks) {
  qel_test::TempDir home;
  {
    GameHarness game({.realData = true, .stepMs = 20, .appData = home.path()});
    if (!game.usesRealData()) GTEST_SKIP() << "no data set in this build";
    game.startGame();
    ASSERT_TRUE(game.runUntilLoaded(400));
    MAHJONG_GAME_MANAGER* m = game.manager();
    ASSERT_EQ(m->game_state, GAME_STATE_TITLE);
    // Loading made the profile file from the template, without a player.
    const std::filesystem::path file = MAHJONG_CONSTS::GetInstance()->GetProfileFolder() + "/player.xml";
    ASSERT_EQ(file.string().rfind(home.path().string(), 0), 0u) << file;
    ASSERT_TRUE(PROFILE_FILE(game.readPlayerXml()).parsed);
    EXPECT_FALSE(PROFILE_FILE(game.readPlayerXml()).doc.child("player"));
    ASSERT_TRUE(settleScreens(game, m, 400));

    // Play asks for a name; typed and confirmed, the player is made and becomes the last player.
    clickButton(game, m->title_play_button);
    ASSERT_TRUE(game.runUntil([&] { return m->name_box && m->name_box->fIsShowYN() && !m->name_box->slide.isActive(); }, 300));
    for (char c : std::string("ann")) game.pressKey(std::toupper(static_cast<unsigned char>(c)));
    game.pressKey(QEL::QVK_RETURN);
    ASSERT_TRUE(settleScreens(game, m, 400));
    {
      PROFILE_FILE saved(game.readPlayerXml());
      ASSERT_TRUE(saved.player("ann"));
      EXPECT_EQ(saved.lastPlayer(), "ann");
      EXPECT_STREQ(saved.player("ann").attribute("seen_start_comics").value(), "false");
    }

    // Play again: the start comics, two pages, each left by its next button once it has faded in.
    clickButton(game, m->title_play_button);
    ASSERT_TRUE(game.runUntil([&] { return m->game_state == GAME_STATE_START_COMICS; }, 400));
    for (int page = 1; page <= 2; ++page) {
      ASSERT_TRUE(game.runUntil([&] { return m->comics_page == page && !m->screen_fade.active && opaque(m->comics_next_button); }, 600))
          << "comics page " << page;
      game.click(1024 - 50, 768 - 60);
    }
    ASSERT_TRUE(game.runUntil([&] { return m->game_state == GAME_STATE_PACKS; }, 600));
    ASSERT_TRUE(settleScreens(game, m, 400));
    EXPECT_STREQ(PROFILE_FILE(game.readPlayerXml()).player("ann").attribute("seen_start_comics").value(), "true");

    // Pack 1, level 1 with its tutorial, won; Enter on the end panel leads back to the level buttons.
    game.click(450, 192);
    ASSERT_TRUE(game.runUntil([&] { return m->game_state == GAME_STATE_LEVEL_BUTTONS; }, 400));
    ASSERT_TRUE(settleScreens(game, m, 400));
    EXPECT_EQ(m->pack, 1);
    LevelPlayer player(game);
    ASSERT_TRUE(player.openLevel(1));
    ASSERT_TRUE(m->tutorial_active);
    ASSERT_TRUE(player.startPlay());
    ASSERT_TRUE(player.playUntil([&] { return m->game_state == GAME_STATE_END_LEVEL; }, 80));
    ASSERT_TRUE(game.runUntil([&] { return !m->panel_slide.isActive(); }, 400));
    // The level's pairs took the multiplier to 5: the first multiplier trophy comes before the panel's OK.
    ASSERT_EQ(endtoend_test::takeTrophies(game, m), 1);
    game.pressKey(QEL::QVK_RETURN);
    ASSERT_TRUE(player.state(GAME_STATE_LEVEL_BUTTONS));
    ASSERT_TRUE(settleScreens(game, m, 400));
    EXPECT_NE(m->level_buttons[1]->fGetState(), QEL::QETEC::BTNSTATE_INACTIVE) << "level 2 opened";
    EXPECT_EQ(m->level_buttons[2]->fGetState(), QEL::QETEC::BTNSTATE_INACTIVE) << "level 3 still closed";
    {
      PROFILE_FILE saved(game.readPlayerXml());
      ASSERT_TRUE(saved.parsed);
      EXPECT_GE(saved.player("ann").child("levels").attribute("lvl11").as_int(), 1);
      EXPECT_STREQ(saved.player("ann").attribute("lastlevel").value(), "2");
      EXPECT_STREQ(saved.player("ann").attribute("tutorial_show").value(), "false");
      EXPECT_GT(saved.player("ann").attribute("money").as_int(), 0);
    }

    // Back to the packs, back to the title, and quit, answered Yes: the program stops.
    clickButton(game, m->back_button);
    ASSERT_TRUE(game.runUntil([&] { return m->game_state == GAME_STATE_PACKS; }, 400));
    ASSERT_TRUE(settleScreens(game, m, 400));
    clickButton(game, m->back_button);
    ASSERT_TRUE(game.runUntil([&] { return m->game_state == GAME_STATE_TITLE; }, 400));
    ASSERT_TRUE(settleScreens(game, m, 400));
    clickButton(game, m->title_quit_button);
    ASSERT_TRUE(game.runUntil([&] { return m->name_box && m->name_box->fIsShowYN() && !m->name_box->slide.isActive(); }, 300));
    game.pressKey(QEL::QVK_RETURN);
    EXPECT_FALSE(game.game()->running);
  }
  {
    // Started again in the same home: the player is back, and Play goes straight to the packs.
    GameHarness game({.realData = true, .stepMs = 20, .appData = home.path()});
    game.startGame();
    ASSERT_TRUE(game.runUntilLoaded(400));
    MAHJONG_GAME_MANAGER* m = game.manager();
    ASSERT_NE(m->profile, nullptr);
    EXPECT_EQ(m->profile->name, L"ann");
    EXPECT_GE(m->profile->levels[0][0], 1);
    ASSERT_TRUE(settleScreens(game, m, 400));
    clickButton(game, m->title_play_button);
    bool detour = false;
    ASSERT_TRUE(game.runUntil(
        [&] {
          detour = detour || m->game_state == GAME_STATE_START_COMICS || (m->name_box && m->name_box->fIsShowYN());
          return m->game_state == GAME_STATE_PACKS;
        },
        400));
    EXPECT_FALSE(detour) << "a name box or the comics came before the packs";
  }
}

}  // namespace
