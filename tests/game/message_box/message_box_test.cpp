// The message box over scripted answers: its slide in and out, its buttons' places, and what each
// click or key makes Update answer.
#include <gtest/gtest.h>

#include <vector>

#include "framework/SERVICE/QGAME.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/BASE_MESSAGE_BOX.h"
#include "game/MAHJONG_CONSTS.h"
#include "platform/QVKEYS.h"
#include "support/game/game_harness.h"

using game_test::GameHarness;
using QEL::QVK_ESCAPE;
using QEL::QVK_RETURN;

namespace {

class MessageBox : public ::testing::Test {
 protected:
  void SetUp() override {
    game.write("consts.xml", R"(<mahjong_consts><colors text="FF112233"/></mahjong_consts>)");
    game.write("Dark_back.png", GameHarness::png(8, 8, 0x000000FF));
    game.write("Message_back.png", GameHarness::png(400, 260));
    game.write("Ok_middle.png", GameHarness::png(300, 40));      // five frames of 60 x 40
    game.write("Delete_middle.png", GameHarness::png(300, 40));
    game.start();
    _fade_in_out_time = 0.5f;  // four updates of 125 ms
    box = std::make_unique<BASE_MESSAGE_BOX>();
    game.add([&] { results.push_back(box->Update()); }, [&] { rendered = box->Render(game.testFont()); });
  }
  void TearDown() override { _fade_in_out_time = 0; }

  // Shows the box at the centre and runs until its slide is over, so that the next update takes input.
  void showAndWait(bool yesNo) {
    if (yesNo) box->ShowYN(L"Leave the level?", 512, 384);
    else box->ShowOK(L"Trophy!", 512, 384);
    ASSERT_TRUE(game.runUntil([&] { return !box->slide.isActive(); }, 50));
    results.clear();
    game.clearSounds();
  }

