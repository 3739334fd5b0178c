// The menu screens drawn through OpenGL with the game's own data set (the plain build's), read back
// and kept as PNG files in <build>/tests/pictures/ for a look. Skipped where the data set was not built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/SERVICE/QGAME.h"
#include "framework/PRIMITIVES/QSPRITE.h"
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

// The middle of the rows, between `top` and `bottom`, that hold a pixel of column x in [left, right)
// that `match` takes; -1 when none does.
float sMiddleRow(const PICTURE& picture, int left, int right, int top, int bottom, bool (*match)(uint32_t)) {
  int first = -1, last = -1;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (match(picture.at(x, y))) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return first < 0 ? -1 : (static_cast<float>(first) + static_cast<float>(last)) / 2;
}

int sRed(uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
int sGreen(uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
int sBlue(uint32_t c) { return static_cast<int>(c & 0xFF); }
// The experience bar's green, the figures' amber, the plates' light letters.
bool sBarGreen(uint32_t c) { return sGreen(c) > sRed(c) + 40 && sGreen(c) > 120; }
bool sFigureAmber(uint32_t c) { return sRed(c) > 150 && sGreen(c) > 80 && sGreen(c) < 160 && sBlue(c) < 60; }
bool sPlateLetter(uint32_t c) { return sRed(c) > 225 && sGreen(c) > 210 && sBlue(c) > 170; }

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
  // The experience figures "30/50" stand in the middle of the bar's height.
  const float bar = sMiddleRow(packs, 30, 40, 130, 180, sBarGreen);
  const float figures = sMiddleRow(packs, 60, 170, 130, 180, sFigureAmber);
  ASSERT_GT(bar, 0);
  ASSERT_GT(figures, 0);
  EXPECT_NEAR(figures, bar, 1.5);
  // The plates' names, "Grand Master" the longest, keep off the plates' rims.
  for (const auto* record : m->pack_buttons) {
    const QEL::QS_VECTOR2 at = record->button->fGetPos();
    const bool locked = record->button->fGetState() == QEL::QETEC::BTNSTATE_INACTIVE;
    const QEL::QC_SPRITE* plate = locked ? m->rank_plate : m->name_plate;
    const int left = static_cast<int>(locked ? at.x - record->button->fGetWidth() / 2 - 5 : at.x - plate->fGetWidth() / 2);
    const int right = left + static_cast<int>(plate->fGetWidth());
    // The plate's middle rows, where its rounded ends are solid from its third pixel in.
    const int bottom = static_cast<int>(at.y + record->button->fGetHeight() / 2), top = bottom - 28;
    EXPECT_GT(sMiddleRow(packs, left + 12, right - 12, top, bottom - 18, sPlateLetter), 0) << "letters on the plate";
    EXPECT_LT(sMiddleRow(packs, left + 3, left + 12, top, bottom - 18, sPlateLetter), 0) << "the plate's left end at " << left;
    EXPECT_LT(sMiddleRow(packs, right - 12, right - 3, top, bottom - 18, sPlateLetter), 0) << "the plate's right end at " << right;
  }

  game.click(450, 192);
  game.step(100);
  ASSERT_EQ(m->game_state, GAME_STATE_LEVEL_BUTTONS);
  game.capture(output("menu_levels.png"));
  // The second page comes to rest where the first stood, and the first comes back to its place.
  float first[10][2];
  for (int n = 0; n < 10; ++n) first[n][0] = m->level_buttons[n]->fGetPos().x, first[n][1] = m->level_buttons[n]->fGetPos().y;
  for (const int page : {2, 1}) {
    SCOPED_TRACE(page);
    click(m->level_page_arrow);
    ASSERT_TRUE(game.runUntil([&] { return !m->level_page_slide.isActive(); }, 200));
    ASSERT_EQ(m->level_page, page);
    if (page == 2) game.capture(output("menu_levels_page2.png"));
    for (int n = 0; n < 10; ++n) {
      const QEL::QS_VECTOR2 at = m->level_buttons[n + (page == 2 ? 10 : 0)]->fGetPos();
      EXPECT_NEAR(at.x, first[n][0], 0.01) << "level " << n + 1 << " of the page";
      EXPECT_EQ(at.y, first[n][1]) << "level " << n + 1 << " of the page";
    }
  }

  click(m->options_button);
  rest();
  game.capture(output("menu_options.png"));
  game.pressKey(QEL::QVK_RETURN);
  rest();
}

// Whether a round button lies on the paper of a panel drawn on "Credits_back.png", clear of the frame
// around it: the picture's shadow margin and its frame take 26 pixels on each side.
testing::AssertionResult sOnThePaper(const QEL::QC_AUTOBUTTON5* button, const QEL::QC_SPRITE* panel) {
  const QEL::QS_VECTOR2 at = button->fGetPos(), centre = panel->fGetPos();
  const float r = static_cast<float>(button->fGetWidth()) / 2, frame = 26;
  const float left = centre.x - panel->fGetWidth() / 2 + frame, right = centre.x + panel->fGetWidth() / 2 - frame;
  const float top = centre.y - panel->fGetHeight() / 2 + frame, bottom = centre.y + panel->fGetHeight() / 2 - frame;
  if (at.x - r >= left && at.x + r <= right && at.y - r >= top && at.y + r <= bottom) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the button at (" << at.x << ", " << at.y << "), " << r << " in radius, leaves the paper ("
                                     << left << ", " << top << ") to (" << right << ", " << bottom << ")";
}

TEST_F(MenuPictures, CreditsAndTheFourHelpPages) {
  toPacks();
  click(m->options_button);
  rest();
  click(m->options_credits_button);
  rest();
  ASSERT_TRUE(m->credits_open);
  game.capture(output("menu_credits.png"));
  EXPECT_TRUE(sOnThePaper(m->credits_ok_button, m->credits_back));
  click(m->credits_ok_button);
  rest();
  ASSERT_FALSE(m->credits_open);
  game.pressKey(QEL::QVK_RETURN);
  rest();

  click(m->help_button);
  rest();
  EXPECT_TRUE(sOnThePaper(m->help_ok_button, m->help_panel));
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
