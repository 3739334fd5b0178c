// The trophies screen, the trophy box and the comics as a player sees them: the manager loaded stage by
// stage on the plain build's data set, drawn through OpenGL, read back and kept as PNG files in
// <build>/tests/pictures/ for a look. Skipped where the data set was not built.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "framework/gui/QLINEBOX.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_MENU_TOOLS.h"
#include "game/PLAYER_PROFILE.h"
#include "game/TROPHY.h"
#include "platform/QINPUT.h"
#include "platform/QVKEYS.h"
#include "support/game/game_harness.h"

using game_test::GameHarness;
using game_test::PICTURE;

namespace {

std::filesystem::path output(const std::string& name) {
  return std::filesystem::path(QEL_TEST_BINARY_DIR) / "tests" / "pictures" / name;
}

// Pixels in the rectangle that differ from the colour at its top-left corner.
int varied(const PICTURE& picture, int left, int top, int width, int height) {
  int count = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) count += picture.at(x, y) != picture.at(left, top);
  return count;
}

class ScreensPictures : public ::testing::Test {
 public:
  void SetUp() override {
    if (!game.usesRealData()) GTEST_SKIP() << "no data set in this build";
    game.start();
    game.openGamePacks("en");
    m = std::make_unique<MAHJONG_GAME_MANAGER>();
    int stage = 0;
    while (stage < 100) m->Initialize(stage);
    m->AddNewPlayer(L"Ann");
    ASSERT_NE(m->profile, nullptr);
    game.add([this] { m->fUpdate(); }, [this] { m->fRender(); });
  }
  // The game never destroys its manager: parked, with what it built, where the leak checker sees it.
  void TearDown() override {
    static auto* parked = new std::vector<MAHJONG_GAME_MANAGER*>();
    if (m) parked->push_back(m.release());
    TROPHY::localmngr = nullptr;
  }

  // Enters the state that next_state names and lets its fades and slides end.
  void enter() {
    m->SwitchTonewGameState();
    game.step(40);
  }

  GameHarness game{{.realData = true, .stepMs = 20, .openGl = true}};
  std::unique_ptr<MAHJONG_GAME_MANAGER> m;
};

// Pixels of the wall under the cards on the screen (each picture, and its texts right of it), seen with
// the cards hidden, that are not paper: the lacquered frame and the wood are darker.
int sCardsOffPaper(GameHarness& game, MAHJONG_GAME_MANAGER& m) {
  struct RECT {
    int left, top, right, bottom;
  };
  std::vector<RECT> under;
  for (const TROPHY* card : m.trophy_cards) {
    const QEL::QS_VECTOR2 at = card->fGetPos();
    const float half = card->picture->fGetWidth() / 2;
    // The letters' boxes hold a few pixels of padding beyond their ink.
    const float texts =
        std::max(menus::WidestLine(m.bold_font, card->title), menus::WidestLine(m.regular_font, card->description)) - 6;
    const RECT r = {static_cast<int>(at.x - half), static_cast<int>(at.y - card->picture->fGetHeight()),
                    static_cast<int>(at.x + 90 + texts), static_cast<int>(at.y) - 16};  // above its shelf board
    if (r.left >= 0 && r.right <= 1024) under.push_back(r);
  }
  EXPECT_EQ(under.size(), 6u) << "the cards of one page";
  std::array<TROPHY*, 12> cards{};
  std::swap_ranges(std::begin(m.trophy_cards), std::end(m.trophy_cards), cards.begin());
  const PICTURE wall = game.capture();
  std::swap_ranges(std::begin(m.trophy_cards), std::end(m.trophy_cards), cards.begin());
  int off = 0;
  for (const RECT& r : under) off += wall.darkerThan(300, r.left, r.top, r.right - r.left, r.bottom - r.top);
  return off;
}

TEST_F(ScreensPictures, TrophiesScreenAndTrophyBox) {
  m->profile->trophies = {1, 2, 4, 9, 10, 15, 18, 21, 24};
  m->LoadTrophies();
  m->next_state = GAME_STATE_TROPHIES;
  enter();
  ASSERT_EQ(m->trophies_shelf->fGetPos().x, 1024);
  const PICTURE first = game.capture(output("trophies_page1.png"));
  ASSERT_EQ(first.width, 1024);
  EXPECT_EQ(sCardsOffPaper(game, *m), 0) << "page 1";
  EXPECT_GT(varied(first, 480, 30, 200, 40), 50) << "the title";
  EXPECT_GT(varied(first, 380, 170, 60, 70), 200) << "trophy 2 on the top shelf";
  EXPECT_GT(varied(first, 500, 720, 150, 25), 30) << "the page caption";

  const QEL::QS_VECTOR2 arrow = m->page_arrow->fGetPos();
  game.click(static_cast<int>(arrow.x), static_cast<int>(arrow.y));
  game.step(40);
  ASSERT_EQ(m->trophies_page, 2);
  const PICTURE second = game.capture(output("trophies_page2.png"));
  EXPECT_GT(varied(second, 380, 370, 60, 70), 200) << "trophy 15 on the middle shelf";
  // Both pages alike: every card on the paper, and the shelves' front boards from the side panel to the
  // screen's edge.
  EXPECT_EQ(sCardsOffPaper(game, *m), 0) << "page 2";
  for (const PICTURE* page : {&first, &second})
    for (const int y : {768 - 110, 768 - 310, 768 - 510})
      EXPECT_EQ(page->darkerThan(330, 250, y + 6, 774, 1), 774)
          << "the shelf's front board at y " << y << " on page " << (page == &first ? 1 : 2);

  m->fEventShowOptions();
  game.step(40);
  game.capture(output("trophies_options.png"));
  game.pressKey(QEL::QVK_RETURN);
  game.step(40);
  ASSERT_FALSE(m->options_open);

  m->ShowTrophyMSG(3);
  game.step(40);
  const PICTURE box = game.capture(output("trophy_box.png"));
  EXPECT_GT(varied(box, 412, 430, 60, 70), 200) << "trophy 3 in the box";
}

