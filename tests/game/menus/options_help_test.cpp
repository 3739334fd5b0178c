// The options panel with its tile-set chooser and the help panel with its pages.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "framework/PRIMITIVES/QSPRITE.h"
#include "game/MAHJONG_CHIP.h"
#include "game/SLIDER.h"
#include "menus_fixture.h"

using namespace menus_test;

namespace {

// An attribute of the named player in the profile file.
std::string sAttribute(const std::string& xml, const std::string& player, const char* attribute) {
  // Parses the whole file on each call; pugixml gives an empty node and attribute when the player
  // or attribute is missing, so the result is then an empty string.
  pugi::xml_document doc;
  doc.load_string(xml.c_str());
  return doc.find_child_by_attribute("player", "name", player.c_str()).attribute(attribute).value();
}

void sOpenOptions(Menus& menus) {
  menus.m->fEventShowOptions();
  // The settle lets the panel finish sliding in; a failing ASSERT here only returns from this
  // helper, so the calling test carries on.
  menus.settle();
  ASSERT_TRUE(menus.m->options_open);
}

TEST(OptionsPanel, OpenLayoutAndTheChooserRow) {
  Menus menus({.profile = ProfileFile("ann", Player("ann", "tileset=\"2\""))});
  menus.settle();
  MAHJONG_GAME_MANAGER& m = *menus.m;
  // Closed after loading: every piece 300 above its open place.
  EXPECT_EQ(m.options_panel->fGetPos().y, 84);
  EXPECT_EQ(m.options_ok_button->fGetPos().y, 340);
  sOpenOptions(menus);
  const std::pair<QEL::QS_VECTOR2, QEL::QS_VECTOR2> places[] = {
      {m.options_panel->fGetPos(), {512, 384}},        {m.sound_slider->fGetPos(), {547, 239}},
      {m.music_slider->fGetPos(), {547, 279}},         {m.fullscreen_checkbox->fGetPos(), {638, 324}},
      {m.cursor_checkbox->fGetPos(), {638, 374}},      {m.tileset_left_button->fGetPos(), {332, 489}},
      {m.tileset_right_button->fGetPos(), {692, 489}}, {m.options_credits_button->fGetPos(), {637, 579}},
      {m.options_ok_button->fGetPos(), {512, 640}},
  };
  // Positions are compared within 0.01, since the slides may end on sums of fractional steps.
  for (const auto& [at, expected] : places) {
    EXPECT_NEAR(at.x, expected.x, 0.01);
    EXPECT_NEAR(at.y, expected.y, 0.01);
  }
  // Set "2" is index 1 in the middle; its neighbours wrap around the three sets.
  ASSERT_EQ(m.tileset_previews.size(), 3u);
  // The sets are indexed in tiles.xml order, so tileset "2" is index 1; the previews stand 70
  // apart, at 442, 512 and 582.
  EXPECT_EQ(m.current_tileset, 1);
  EXPECT_NEAR(m.tileset_previews[1]->fGetPos().x, 512, 0.01);
  EXPECT_NEAR(m.tileset_previews[0]->fGetPos().x, 442, 0.01);
  EXPECT_NEAR(m.tileset_previews[2]->fGetPos().x, 582, 0.01);
  EXPECT_NEAR(m.tileset_previews[1]->fGetPos().y, 489, 0.01);

  menus.click(m.tileset_right_button);
  // Right moves one set along and wraps: index 1 goes to 2, then 2 to 0, with index 2 now on the
  // left.
  EXPECT_EQ(m.current_tileset, 2);
  menus.click(m.tileset_right_button);
  EXPECT_EQ(m.current_tileset, 0);
  EXPECT_NEAR(m.tileset_previews[0]->fGetPos().x, 512, 0.01);
  EXPECT_NEAR(m.tileset_previews[2]->fGetPos().x, 442, 0.01);
  // Two lefts from index 0 go to 2 and then to 1, back to the player's set.
  menus.click(m.tileset_left_button);
  menus.click(m.tileset_left_button);
  EXPECT_EQ(m.current_tileset, 1);
}

TEST(OptionsPanel, EscapeConfirmsAndSavesQuietVolumesAsSilence) {
  Menus menus({.profile = ProfileFile("ann", Player("ann", "tileset=\"2\" sound_volume=\"0.5\""))});
  menus.settle();
  MAHJONG_GAME_MANAGER& m = *menus.m;
  sOpenOptions(menus);
  // From index 1, one left gives index 0, which is stored as the name "1".
  menus.click(m.tileset_left_button);
  // 11 percent is saved as silence while 12 percent is kept as 0.12, so the cut lies between them.
  m.sound_slider->fSetPercent(11);
  m.music_slider->fSetPercent(12);
  menus.game.pressKey(QEL::QVK_ESCAPE);
  menus.settle();
  EXPECT_FALSE(m.options_open);
  const std::string xml = menus.playerXml();
  EXPECT_EQ(sAttribute(xml, "ann", "tileset"), "1");
  EXPECT_EQ(std::stof(sAttribute(xml, "ann", "sound_volume")), 0.0f);
  EXPECT_NEAR(std::stof(sAttribute(xml, "ann", "music_volume")), 0.12f, 1e-6);
  // Closed by a key, the panel leaves for y -300, not the 84 it waits at after loading.
  EXPECT_EQ(m.options_panel->fGetPos().y, -300);
}

TEST(OptionsPanel, TheChooserFollowsTheCurrentPlayer) {
  Menus menus({.profile = ProfileFile("a", Player("a", "tileset=\"1\"") + Player("b", "tileset=\"3\""))});
  menus.settle();
  MAHJONG_GAME_MANAGER& m = *menus.m;
  // Player "a" has set "1", index 0; "b" has set "3", index 2.
  EXPECT_EQ(m.current_tileset, 0);
  // Choose "b" on player selection.
  menus.click(m.title_players_button);
  menus.settle();
  // The click lands at x 400 at the height of the second row's delete button, picking "b" without
  // deleting; Return then confirms.
  menus.game.click(400, static_cast<int>(m.players_list[1].del->fGetPos().y));
  menus.game.pressKey(QEL::QVK_RETURN);
  menus.settle();
  ASSERT_EQ(m.profile->name, L"b");
  EXPECT_EQ(m.current_tileset, 2);
  sOpenOptions(menus);
  // Return closes the panel with nothing changed, so each player keeps the set stored for them.
  menus.game.pressKey(QEL::QVK_RETURN);
  menus.settle();
  const std::string xml = menus.playerXml();
  EXPECT_EQ(sAttribute(xml, "a", "tileset"), "1");
  EXPECT_EQ(sAttribute(xml, "b", "tileset"), "3");
}

TEST(OptionsPanel, ATileSetOutsideTheListOrNoListAtAllIsSafe) {
  {
    Menus menus({.profile = ProfileFile("ann", Player("ann", "tileset=\"9\""))});
    menus.settle();
    // A set name not in the list falls back to index 0.
    EXPECT_EQ(menus.m->current_tileset, 0);
  }
  Menus menus({.profile = ProfileFile("ann", Player("ann", "tileset=\"2\"")), .withTiles = false});
  menus.settle();
  MAHJONG_GAME_MANAGER& m = *menus.m;
  EXPECT_TRUE(m.tileset_previews.empty());
  sOpenOptions(menus);
  // With no previews the right click changes nothing, and the stored "2" stays.
  menus.click(m.tileset_right_button);
  menus.game.pressKey(QEL::QVK_RETURN);
  menus.settle();
  EXPECT_EQ(sAttribute(menus.playerXml(), "ann", "tileset"), "2");
}

TEST(OptionsPanel, CreditsPageLaysItsLinesOutFromTheTop) {
  Menus menus({.profile = ProfileFile("ann", Player("ann"))});
  menus.settle();
  MAHJONG_GAME_MANAGER& m = *menus.m;
  // The list is replaced before the panel opens, so the credits page lays out these four lines.
  m.creditsList = {{2, L"B"}, {1, L"R"}, {3, L"C"}, {1, L"S"}};
  sOpenOptions(menus);
  menus.click(m.options_credits_button);
  menus.settle();
  ASSERT_TRUE(m.credits_open);
  // Page 600 high at 384: the first line 109 + 40, then +24 +7, +40, +24 -7.
  const std::pair<const char*, float> lines[] = {{"B", 149}, {"R", 180}, {"C", 220}, {"S", 237}};
  for (const auto& [text, y] : lines) {
    const game_test::DRAWN_TEXT* drawn = menus.game.findText(text);
    ASSERT_NE(drawn, nullptr) << text;
    // Heights are compared exactly, so each of the sums above must land on a whole pixel.
    EXPECT_EQ(drawn->y, y) << text;
  }
  // The credits OK returns to the options panel, which stays open.
  menus.click(m.credits_ok_button);
  menus.settle();
  EXPECT_FALSE(m.credits_open);
  EXPECT_TRUE(m.options_open);
}

TEST(HelpPanel, PagesTurnWithinOneToFourAndThePageIsKept) {
  Menus menus({.profile = ProfileFile("ann", Player("ann", "tileset=\"2\""))});
  menus.settle();
  MAHJONG_GAME_MANAGER& m = *menus.m;
  m.fEventShowHelp();
  menus.settle();
  EXPECT_EQ(m.help_page, 1);
  EXPECT_EQ(m.help_header, L"H1");
  EXPECT_EQ(m.help_texts, (std::vector<std::wstring>{L"t1", L"t2", L"t3"}));
  // Example tiles: (px - pw / 2 + (3 + c) tw, py + (2 r - 2) th) with tiles 40 x 50 on an 800 x 600 page.
  ASSERT_EQ(m.help_chips.size(), 12u);
  // For the first chip, with c 0 and r 0: x is 512 - 400 + 120 = 232 and y is 384 - 100 = 284; the
  // last chip, with c 3 and r 2, gives 352 and 484.
  EXPECT_NEAR(m.help_chips[0]->GetPos().x, 512 - 400 + 3 * 40, 0.01);
  EXPECT_NEAR(m.help_chips[0]->GetPos().y, 384 - 100, 0.01);
  EXPECT_NEAR(m.help_chips[11]->GetPos().x, 512 - 400 + 6 * 40, 0.01);
  EXPECT_NEAR(m.help_chips[11]->GetPos().y, 384 + 100, 0.01);
  EXPECT_EQ(m.help_chips[4]->GetType(), 41);
  EXPECT_NE(menus.game.findText("Page 1/4"), nullptr);

  // Pages 1 and 2 hold t1-t3 and t4-t6 under H1, page 3 holds t7-t10 under H2, and page 4 has
  // header H3.
  menus.click(m.help_next_button);
  EXPECT_EQ(m.help_page, 2);
  EXPECT_EQ(m.help_header, L"H1");
  EXPECT_EQ(m.help_texts, (std::vector<std::wstring>{L"t4", L"t5", L"t6"}));
  menus.click(m.help_next_button);
  EXPECT_EQ(m.help_texts, (std::vector<std::wstring>{L"t7", L"t8", L"t9", L"t10"}));
  EXPECT_EQ(m.help_header, L"H2");
  menus.click(m.help_next_button);
  EXPECT_EQ(m.help_page, 4);
  menus.click(m.help_next_button);  // not polled on the last page
  EXPECT_EQ(m.help_page, 4);
  EXPECT_EQ(m.help_header, L"H3");
  menus.click(m.help_prev_button);
  EXPECT_EQ(m.help_page, 3);

  // Escape closes the help; reopening it shows the page it was left on, not page 1.
  menus.game.pressKey(QEL::QVK_ESCAPE);
  menus.settle();
  EXPECT_FALSE(m.help_open);
  m.fEventShowHelp();
  menus.settle();
  EXPECT_EQ(m.help_page, 3);
  EXPECT_NE(menus.game.findText("Page 3/4"), nullptr);
  EXPECT_NE(menus.game.findText("t10"), nullptr);
}

TEST(HelpPanel, BuildsWithoutTilesXml) {
  Menus menus({.profile = ProfileFile("ann", Player("ann")), .withTiles = false});
  menus.settle();
  MAHJONG_GAME_MANAGER& m = *menus.m;
  // Without tiles.xml the 13 help pictures are still made, and the panel opens on its first text.
  EXPECT_EQ(m.help_pictures.size(), 13u);
  m.fEventShowHelp();
  menus.settle();
  EXPECT_TRUE(m.help_open);
  EXPECT_NE(menus.game.findText("t1"), nullptr);
}

}  // namespace