  GameHarness game{{.stepMs = 125}};
  std::unique_ptr<BASE_MESSAGE_BOX> box;
  std::vector<int> results;
  bool rendered = false;
};

TEST_F(MessageBox, SlidesDownFromAboveThenPlacesItsButtonsBelowItsCentre) {
  box->ShowYN(L"Leave the level?", 512, 384);
  EXPECT_EQ(box->GetPos().y, -300);
  game.step(1);
  EXPECT_EQ(box->GetPos().y, -300 + 684 * 0.25f);
  EXPECT_EQ(box->ok_button->fGetPos().y, box->GetPos().y + 131);
  // Reaches 384 in the fourth update, stays on through the fifth and turns the slide off in the sixth.
  game.step(5);
  EXPECT_EQ(results, std::vector<int>(6, MSGBOX_ANIMATING));
  EXPECT_FALSE(box->slide.isActive());
  EXPECT_EQ(box->GetPos().x, 512);
  EXPECT_EQ(box->GetPos().y, 384);
  EXPECT_EQ(box->ok_button->fGetPos().x, 452);
  EXPECT_EQ(box->ok_button->fGetPos().y, 515);
  EXPECT_EQ(box->delete_button->fGetPos().x, 572);
  EXPECT_EQ(box->delete_button->fGetPos().y, 515);
  EXPECT_EQ(box->dark_back->fGetColor(0) >> 24, 255u) << "the backdrop has faded in";

  box->ShowOK(L"Trophy!", 512, 384);
  EXPECT_EQ(box->ok_button->fGetPos().x, 512);
}

TEST_F(MessageBox, AnswersScriptedClicksAndKeys) {
  enum ACTION { CLICK_FIRST, CLICK_SECOND, ENTER, ESCAPE };
  struct CASE {
    bool yesNo;
    ACTION action;
    int answer;
    bool sound;
  };
  const CASE cases[] = {
      {true, CLICK_FIRST, MSGBOX_CONFIRMED, true}, {true, ENTER, MSGBOX_CONFIRMED, true},
      {true, CLICK_SECOND, MSGBOX_DECLINED, true}, {true, ESCAPE, MSGBOX_DECLINED, true},
      {false, CLICK_FIRST, MSGBOX_CONFIRMED, true}, {false, ENTER, MSGBOX_CONFIRMED, true},
      {false, ESCAPE, 0, false},                  {false, CLICK_SECOND, 0, false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::string(c.yesNo ? "yes/no, action " : "ok, action ") + std::to_string(c.action));
    showAndWait(c.yesNo);
    const float firstX = c.yesNo ? 452 : 512;
    switch (c.action) {
      case CLICK_FIRST: game.click(static_cast<int>(firstX), 515); break;
      case CLICK_SECOND: game.click(572, 515); break;
      case ENTER: game.pressKey(QVK_RETURN); break;
      case ESCAPE: game.pressKey(QVK_ESCAPE); break;
    }
    EXPECT_EQ(results, (std::vector<int>{0, c.answer}));
    EXPECT_EQ(game.sounds(), c.sound ? std::vector<std::string>{"button_click.ogg"} : std::vector<std::string>{});
    // Every box leaves the screen before the next case.
    if (c.answer != MSGBOX_DECLINED) box->Hide();
    ASSERT_TRUE(game.runUntil([&] { return !box->fIsShowYN() && !box->fIsShowOK(); }, 50));
    game.moveTo(0, 0);
    game.step(1);
  }
}

TEST_F(MessageBox, DeclinedSlidesOutAnswering109ThenHides) {
  showAndWait(true);
  game.pressKey(QVK_ESCAPE);
  game.step(9);
  // -1, then six updates of sliding, one that finds the box above the screen and hides it, then 0.
  std::vector<int> expected = {0, MSGBOX_DECLINED};
  expected.insert(expected.end(), 7, MSGBOX_ANIMATING);
  expected.push_back(0);
  expected.push_back(0);
  EXPECT_EQ(results, expected);
  EXPECT_FALSE(box->fIsShowYN());
  EXPECT_FALSE(rendered);
  EXPECT_EQ(box->dark_back->fGetColor(0) >> 24, 0u);
}

TEST_F(MessageBox, ConfirmedStaysAndAnswersEveryEnterUntilHidden) {
  showAndWait(true);
  game.pressKey(QVK_RETURN);
  game.pressKey(QVK_RETURN);
  EXPECT_EQ(results, (std::vector<int>{0, 1, 0, 1}));
  EXPECT_TRUE(box->fIsShowYN());
  EXPECT_EQ(box->GetPos().y, 384);
  box->Hide();
  game.step(1);
  EXPECT_EQ(results.back(), MSGBOX_ANIMATING);
}

TEST_F(MessageBox, AnEnterReleasedWhileSlidingIsLost) {
  box->ShowYN(L"Restart?", 512, 384);
  game.step(4);
  game.pressKey(QVK_RETURN);  // released in the sixth update, which still slides
  game.step(2);
  for (int result : results) EXPECT_EQ(result == MSGBOX_CONFIRMED, false);
  EXPECT_TRUE(game.sounds().empty());
  game.pressKey(QVK_RETURN);
  EXPECT_EQ(results.back(), MSGBOX_CONFIRMED);
}

TEST_F(MessageBox, DrawsItsTextInTheTextColourAboveItsCentre) {
  box->ShowOK(L"Trophy!", 512.7f, 384);
  game.step(6);
  ASSERT_TRUE(rendered);
  const game_test::DRAWN_TEXT* text = game.findText("Trophy!");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->x, 512);
  EXPECT_EQ(text->y, 378);
  EXPECT_EQ(text->colour, 0xFF112233u);
  // Backdrop, box and one button: three quads while the box is shown in OK mode (plus the text).
  size_t vertices = 0;
  for (const QEL::QS_DEVICE_CALL* draw : game.lastFrameDraws()) vertices += draw->vertices.size();
  EXPECT_EQ(vertices, 4u * (3 + 7));
}

TEST_F(MessageBox, WithNoSlideTimeTheBoxComesDownAtOnce) {
  _fade_in_out_time = 0;
  box->ShowYN(L"Quit?", 512, 384);
  game.step(3);
  EXPECT_EQ(results, (std::vector<int>{MSGBOX_ANIMATING, MSGBOX_ANIMATING, 0}));
  EXPECT_EQ(box->GetPos().y, 384);
  EXPECT_TRUE(box->fIsShowYN());
  EXPECT_EQ(box->dark_back->fGetColor(0) >> 24, 255u);
  game.pressKey(QVK_RETURN);
  EXPECT_EQ(results.back(), MSGBOX_CONFIRMED);
}

}  // namespace