TEST_F(ScreensPictures, StartAndEndComics) {
  m->LoadStartComics();
  ASSERT_NE(m->comics_text_sprite, nullptr);
  m->screen_mask->fSetColor(0xFFFFFFFF);
  enter();
  ASSERT_TRUE(game.runUntil([&] { return (m->comics_next_button->fGetSprite()->fGetColor(0) >> 24) == 255; }, 500));
  game.step(2);
  const PICTURE first = game.capture(output("comics_page1.png"));
  EXPECT_GT(varied(first, 10, 10, 300, 300), 5000) << "the first picture";
  EXPECT_GT(varied(first, 650, 330, 250, 60), 200) << "the player's line";

  const QEL::QS_VECTOR2 next = m->comics_next_button->fGetPos();
  game.click(static_cast<int>(next.x), static_cast<int>(next.y));
  ASSERT_TRUE(game.runUntil([&] { return m->comics_page == 2 && !m->screen_fade.active; }, 500));
  game.capture(output("comics_page2.png"));

  m->LoadEndComics();
  enter();
  game.step(60);
  const PICTURE end = game.capture(output("comics_end.png"));
  EXPECT_GT(varied(end, 400, 630, 224, 40), 100) << "the player's name";
}

// The longest name of one letter that the name box takes, typed as the player types it.
std::wstring LongestName(MAHJONG_GAME_MANAGER& m, wchar_t letter) {
  QEL::QC_GUI_LINEBOX* box = m.name_box->line_box;
  box->fClear();
  box->fSetFocus(true);
  for (int n = 0; n < 60; ++n) {
    QEL::qcINPUT->fEventKeyDown('A');
    QEL::qcINPUT->fEventText(letter);
    m.name_box->fUpdate();
    QEL::qcINPUT->fEventKeyUp('A');
    QEL::qcINPUT->fUpdate();
  }
  return box->fGetText();
}

TEST_F(ScreensPictures, EveryNameTheNameBoxTakesIsGreetedOnTheCard) {
  // The card of "Comic2.png" (419 pixels wide, its top-right corner at (1024, 1)): centred at (155, 266)
  // of the picture, 272 by 170, turned by -0.235 radians; the text keeps 8 pixels off its edge.
  const float cx = 1024 - 419 + 155, cy = 1 + 266, halfW = 272 / 2.0f - 8, halfH = 170 / 2.0f - 8;
  const float c = std::cos(-0.235f), s = std::sin(-0.235f);
  struct CASE {
    wchar_t letter;
    const char* what;
  };
  for (const CASE& k : {CASE{L'W', "the widest latin letter"}, CASE{L'\u0416', "the widest letter"},
                        CASE{L'i', "a narrow letter"}, CASE{L'\'', "the narrowest sign the box takes"}}) {
    SCOPED_TRACE(k.what);
    m->profile->name = LongestName(*m, k.letter);
    ASSERT_GE(m->profile->name.size(), 7u);
    m->LoadStartComics();
    if (m->game_state != GAME_STATE_START_COMICS) enter();
    // The page as it stands once every picture has faded in.
    m->screen_fade.active = false;
    for (QEL::QC_SPRITE* picture : m->comic_pictures) picture->fSetColor(0xFFFFFFFF);
    m->comics_next_button->fGetSprite()->fSetColor(0xFFFFFFFF);
    m->screen_mask->fSetColor(0x00000000u);
    game.step();
    const PICTURE with = game.capture(k.letter == L'i' ? output("comics_longest_name.png") : std::filesystem::path());
    QEL::QC_SPRITE* greeting = std::exchange(m->comics_text_sprite, nullptr);
    const PICTURE without = game.capture();
    m->comics_text_sprite = greeting;
    int drawn = 0, off = 0;
    for (int y = 0; y < with.height; ++y)
      for (int x = 0; x < with.width; ++x) {
        if (with.at(x, y) == without.at(x, y)) continue;
        ++drawn;
        const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
        const float u = dx * c + dy * s, v = -dx * s + dy * c;
        off += std::abs(u) > halfW || std::abs(v) > halfH;
      }
    EXPECT_GT(drawn, 1500) << "the greeting";
    EXPECT_EQ(off, 0) << "pixels of the greeting off the card";
  }
}

}  // namespace
