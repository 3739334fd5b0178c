// The title screen, its name box and player selection, driven by clicks and keys through the harness,
// with the profile file read back after each step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>

#include "framework/PRIMITIVES/QPARTICLES.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QRESOURCES.h"
#include "framework/gui/QLINEBOX.h"
#include "menus_fixture.h"

using namespace menus_test;

namespace {

// The players of the file, in order.
std::vector<std::string> sNames(const std::string& xml) {
  std::vector<std::string> names;
  pugi::xml_document doc;
  doc.load_string(xml.c_str());
  for (pugi::xml_node player : doc.children("player")) names.emplace_back(player.attribute("name").value());
  return names;
}

std::string sLastPlayer(const std::string& xml) {
  pugi::xml_document doc;
  doc.load_string(xml.c_str());
  return doc.child("lastplayer").attribute("lpname").value();
}

// Player selection opened over the title and its only player deleted: the name entry is forced.
void sDeleteTheOnlyPlayer(Menus& menus) {
  menus.settle();
  menus.click(menus.m->title_players_button);
  menus.settle();
  menus.click(menus.m->players_list[0].del);
  menus.settle();
  menus.game.pressKey(QEL::QVK_RETURN);
  menus.settle();
}

TEST(TitleScreen, PanelRestsThreeHundredAboveItsFileAndThePlayButtonAsksTheFirstName) {
  Menus menus;
  menus.settle();
  MAHJONG_GAME_MANAGER& m = *menus.m;
  ASSERT_EQ(m.game_state, GAME_STATE_TITLE);
  // The file layout is missing: the built-in one, raised by 300 at the end of loading.
  EXPECT_EQ(m.title_button_panel->fGetPos().y, 770 - 300);
  EXPECT_EQ(m.title_play_button->fGetPos().y, 740 - 300);
  EXPECT_EQ(m.title_logo->fGetPos().y, 108);
  EXPECT_EQ(m.title_background->fGetPos().y, 383);

  menus.click(m.title_play_button);
  menus.settle();
  ASSERT_TRUE(m.name_box->fIsShowYN());
  EXPECT_TRUE(m.name_box->name_entry);
  EXPECT_EQ(m.name_box->text, L"Your name");
  EXPECT_EQ(m.name_box->GetPos().y, 384);
  EXPECT_EQ(m.name_box->line_box->fGetPos().y, 364);

  // Enter on an empty entry: nothing, the box stays.
  menus.game.pressKey(QEL::QVK_RETURN);
  menus.settle();
  EXPECT_TRUE(m.name_box->fIsShowYN());
  EXPECT_EQ(sNames(menus.playerXml()), std::vector<std::string>{});

  menus.type("ann");
  menus.game.pressKey(QEL::QVK_RETURN);
  menus.settle();
  EXPECT_EQ(sNames(menus.playerXml()), std::vector<std::string>{"ann"});
  EXPECT_EQ(sLastPlayer(menus.playerXml()), "ann");
  EXPECT_EQ(m.profile->name, L"ann");
  EXPECT_FALSE(menus.m->name_box->fIsShowYN());
  EXPECT_NE(menus.game.findText("Welcome\n     ann"), nullptr);
}

// The title's documents are given back once read, and positions far off the screen or not a number are
// kept near it (the emission area's edges and the drawn texts stand at whole pixels).
TEST(TitleScreen, GivesBackItsDocumentsAndKeepsEmittersNearTheScreen) {
  MenusOptions options;
  options.files = {
      {"legalinfo.xml", R"(<legalinfo pos_x="600" pos_y="560" value="(c) us"/>)"},
      {"title_screen_logo.xml", R"(<title_screen_logo><logo pos_x="2147483647" pos_y="-2147483648"/></title_screen_logo>)"},
      {"petals.xml", R"(<particles texture="petal.png" area="100 20"/>)"},
      {"particles.xml", R"(<TITLE_PARTICLES><e file="petals.xml" x="1e10" y="nan"/><e file="petals.xml" x="-3e38" y="200"/>
        </TITLE_PARTICLES>)"},
  };
  Menus menus(options);
  menus.settle();
  MAHJONG_GAME_MANAGER& m = *menus.m;
  EXPECT_EQ(m.legal_text, L"(c) us");
  EXPECT_EQ(m.title_logo->fGetPos().x, 4096.0f) << "drawn at whole pixels: kept near the screen";
  EXPECT_EQ(m.title_logo->fGetPos().y, -4096.0f);
  for (const char* name : {"legalinfo.xml", "title_screen_logo.xml", "petals.xml", "particles.xml"}) {
    const QEL::QS_RESOURCE* record = QEL::qcRESOUCES->GetResource(name);
    ASSERT_NE(record, nullptr) << name;
    EXPECT_EQ(record->fGetSubsCount(), 0) << name;
  }
  ASSERT_EQ(m.title_particles.size(), 2u);
  const QEL::QS_EMISSION_AREA& first = m.title_particles[0]->fGetArea();
  EXPECT_FLOAT_EQ((first.left + first.right) / 2, 4096.0f);
  EXPECT_FLOAT_EQ((first.top + first.bottom) / 2, 0.0f);
  const QEL::QS_EMISSION_AREA& second = m.title_particles[1]->fGetArea();
  EXPECT_FLOAT_EQ((second.left + second.right) / 2, -4096.0f);
  EXPECT_FLOAT_EQ((second.top + second.bottom) / 2, 200.0f);
  for (int frame = 0; frame < 30; ++frame) menus.game.step();  // emits at the kept positions
}

TEST(TitleScreen, FirstNameEqualToAPlayerOfTheFileIsRefused) {
  // The first player has no name, so the title asks for one; "bob" is taken by the second.
  Menus menus({.profile = ProfileFile("", "<player money=\"1\"/>\n" + Player("bob", "money=\"77\""))});
  menus.settle();
  MAHJONG_GAME_MANAGER& m = *menus.m;
  ASSERT_TRUE(m.profile->name.empty());
  const std::string before = menus.playerXml();
  menus.click(m.title_play_button);
  menus.settle();
  menus.type("bob");
  menus.game.clearSounds();
  menus.game.pressKey(QEL::QVK_RETURN);
  menus.settle();
  EXPECT_EQ(menus.countSound("error.ogg"), 1);
  EXPECT_TRUE(m.name_box->fIsShowYN());
  EXPECT_TRUE(m.name_box->name_error);
  EXPECT_EQ(menus.playerXml(), before);
  EXPECT_NE(menus.game.findText("Taken"), nullptr);
}

TEST(TitleScreen, QuitAnsweredYesEndsTheGameEscapeKeepsIt) {
  Menus menus({.profile = ProfileFile("ann", Player("ann"))});
  menus.settle();
  MAHJONG_GAME_MANAGER& m = *menus.m;
  menus.click(m.title_quit_button);
  menus.settle();
  ASSERT_TRUE(m.name_box->fIsShowYN());
  EXPECT_FALSE(m.name_box->name_entry);
  menus.game.pressKey(QEL::QVK_ESCAPE);
  EXPECT_EQ(menus.lastResult, 0);
  menus.settle();
  EXPECT_FALSE(m.name_box->fIsShowYN());

  menus.click(m.title_quit_button);
  menus.settle();
  menus.game.keyDown(QEL::QVK_RETURN);
  menus.game.step();
  menus.game.keyUp(QEL::QVK_RETURN);
  menus.game.step();
  EXPECT_EQ(menus.lastResult, QUIT_CONFIRMED);
}

TEST(PlayerSelection, RowsDeleteAddAndChooseEditTheFileTheSafeWay) {
  Menus menus({.profile = ProfileFile("b", Player("a") + Player("b") + Player("c"))});
  menus.settle();
  MAHJONG_GAME_MANAGER& m = *menus.m;
  ASSERT_EQ(m.profile->name, L"b");
  menus.click(m.title_players_button);
  EXPECT_EQ(m.game_state, GAME_STATE_SELECT_PLAYER);
  menus.settle();
  // Rows 245, then a step of 30 x 1.15 - 5 = 29.5, cut to whole pixels.
  ASSERT_EQ(m.players_list.size(), 3u);
  EXPECT_EQ(m.players_list[0].del->fGetPos().y, 245);
  EXPECT_EQ(m.players_list[1].del->fGetPos().y, 274);
  EXPECT_EQ(m.players_list[2].del->fGetPos().y, 303);
  EXPECT_EQ(m.players_list[0].del->fGetPos().x, 702);
  EXPECT_EQ(m.players_highlight->fGetPos().y, 274);
  ASSERT_NE(m.players_add_button, nullptr);
  EXPECT_EQ(m.players_add_button->fGetPos().x, 322);
  EXPECT_EQ(m.players_add_button->fGetPos().y, 303 + 29.5f);
  // Each name stands on its row, its middle on the row's line: hung below it, a name reached into the
  // next row, over the add button there.
  for (const auto& row : m.players_list) {
    const game_test::DRAWN_TEXT* name = menus.game.findText(pugi::as_utf8(row.name));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->y, row.del->fGetPos().y);
    EXPECT_EQ(name->hotSpot, QEL::QETEC::MIDDLE_LEFT);
  }

