// The trophy card: where each id stands on the shelf, its picture and texts, with and without a
// strings table.
#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "platform/QRENDER.h"
#include "game/TROPHY.h"
#include "support/game/game_harness.h"

using game_test::GameHarness;

namespace {

// Twenty-six trophy elements, ids 1 to 26, each naming picture trophyN.png and title key titleN;
// only trophy1.png and trophy9.png are written, so the others have no picture file.
std::string definitions() {
  std::string xml;
  for (int id = 1; id <= 26; ++id)
    xml += "<trophy id=\"" + std::to_string(id) + "\" pic=\"trophy" + std::to_string(id) + ".png\" title=\"title" +
           std::to_string(id) + "\"/>";
  return xml;
}

class Trophy : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 0.5 is the half line of space the description expectations add below the title's lines:
    // 1.5 x 8 after one title line, 2.5 x 8 after two.
    game.write("consts.xml", R"(<mahjong_consts trophies_store_header_text_space="0.5"/>)");
    game.write("trophy9.png", GameHarness::png(40, 60));
    game.write("trophy1.png", GameHarness::png(50, 70));
    game.write("concealed.png", GameHarness::png(30, 30));
    // title3 and tr3 are empty, so card 3 has no text to draw; title9 spans two lines.
    game.write("strings.xml", game_test::stringsTable({{"title1", "Early bird"},
                                                       {"tr1", "Clear a level"},
                                                       {"title9", "Two\nlines"},
                                                       {"tr9", "Nine"},
                                                       {"title3", ""},
                                                       {"tr3", ""}}));
    game.start();
    ASSERT_TRUE(trophies.load_string(definitions().c_str()));
    // localmngr is static and read by every card built after this, so TearDown sets it back to
    // null.
    TROPHY::localmngr = game.loadStrings();
    // The render callback uses whatever card and fonts the fixture holds at that step, so a test
    // may rebuild the card or swap the fonts between steps.
    game.add({}, [&] {
      if (card) card->fRender(titleFont, textFont);
    });
  }
  void TearDown() override { TROPHY::localmngr = nullptr; }

  void build(int id) { card = std::make_unique<TROPHY>(id, &trophies); }

  GameHarness game;
  pugi::xml_document trophies;
  std::unique_ptr<TROPHY> card;
  QEL::QC_FONT* titleFont = nullptr;
  QEL::QC_FONT* textFont = nullptr;
};

TEST_F(Trophy, StandsOnTheShelfByItsId) {
  struct CASE {
    int id;
    float x, y;
  };
  // The first page's columns are at x 415 and 741 and its rows at y 252, 452 and 652; the second
  // page adds 1425 to x (415 + 1425 = 1840). Ids outside 1..26 go to (-1000, -1000). A negative id
  // stands for its absolute value, so -27 is out of range like 27.
  const CASE cases[] = {{1, 415, 252},    {3, 415, 252},    {4, 741, 252},       {8, 741, 252},
                        {9, 415, 452},    {10, 741, 452},   {11, 415, 652},      {12, 741, 652},
                        {13, 1840, 252},  {14, 2166, 252},  {15, 1840, 452},     {17, 1840, 452},
                        {18, 2166, 452},  {20, 2166, 452},  {21, 1840, 652},     {23, 1840, 652},
                        {24, 2166, 652},  {26, 2166, 652},  {0, -1000, -1000},   {27, -1000, -1000},
                        {-27, -1000, -1000}, {-2147483647 - 1, -1000, -1000}};
  for (const CASE& c : cases) {
    build(c.id);
    EXPECT_EQ(card->fGetPos().x, c.x) << c.id;
    EXPECT_EQ(card->fGetPos().y, c.y) << c.id;
  }
  // The halves of the width are whole pixels: an odd width places as the even one below it.
  for (const int width : {1024, 1025}) {
    EXPECT_EQ(TROPHY::PlaceOf(4, width, 768).x, 741);
    EXPECT_EQ(TROPHY::PlaceOf(1, width, 768).x, 415);
  }
  // At 1280 by 1024, x moves by half of the 256 extra pixels of width (741 + 128 = 869) and y by
  // all 256 extra pixels of height (652 + 256 = 908).
  EXPECT_EQ(TROPHY::PlaceOf(24, 1280, 1024).x, 869 + 1425);
  EXPECT_EQ(TROPHY::PlaceOf(24, 1280, 1024).y, 908);
}

