// A player's walk through every menu screen by clicks and keys, with the profile file read after each
// step.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/SLIDER.h"
#include "menus_fixture.h"

using namespace menus_test;

namespace {

struct PROFILE_FILE {
  explicit PROFILE_FILE(const std::string& xml) { doc.load_string(xml.c_str()); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (pugi::xml_node player : doc.children("player")) out.emplace_back(player.attribute("name").value());
    return out;
  }
  std::string last() const { return doc.child("lastplayer").attribute("lpname").value(); }
  std::string of(const char* player, const char* attribute) const {
    return doc.find_child_by_attribute("player", "name", player).attribute(attribute).value();
  }
  pugi::xml_document doc;
};

TEST(MenuWalk, TitleNewPlayerPacksLevelsOptionsHelpPlayersAndQuit) {
  Menus menus;
  menus.settle();
  MAHJONG_GAME_MANAGER& m = *menus.m;

  // Title: the first Play asks for a name.
  menus.click(m.title_play_button);
  menus.settle();
  menus.type("ann");
  menus.game.pressKey(QEL::QVK_RETURN);
  menus.settle();
  {
    PROFILE_FILE file(menus.playerXml());
    EXPECT_EQ(file.names(), std::vector<std::string>{"ann"});
    EXPECT_EQ(file.last(), "ann");
    EXPECT_EQ(file.of("ann", "tileset"), "2");
  }
  // The start comics are the game flow's screen; this walk goes on as a player who has seen them.
  m.profile->seen_start_comics = true;

  menus.click(m.title_play_button);
  menus.settle(400);
  ASSERT_EQ(m.game_state, GAME_STATE_PACKS);
  EXPECT_EQ(PROFILE_FILE(menus.playerXml()).names(), std::vector<std::string>{"ann"});

  // Pack 1, then back to the packs.
  menus.game.click(450, 192);
  menus.settle(400);
  ASSERT_EQ(m.game_state, GAME_STATE_LEVEL_BUTTONS);
  EXPECT_EQ(m.pack, 1);
  menus.click(m.back_button);
  menus.settle(400);
  ASSERT_EQ(m.game_state, GAME_STATE_PACKS);

  // Options: tile set, volumes, full screen; Enter confirms.
  menus.click(m.options_button);
  menus.settle();
  ASSERT_TRUE(m.options_open);
  menus.click(m.tileset_right_button);
  m.sound_slider->fSetPercent(40);
  m.music_slider->fSetPercent(5);
  const QEL::QS_VECTOR2 box = m.fullscreen_checkbox->fGetPos();
  const bool fullBefore = m.profile->full_screen;
  menus.game.click(static_cast<int>(box.x), static_cast<int>(box.y));
  menus.game.pressKey(QEL::QVK_RETURN);
  menus.settle();
  EXPECT_FALSE(m.options_open);
  {
    PROFILE_FILE file(menus.playerXml());
    EXPECT_EQ(file.of("ann", "tileset"), "3");
    EXPECT_NEAR(std::stof(file.of("ann", "sound_volume")), 0.4f, 1e-6);
    EXPECT_EQ(std::stof(file.of("ann", "music_volume")), 0.0f);
    EXPECT_EQ(file.of("ann", "full_screen") == "true", !fullBefore);
  }

  // Help: through its pages and closed with Escape.
  menus.click(m.help_button);
  menus.settle();
  ASSERT_TRUE(m.help_open);
  for (int i = 0; i < 3; ++i) menus.click(m.help_next_button);
  EXPECT_EQ(m.help_page, 4);
  menus.game.pressKey(QEL::QVK_ESCAPE);
  menus.settle();
  EXPECT_FALSE(m.help_open);
  const std::string beforeBack = menus.playerXml();

  // Back to the title.
  menus.click(m.back_button);
  menus.settle(400);
  ASSERT_EQ(m.game_state, GAME_STATE_TITLE);
  EXPECT_EQ(menus.playerXml(), beforeBack);

  // Players: add "bob", choose "ann", delete "bob", leave with OK.
  menus.click(m.title_players_button);
  menus.settle();
  ASSERT_EQ(m.game_state, GAME_STATE_SELECT_PLAYER);
  menus.click(m.players_add_button);
  menus.settle();
  menus.type("bob");
  menus.game.pressKey(QEL::QVK_RETURN);
  menus.settle();
  EXPECT_EQ(PROFILE_FILE(menus.playerXml()).names(), (std::vector<std::string>{"ann", "bob"}));
  EXPECT_EQ(PROFILE_FILE(menus.playerXml()).last(), "bob");
  menus.game.click(400, static_cast<int>(m.players_list[0].del->fGetPos().y));
  menus.click(m.players_list[1].del);
  menus.settle();
  menus.game.pressKey(QEL::QVK_RETURN);
  menus.settle();
  EXPECT_EQ(PROFILE_FILE(menus.playerXml()).names(), std::vector<std::string>{"ann"});
  menus.click(m.players_ok_button);
  menus.settle();
  EXPECT_EQ(m.game_state, GAME_STATE_TITLE);
  EXPECT_EQ(PROFILE_FILE(menus.playerXml()).last(), "ann");
  EXPECT_EQ(m.profile->name, L"ann");
  EXPECT_EQ(PROFILE_FILE(menus.playerXml()).of("ann", "tileset"), "3");

  // Quit, answered Yes.
  menus.click(m.title_quit_button);
  menus.settle();
  menus.game.keyDown(QEL::QVK_RETURN);
  menus.game.step();
  menus.game.keyUp(QEL::QVK_RETURN);
  menus.game.step();
  EXPECT_EQ(menus.lastResult, QUIT_CONFIRMED);
}

}  // namespace