  // Delete "b": the question names it; Yes removes it, "c" moves up under the bar.
  menus.click(m.players_list[1].del);
  menus.settle();
  ASSERT_TRUE(m.name_box->fIsShowYN());
  EXPECT_EQ(m.name_box->text, L"Delete\nb?");
  menus.game.pressKey(QEL::QVK_RETURN);
  menus.settle();
  EXPECT_EQ(sNames(menus.playerXml()), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(menus.playerXml().rfind("<?xml version=\"1.0\"?>\n", 0), 0u);
  ASSERT_EQ(m.players_list.size(), 2u);
  EXPECT_EQ(m.players_highlight->fGetPos().y, 274);
  EXPECT_EQ(m.players_list[1].name, L"c");

  // "a" is taken; "A" typed gives "a" too, so the refusal plays and the file stays.
  menus.click(m.players_add_button);
  menus.settle();
  ASSERT_TRUE(m.name_box->name_entry);
  menus.type("a");
  const std::string before = menus.playerXml();
  menus.game.clearSounds();
  menus.game.pressKey(QEL::QVK_RETURN);
  menus.settle();
  EXPECT_EQ(menus.countSound("error.ogg"), 1);
  EXPECT_TRUE(m.name_box->name_error);
  EXPECT_EQ(menus.playerXml(), before);
  // Another name is taken as a new row, highlighted.
  menus.game.pressKey(QEL::QVK_BACK);
  menus.type("dd");
  menus.game.pressKey(QEL::QVK_RETURN);
  menus.settle();
  EXPECT_EQ(sNames(menus.playerXml()), (std::vector<std::string>{"a", "c", "dd"}));
  ASSERT_EQ(m.players_list.size(), 3u);
  EXPECT_EQ(m.players_highlight->fGetPos().y, m.players_list[2].del->fGetPos().y);

  // Choose "c" by its row and leave with Escape: the file records it, the profile follows.
  menus.game.click(400, 274);
  EXPECT_EQ(m.players_highlight->fGetPos().y, 274);
  menus.game.pressKey(QEL::QVK_ESCAPE);
  menus.settle();
  EXPECT_EQ(sLastPlayer(menus.playerXml()), "c");
  EXPECT_EQ(m.game_state, GAME_STATE_TITLE);
  EXPECT_EQ(m.profile->name, L"c");
}

TEST(PlayerSelection, DeletingThePlayerInUseChoosesTheRowThatTookItsPlaceAndTheTitleGreetsThem) {
  // The middle row and the last row: the bar stays on the row that moves up, or goes to the new last.
  for (const char* deleted : {"b", "c"}) {
    SCOPED_TRACE(deleted);
    Menus menus({.profile = ProfileFile(deleted, Player("a") + Player("b") + Player("c"))});
    menus.settle();
    MAHJONG_GAME_MANAGER& m = *menus.m;
    menus.click(m.title_players_button);
    menus.settle();
    const size_t row = deleted[0] == 'b' ? 1 : 2;
    menus.click(m.players_list[row].del);
    menus.settle();
    menus.game.pressKey(QEL::QVK_RETURN);
    menus.settle();
    ASSERT_EQ(m.players_list.size(), 2u);
    menus.click(m.players_ok_button);
    menus.settle();
    ASSERT_EQ(m.game_state, GAME_STATE_TITLE);
    const std::string chosen = deleted[0] == 'b' ? "c" : "b";
    EXPECT_EQ(sLastPlayer(menus.playerXml()), chosen);
    EXPECT_EQ(pugi::as_utf8(m.profile->name), chosen);
    EXPECT_NE(menus.game.findText("Welcome\n     " + chosen), nullptr);
  }
}

TEST(PlayerSelection, WithEveryPlayerDeletedAndNoNameTypedTheTitleGreetsNoOne) {
  Menus menus({.profile = ProfileFile("a", Player("a"))});
  MAHJONG_GAME_MANAGER& m = *menus.m;
  sDeleteTheOnlyPlayer(menus);
  ASSERT_TRUE(m.name_box->name_entry);
  menus.game.pressKey(QEL::QVK_ESCAPE);  // the forced name entry still goes with Escape
  menus.settle();
  menus.click(m.players_ok_button);
  menus.settle();
  ASSERT_EQ(m.game_state, GAME_STATE_TITLE);
  EXPECT_TRUE(m.profile->name.empty());
  for (const game_test::DRAWN_TEXT& text : menus.game.texts())
    EXPECT_EQ(text.text.rfind("Welcome", 0), std::string::npos) << text.text;
}

TEST(PlayerSelection, AFileThatCannotBeReadIsNeverWrittenByADeletion) {
  Menus menus({.profile = ProfileFile("a", Player("a") + Player("b"))});
  menus.settle();
  MAHJONG_GAME_MANAGER& m = *menus.m;
  menus.click(m.title_players_button);
  menus.settle();
  ASSERT_EQ(m.players_list.size(), 2u);
  // Damaged while the screen is open.
  const std::string damaged = "<lastplayer lpname=\"a\"/><player name=\"a\"";
  std::ofstream(menus.profilePath(), std::ios::trunc) << damaged;
  menus.click(m.players_list[1].del);
  menus.settle();
  menus.game.clearSounds();
  menus.game.pressKey(QEL::QVK_RETURN);
  menus.settle();
  EXPECT_EQ(menus.playerXml(), damaged);
  EXPECT_EQ(menus.countSound("error.ogg"), 1);
  EXPECT_EQ(m.players_list.size(), 2u);
}

TEST(PlayerSelection, DeletingTheLastPlayerForcesANameAndFivePlayersHaveNoAddButton) {
  Menus menus({.profile = ProfileFile("a", Player("a"))});
  MAHJONG_GAME_MANAGER& m = *menus.m;
  sDeleteTheOnlyPlayer(menus);
  EXPECT_EQ(sNames(menus.playerXml()), std::vector<std::string>{});
  ASSERT_TRUE(m.name_box->fIsShowYN());
  EXPECT_TRUE(m.name_box->name_entry);
  EXPECT_EQ(m.name_box->delete_button->fGetState(), QEL::QETEC::BTNSTATE_INACTIVE);
  for (const char* name : {"p", "q", "r", "s", "t"}) {
    if (!m.name_box->fIsShowYN()) {
      menus.click(m.players_add_button);
      menus.settle();
    }
    menus.type(name);
    menus.game.pressKey(QEL::QVK_RETURN);
    menus.settle();
  }
  EXPECT_EQ(sNames(menus.playerXml()), (std::vector<std::string>{"p", "q", "r", "s", "t"}));
  EXPECT_EQ(m.players_add_button, nullptr);
}

}  // namespace