TEST_F(Trophy, AConcealedCardShowsTheConcealedPictureWithItsOwnTexts) {
  // A negative id conceals the card: its id becomes 9 and it uses concealed.png, but it keeps
  // trophy 9's texts and place.
  build(-9);
  EXPECT_EQ(card->id, 9);
  EXPECT_EQ(card->picture->fGetTexture(), game.game()->fResGetImage("concealed.png"));
  EXPECT_EQ(card->title, L"Two\nlines");
  EXPECT_EQ(card->description, L"Nine");
  EXPECT_EQ(card->fGetPos().x, 415);
  EXPECT_EQ(card->fGetPos().y, 452);
  build(9);
  EXPECT_EQ(card->picture->fGetTexture(), game.game()->fResGetImage("trophy9.png"));
  EXPECT_EQ(card->picture->fGetWidth(), 40);
}

TEST_F(Trophy, DrawsTheTitleAndTheDescriptionBelowTheTitlesLines) {
  titleFont = textFont = game.testFont();
  build(1);
  game.step(1);
  const game_test::DRAWN_TEXT* title = game.findText("Early bird");
  const game_test::DRAWN_TEXT* description = game.findText("Clear a level");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(description, nullptr);
  // The texts stand 90 pixels right of the picture's x (415 + 90) and start 145 above its y (252 -
  // 145 = 107).
  EXPECT_EQ(title->x, 505);
  EXPECT_EQ(title->y, 107);
  EXPECT_EQ(title->hotSpot, 0);
  EXPECT_EQ(description->x, 505);
  EXPECT_EQ(description->y, 252 - 145 + 1.5f * 8);  // one title line and half a line of space
  EXPECT_EQ(titleFont->fGetHotSpot(), 4) << "the alignment goes back to the centre";

  build(9);
  card->fSetPos(100.5f, 300);
  game.step(1);
  ASSERT_NE(game.findText("Nine"), nullptr);
  EXPECT_EQ(game.findText("Nine")->y, 300 - 145 + 2.5f * 8) << "two title lines";
  // 100.5 + 90 is 190.5, and the drawn x is cut to 190.
  EXPECT_EQ(game.findText("Nine")->x, 190);
}

TEST_F(Trophy, ACardWithoutTextsOrFontsDrawsOnlyItsPicture) {
  titleFont = textFont = game.testFont();
  build(3);
  game.step(1);
  EXPECT_TRUE(game.texts().empty());
  EXPECT_EQ(game.lastFrameDraws().size(), 1u);

  build(1);
  // With both fonts null, card 1 draws nothing but its picture, even though it has texts.
  titleFont = textFont = nullptr;
  game.step(1);
  EXPECT_TRUE(game.texts().empty());
  EXPECT_EQ(game.lastFrameDraws().size(), 1u);

  textFont = game.testFont();  // a description font alone measures with itself
  game.step(1);
  ASSERT_EQ(game.texts().size(), 1u);
  EXPECT_EQ(game.texts()[0].y, 252 - 145 + 1.5f * 8);
}

TEST_F(Trophy, WithoutAStringsTableEveryTextReadsAsAMissingKey) {
  // Cleared here rather than in SetUp, so the cards built below look their keys up without a
  // table.
  TROPHY::localmngr = nullptr;
  titleFont = textFont = game.testFont();
  build(1);
  EXPECT_EQ(card->title, L"etwas");
  EXPECT_EQ(card->description, L"etwas");
  game.step(1);
  EXPECT_EQ(game.texts().size(), 2u);

  build(40);  // no definition: the default picture, the missing title key, still the description key
  EXPECT_EQ(card->picture->fGetTexture(), QEL::qcRENDER->fGetDefaultTexture());
  EXPECT_EQ(card->description, L"etwas");
}

}  // namespace
