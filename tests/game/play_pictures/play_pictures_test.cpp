// The tutorial's pointers, a shipped level's board, the level editor and the profile file's notice as a
// player sees them: the program itself on the plain build's data set, drawn through OpenGL, read back
// and kept as PNG files in <build>/tests/pictures/. Skipped where the data set was not built.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/gui/QTEXTBOX.h"
#include "game/BASE_MESSAGE_BOX.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_EDITOR_MENU.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_LAYOUT.h"
#include "game/MAHJONG_MENU_TOOLS.h"
#include "game/PLAYER_PROFILE.h"
#include "platform/QVKEYS.h"
#include "support/game/level_player.h"

using game_test::GameHarness;
using game_test::LevelPlayer;
using game_test::PICTURE;

namespace {

std::filesystem::path output(const std::string& name) {
  return std::filesystem::path(QEL_TEST_BINARY_DIR) / "tests" / "pictures" / name;
}

class PlayPictures : public ::testing::Test {
 protected:
  // The program on the data set, with one player (the profile file's player element), or with a
  // profile file of these bytes.
  void start(const std::string& player, bool bytes = false) {
    if (!game.usesRealData()) GTEST_SKIP() << "no data set in this build";
    std::ifstream in(game.resources() / "XML/config/default_player.xml", std::ios::binary);
    const std::string profileTemplate{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(profileTemplate.empty());
    std::filesystem::create_directories(profile().parent_path());
    std::ofstream(profile()) << (bytes ? player : profileTemplate + player);
    game.startGame();
    ASSERT_TRUE(game.runUntilLoaded(400));
    m = game.manager();
  }
  std::filesystem::path profile() const { return game.appData() / "data/SixGardens/Mahjong/player.xml"; }

  GameHarness game{{.realData = true, .stepMs = 20, .openGl = true}};
  LevelPlayer player{game};
  MAHJONG_GAME_MANAGER* m = nullptr;
};

TEST_F(PlayPictures, TheTutorialPointsBesideItsTextAndDimsWithThePause) {
  start("<player name=\"Ann\" seen_start_comics=\"true\" tutorial_show=\"true\"/>\n");
  ASSERT_TRUE(player.toLevelButtons());
  ASSERT_TRUE(player.openLevel(1));
  ASSERT_TRUE(player.startPlay());
  ASSERT_TRUE(game.runUntil([&] { return m->tutorial_step == 2 && !m->tutorial_slide.active; }, 300));
  game.step(10);
  const PICTURE pair = game.capture(output("tutorial_pair.png"));

  // Paused over message 2: the frames and arrows fade with the board.
  // Gold pixels of the arrows around their points.
  const auto gold = [&](const PICTURE& picture) {
    int count = 0;
    for (const QEL::QS_VECTOR2& at : m->arrow_points)
      for (int y = static_cast<int>(at.y); y < static_cast<int>(at.y) + 80; ++y)
        for (int x = static_cast<int>(at.x) - 80; x < static_cast<int>(at.x); ++x) {
          const uint32_t c = picture.at(x, y);
          count += ((c >> 16) & 0xFF) > 150 && ((c >> 8) & 0xFF) > 110 && (c & 0xFF) < 70;
        }
    return count;
  };
  const int shown = gold(pair);
  ASSERT_GT(shown, 200) << "the arrows";
  game.pressKey(QEL::QVK_ESCAPE);
  game.step(40);
  const PICTURE paused = game.capture(output("tutorial_paused.png"));
  EXPECT_LT(gold(paused), shown / 10) << "the arrows go with the board under the dim";
  game.pressKey(QEL::QVK_ESCAPE);
  game.step(40);

  // Plays what the messages ask, acting only while the board and the message stand still, until message
  // `step` stands on the screen.
  const auto at = [&](int step) {
    for (int n = 0; n < 3000; ++n) {
      if (m->tutorial_step == step && !m->tutorial_slide.active && m->tutorial_mask_pos.y < 768) {
        game.step(10);
        return true;
      }
      if (m->tutorial_step > step || m->game_state != GAME_STATE_LEVEL) return false;
      // A trophy earned on the way is taken, so that its box stands over no picture.
      if (m->trophy_box && m->trophy_box->fIsShowOK() && !m->trophy_box->slide.isActive()) game.pressKey(QEL::QVK_RETURN);
      if (player.settled() && !player.act()) return false;
      game.step();
    }
    return false;
  };
  ASSERT_TRUE(at(3));
  game.capture(output("tutorial_ability.png"));
  // The board before the shuffle of message 7 and after it (one pair later, at message 8): the tiles
  // show other faces.
  ASSERT_TRUE(at(7));
  game.capture(output("tutorial_shuffle.png"));
  ASSERT_TRUE(at(8));
  game.capture(output("tutorial_after_shuffle.png"));
  ASSERT_TRUE(at(10)) << "message " << m->tutorial_step << ", screen " << m->game_state;
  game.capture(output("tutorial_multiplier.png"));
}

TEST_F(PlayPictures, AShippedLevelStandsInTheMiddleOfThePlayArea) {
  start("<player name=\"Ann\" seen_start_comics=\"true\" tutorial_show=\"false\"><levels lvl11=\"3\"/></player>\n");
  ASSERT_TRUE(player.toLevelButtons());
  ASSERT_TRUE(player.openLevel(2));
  ASSERT_TRUE(player.startPlay());
  game.step(60);
  game.capture(output("level_pk1lv2.png"));
  float left = 1e9f, right = -1e9f;
  for (const MAHJONG_CHIP* t : m->board->GetTiles()) {
    left = std::min(left, t->GetBodyPos().x - 24);
    right = std::max(right, t->GetBodyPos().x + 24);
  }
  EXPECT_NEAR((left + right) / 2, 512, 16);
}

TEST_F(PlayPictures, TheLevelEditor) {
  start("<player name=\"Ann\" seen_start_comics=\"true\" tutorial_show=\"false\"/>\n");
  MAHJONG_CONSTS::GetInstance()->cheating = true;
  ASSERT_TRUE(player.toLevelButtons());
  game.pressKey('G');
  MAHJONG_CONSTS::GetInstance()->cheating = false;
  ASSERT_TRUE(m->IsEditorOpen());
  EDITOR_MENU& panel = *m->board->GetEditorPanel();
  game.capture(output("editor_new.png"));
  // A name typed into the level-name box, a tile placed where the pointer is.
  const QEL::QS_VECTOR2 name = panel.level_name->fGetPos();
  game.click(static_cast<int>(name.x), static_cast<int>(name.y));
  for (const char c : std::string("PK1LV2")) game.pressKey(c);
  game.click(600, 400);
  game.moveTo(700, 300);
  game.step(5);
  game.capture(output("editor_placed.png"));
  EXPECT_EQ(std::string(panel.level_name->fGetTextC()), "pk1lv2");
  ASSERT_EQ(m->board->GetTiles().size(), 1u);
  const QEL::QS_VECTOR2 tile = m->board->GetTiles()[0]->GetPos();
  EXPECT_LE(std::abs(tile.x - 600), 12) << "the tile stands under the pointer";
  EXPECT_LE(std::abs(tile.y - 400), 16);
  // Escape leaves the editor with its unsaved tile, and the program goes on.
  game.pressKey(QEL::QVK_ESCAPE);
  game.step();
  EXPECT_FALSE(m->IsEditorOpen());
  EXPECT_TRUE(game.game()->running);
  EXPECT_EQ(m->game_state, GAME_STATE_LEVEL_BUTTONS);
}

TEST_F(PlayPictures, TheDeleteQuestionAndATitleWithNoPlayerLeft) {
  start("<player name=\"Ann\" seen_start_comics=\"true\"/>\n");
  const auto settle = [&] { ASSERT_TRUE(game_test::settleScreens(game, m, 400)); };
  const auto click = [&](const QEL::QC_AUTOBUTTON5* button) {
    game.click(static_cast<int>(button->fGetPos().x), static_cast<int>(button->fGetPos().y));
  };
  settle();
  click(m->title_players_button);
  settle();
  ASSERT_EQ(m->players_list.size(), 1u);
  click(m->players_list[0].del);
  settle();
  game.capture(output("players_delete_question.png"));
  game.pressKey(QEL::QVK_RETURN);
  settle();
  ASSERT_TRUE(m->name_box->name_entry);
  game.pressKey(QEL::QVK_ESCAPE);
  settle();
  click(m->players_ok_button);
  settle();
  ASSERT_EQ(m->game_state, GAME_STATE_TITLE);
  game.capture(output("title_no_player.png"));
}

TEST_F(PlayPictures, ADamagedProfileIsToldAtStartAndAFailedSaveWithItsFolderInsideTheFrame) {
  start("<lastplayer lpname=\"Ann\"/><player name=\"Ann\"", true);
  const auto boxAtRest = [&] { return m->general_box->fIsShowOK() && !m->general_box->slide.isActive(); };
  ASSERT_TRUE(game.runUntil(boxAtRest, 300));
  EXPECT_EQ(m->general_box->purpose, MSGBOX_PURPOSE_PROFILE_NOTICE);
  game.capture(output("profile_kept.png"));

  game.pressKey(QEL::QVK_RETURN);
  ASSERT_TRUE(game.runUntil([&] { return !m->general_box->fIsShowOK(); }, 300));
  // A folder outside the home folder, longer than a line of the box.
  PLAYER_PROFILE::fNotify(PLAYER_PROFILE::NOTICE_NOT_SAVED,
                          "/media/backup-disk-2/users/annabelle.whitfield-montgomery/.local/share/SixGardens/"
                          "Mahjong/player.xml",
                          EACCES);
  ASSERT_TRUE(game.runUntil(boxAtRest, 300));
  const std::wstring& text = m->general_box->text;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find(L'\n', start), text.size());
    EXPECT_LE(menus::WidestLine(m->regular_font, text.substr(start, end - start)), m->general_box->TextWidth());
    start = end + 1;
  }
  // The cause named: the game may not write there.
  EXPECT_NE(text.find(pugi::as_wide(m->getLocManager()->fGetValue("profile_cause_denied"))), std::wstring::npos)
      << pugi::as_utf8(text);
  game.capture(output("profile_not_saved.png"));
}

}  // namespace
