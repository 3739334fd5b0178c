// The message box, the loading screen and trophy cards drawn through OpenGL with the game's own
// pictures and fonts (the plain build's data set), read back and kept as PNG files in
// <build>/tests/pictures/ for a look. Skipped where the data set was not built.
#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/SERVICE/QGAME.h"
#include "game/BASE_MESSAGE_BOX.h"
#include "game/LOADING_SCREEN.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/TROPHY.h"
#include "support/game/game_harness.h"

using game_test::GameHarness;
using game_test::PICTURE;

namespace {

// Taken as the colour of a screen where nothing is drawn: the tests expect drawn pixels to differ
// from it, and the dark backdrop to be less bright than it.
constexpr uint32_t CLEAR = 0xFF444444;

std::filesystem::path output(const std::string& name) {
  return std::filesystem::path(QEL_TEST_BINARY_DIR) / "tests" / "pictures" / name;
}

// Sums the three low colour bytes and ignores the top one, so the result runs from 0 to 765; CLEAR
// gives 3 × 0x44 = 204.
int brightness(uint32_t colour) { return ((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF); }

// Pixels in the rectangle that differ from the colour at its top-left corner.
int varied(const PICTURE& picture, int left, int top, int width, int height) {
  // Every pixel is compared with the corner's, so a one-colour rectangle counts 0, and a 224 × 40
  // rectangle counts at most 8959 because the corner never differs from itself.
  int count = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) count += picture.at(x, y) != picture.at(left, top);
  return count;
}

// Each test runs on the real data set, with these files written over it before the start, so the
// colours, the loading screen and the strings are the test's own; a build without the data set
// skips before any of this.
class Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game.usesRealData()) GTEST_SKIP() << "no data set in this build";
    game.write("XML/config/consts.xml",
               R"(<mahjong_consts trophies_store_header_text_space="0.3"><colors title="FFF2D27A" text="FF3B2A1C"/></mahjong_consts>)");
    // One splash of 0.25 s, and the percentage centred at (512, 560), which the loading test reads
    // in the 60 × 30 rectangle that starts at (482, 545).
    game.write("XML/config/loading_screen.xml",
               R"(<loading_screen font="loading_font" time_per_splash="0.25" percent_pos="512 560">
                    <splashes><s param="Resources/data/logos/splash.png"/></splashes>
                    <background param="loading_back.jpg"/></loading_screen>)");
    game.write("data/localization/en/strings.xml",
               game_test::stringsTable({{"loading_font", "bold.fnt"},
                                        {"bold_font_stroke_png", "bold_stroke_0.png"},
                                        {"first_pair", "First Pair"},
                                        {"tr1", "Remove your first pair\nof tiles."},
                                        {"secret", "A Secret"},
                                        {"tr9", "Keep playing to\nfind out."}}));
    game.start();
    game.openGamePacks("en");
    // The box's slide reads this global, and TearDown puts it back to 0.
    _fade_in_out_time = 0.25f;
  }
  void TearDown() override {
    _fade_in_out_time = 0;
    // The fonts come from new in font(); a test that made none deletes null pointers, which does
    // nothing.
    delete bold;
    delete regular;
  }

  // A game font as the game's font loading makes it: centred, with its letter spacing.
  QEL::QC_FONT* font(const char* description, const char* page, int spacing) {
    pugi::xml_document* document = game.game()->fResGetXmlDocument(description);
    EXPECT_NE(document, nullptr) << description;
    if (!document) return nullptr;
    // The description document is freed as soon as the font is built from it; a missing
    // description fails the expectation and returns a null font.
    auto* made = new QEL::QC_FONT(document->child("font"), game.game()->fResGetImage(page), 600);
    game.game()->fResFreeXmlDocument(document);
    made->fSetHotSpot(QEL::QETEC::CENTER);
    made->fSetLetterSpacing(spacing);
    return made;
  }

  // Steps of 50 ms: the message box test's eight steps give 400 ms, which is past its 0.25 s
  // slide.
  GameHarness game{{.realData = true, .stepMs = 50, .openGl = true}};
  QEL::QC_FONT* bold = nullptr;
  QEL::QC_FONT* regular = nullptr;
};

TEST_F(Pictures, MessageBox) {
  regular = font("regular.fnt", "regular_0.png", -8);
  BASE_MESSAGE_BOX box;
  game.add([&] { box.Update(); }, [&] { box.Render(regular); });
  box.ShowYN(L"Do you really want to leave\nthis level?", 512, 384);
  game.step(8);
  const PICTURE picture = game.capture(output("message_box.png"));
  ASSERT_EQ(picture.width, 1024);
  EXPECT_LT(brightness(picture.at(5, 5)), brightness(CLEAR)) << "the backdrop darkens the screen";
  EXPECT_NE(picture.at(512, 300), picture.at(5, 5)) << "the box";
  EXPECT_GT(varied(picture, 400, 350, 224, 40), 100) << "the text";
  // The Yes and No buttons are centred at (452, 515) and (572, 515), and their frames are 60 × 40,
  // so each rectangle starts 30 pixels left of its button's centre and 20 above it.
  EXPECT_GT(varied(picture, 422, 495, 60, 40), 100) << "the Yes button";
  EXPECT_GT(varied(picture, 542, 495, 60, 40), 100) << "the No button";
}

TEST_F(Pictures, LoadingScreen) {
  LOADING_SCREEN screen(game.loadStrings());
  ASSERT_EQ(screen.splashes.size(), 1u);
  game.add([&] { screen.fUpdate(); }, [&] { screen.fRender(42); });
  // Captured before any step, so the splash is still on; the six steps of 50 ms that follow run
  // past its 0.25 s.
  const PICTURE splash = game.capture(output("loading_splash.png"));
  EXPECT_GT(varied(splash, 312, 284, 400, 200), 1000);
  game.step(6);
  ASSERT_TRUE(screen.fIsDone());
  ASSERT_NE(screen.font, nullptr) << "loaded once the splash is over";
  const PICTURE loading = game.capture(output("loading_percent.png"));
  EXPECT_GT(varied(loading, 482, 545, 60, 30), 50) << "the percentage";
}

TEST_F(Pictures, TrophyCards) {
  bold = font("bold.fnt", "bold_0.png", -3);
  regular = font("regular.fnt", "regular_0.png", -8);
  pugi::xml_document trophies;
  trophies.load_string(R"(<trophy id="1" pic="trophy01.png" title="first_pair"/><trophy id="9" pic="trophy09.png" title="secret"/>)");
  // The constructors read the titles through this static, so it is set only around them.
  TROPHY::localmngr = game.loadStrings();
  TROPHY first(1, &trophies);
  // The negative id gives the concealed card of trophy 9.
  TROPHY concealed(-9, &trophies);
  TROPHY::localmngr = nullptr;
  game.add({}, [&] {
    bold->fSetColor(MAHJONG_CONSTS::GetInstance()->color_title);
    regular->fSetColor(0xFFFFFFFF);
    first.fRender(bold, regular);
    concealed.fRender(bold, regular);
  });
  const PICTURE picture = game.capture(output("trophy_cards.png"));
  EXPECT_NE(picture.at(415, 252 - 75), CLEAR) << "the first card's picture";
  EXPECT_NE(picture.at(415, 452 - 75), CLEAR) << "the concealed card's picture";
  EXPECT_GT(varied(picture, 505, 107, 150, 30), 50) << "the first card's title";
  EXPECT_GT(varied(picture, 505, 320, 150, 40), 50) << "the concealed card's description";
}

}  // namespace
