// The menu screens drawn through OpenGL with the game's own data set (the plain build's), read back
// and kept as PNG files in <build>/tests/pictures/ for a look. Skipped where the data set was not built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/SERVICE/QGAME.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "platform/QVKEYS.h"
#include "support/game/game_harness.h"

using game_test::GameHarness;
using game_test::PICTURE;

namespace {

std::filesystem::path output(const std::string& name) {
  return std::filesystem::path(QEL_TEST_BINARY_DIR) / "tests" / "pictures" / name;
}

// Distinct colours among every 16th pixel of a rectangle: a screen that drew its pictures has many.
size_t colours(const PICTURE& picture, int left, int top, int width, int height) {
  std::vector<uint32_t> seen;
  for (int y = top; y < top + height; y += 16)
    for (int x = left; x < left + width; x += 16) {
      const uint32_t c = picture.at(x, y);
      if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    }
  return seen.size();
}

std::string sRead(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A player who has seen the start comics, with a few won levels of the first pack, on the title screen.
class MenuPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game.usesRealData()) GTEST_SKIP() << "no data set in this build";
    const std::string profileTemplate = sRead(game.resources() / "XML/config/default_player.xml");
    ASSERT_FALSE(profileTemplate.empty());
    const std::filesystem::path profile = game.appData() / "data/SixGardens/Mahjong/player.xml";
    std::filesystem::create_directories(profile.parent_path());
    std::ofstream(profile) << profileTemplate
                           << "<player name=\"Ann\" seen_start_comics=\"true\" XP=\"30\" money=\"120\" tileset=\"2\">"
                              "<levels lvl11=\"3\" lvl12=\"2\" lvl13=\"1\"/></player>\n";
    game.start();
    game.openGamePacks("en");
    // Never destroyed, as in the game (a static vector would free its buffer before the leak check).
    static auto* parked = new std::vector<MAHJONG_GAME_MANAGER*>();
    m = new MAHJONG_GAME_MANAGER();
    parked->push_back(m);
    int32_t stage = 0;
    while (stage < 100) m->Initialize(stage);
    game.add([this] { m->fUpdate(); }, [this] { m->fRender(); });
    rest();
  }

  void rest() { game.step(60); }
  void click(const QEL::QC_AUTOBUTTON5* button) {
    game.click(static_cast<int>(button->fGetPos().x), static_cast<int>(button->fGetPos().y));
  }
  // Play on the title: the packs screen with the side panel.
  void toPacks() {
    click(m->title_play_button);
    game.step(100);
    ASSERT_EQ(m->game_state, GAME_STATE_PACKS);
  }

  GameHarness game{{.realData = true, .stepMs = 20, .openGl = true}};
  MAHJONG_GAME_MANAGER* m = nullptr;
};

TEST_F(MenuPictures, TitlePlayersPacksLevelsAndOptions) {
  PICTURE title = game.capture(output("menu_title.png"));
  EXPECT_GT(colours(title, 0, 0, 1024, 768), 50u);

  // Towards the button's right end: the data set's pill-shaped Quit button, hit as a circle as wide as
  // the pill, reaches over the Players button's centre.
  game.click(static_cast<int>(m->title_players_button->fGetPos().x) + 80,
             static_cast<int>(m->title_players_button->fGetPos().y));
  rest();
  ASSERT_EQ(m->game_state, GAME_STATE_SELECT_PLAYER);
  game.capture(output("menu_players.png"));
  game.pressKey(QEL::QVK_ESCAPE);
  rest();

  toPacks();
  PICTURE packs = game.capture(output("menu_packs.png"));
  EXPECT_GT(colours(packs, 300, 50, 700, 700), 50u);

  game.click(450, 192);
  game.step(100);
  ASSERT_EQ(m->game_state, GAME_STATE_LEVEL_BUTTONS);
  game.capture(output("menu_levels.png"));

  click(m->options_button);
  rest();
  game.capture(output("menu_options.png"));
  game.pressKey(QEL::QVK_RETURN);
  rest();
}

TEST_F(MenuPictures, CreditsAndTheFourHelpPages) {
  toPacks();
  click(m->options_button);
  rest();
  click(m->options_credits_button);
  rest();
  ASSERT_TRUE(m->credits_open);
  game.capture(output("menu_credits.png"));
  click(m->credits_ok_button);
  rest();
  ASSERT_FALSE(m->credits_open);
  game.pressKey(QEL::QVK_RETURN);
  rest();

  click(m->help_button);
  rest();
  for (int page = 1; page <= 4; ++page) {
    ASSERT_EQ(m->help_page, page);
    game.capture(output("menu_help_" + std::to_string(page) + ".png"));
    click(m->help_next_button);
    game.step();
  }
  game.pressKey(QEL::QVK_ESCAPE);
  rest();
}

}  // namespace
