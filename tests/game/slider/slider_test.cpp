// The options slider dragged with scripted mouse moves and buttons.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/gui/QPROGRESS.h"
#include "game/SLIDER.h"
#include "support/game/game_harness.h"

using game_test::GameHarness;

namespace {

constexpr int LEFT = 1;

class Slider : public ::testing::Test {
 protected:
  void SetUp() override {
    game.write("sound_slider.png", GameHarness::png(400, 20));  // a bar 200 wide
    game.write("Runner_button.png", GameHarness::png(20, 30));
    game.start();
    slider = std::make_unique<SLIDER>(game.game()->fResGetImage("sound_slider.png"),
                                      game.game()->fResGetImage("Runner_button.png"));
    slider->fSetMinMax(0, 100);
    slider->fSetPos(500, 300);  // L 400, R 600
    // Level 30 puts the knob at 400 + 0.3 × 200 = 460, where every test starts.
    slider->fSetPercent(30);
    // Each frame records what fUpdate returned, so results holds one entry per stepped frame, in
    // order.
    game.add([&] { results.push_back(slider->fUpdate()); }, [&] { slider->fRender(); });
  }
  float knobX() const { return slider->knob->fGetPos().x; }
  // The cast drops any fraction of the bar's percent, so the level reads as a whole number.
  int level() const { return static_cast<int>(slider->bar->fGetPercent()); }

  GameHarness game;
  std::unique_ptr<SLIDER> slider;
  std::vector<int> results;
};

TEST_F(Slider, DragKeepsTheKnobOnTheBarAndSetsTheLevel) {
  EXPECT_EQ(knobX(), 460);
  game.moveTo(462, 310);  // on the knob, near its edge
  game.keyDown(LEFT);
  game.step(1);
  EXPECT_TRUE(slider->dragging);
  struct CASE {
    int mouseX;
    float knob;
    int level;
  };
  // During a drag the knob stops 10 pixels inside each end. Mouse 390 clamps to 410, which is (410
  // − 400) / 200 = 5 percent. Mouse 700 clamps to 590, which is 95 percent. Mouse 451 stays at 451
  // and reads as level 25.
  for (const CASE& c : {CASE{390, 410, 5}, CASE{700, 590, 95}, CASE{500, 500, 50}, CASE{451, 451, 25}}) {
    game.moveTo(c.mouseX, 700);  // far below the bar: the drag still follows x
    game.step(1);
    EXPECT_EQ(knobX(), c.knob) << c.mouseX;
    EXPECT_EQ(level(), c.level) << c.mouseX;
    EXPECT_EQ(slider->knob->fGetPos().y, 300);
  }
  game.moveTo(600, 700);
  game.keyUp(LEFT);
  game.step(2);
  EXPECT_EQ(knobX(), 451) << "the release does not move the knob";
  EXPECT_EQ(level(), 25);
  EXPECT_FLOAT_EQ(slider->fPercentGet(), 0.25f);
  // Six frames return 1: the press frame, the four moves and the first frame after the release.
  // Only the second frame after the release returns 0.
  EXPECT_EQ(results, (std::vector<int>{1, 1, 1, 1, 1, 1, 0}));
  EXPECT_FALSE(slider->dragging);
}

TEST_F(Slider, APressBesideTheKnobStartsNoDrag) {
  // 440 is 20 pixels left of the knob's centre at 460, 520 is 60 pixels right of it, and 200 is
  // off the bar altogether.
  for (const int x : {440, 520, 200}) {
    game.moveTo(x, 300);
    game.keyDown(LEFT);
    game.step(1);
    game.keyUp(LEFT);
    game.step(1);
  }
  // Each press and release takes two frames, and none of the six frames returns 1.
  EXPECT_EQ(results, std::vector<int>(6, 0));
  EXPECT_EQ(knobX(), 460);
  EXPECT_EQ(level(), 30);
}

TEST_F(Slider, SetPercentPlacesTheKnobFromEdgeToEdgeAndTheRangeStays0To100) {
  struct CASE {
    float percent;
    float knob;
    float fraction;
  };
  // A set level, unlike a drag, reaches the bar's ends. 150 clamps to 600 and −20 clamps to 400,
  // while 62.5 lands at 400 + 125 = 525.
  for (const CASE& c : {CASE{0, 400, 0}, CASE{150, 600, 1}, CASE{-20, 400, 0}, CASE{62.5f, 525, 0.625f}}) {
    slider->fSetPercent(c.percent);
    EXPECT_EQ(knobX(), c.knob) << c.percent;
    EXPECT_FLOAT_EQ(slider->fPercentGet(), c.fraction);
  }
  // The bar's range stays 0 to 100 whatever fSetMinMax is given.
  slider->fSetMinMax(5, 50);
  EXPECT_EQ(slider->bar->fGetMin(), 0);
  EXPECT_EQ(slider->bar->fGetMax(), 100);
  slider->fSetPos(100, 50);
  EXPECT_EQ(slider->fGetPos().x, 100);
  // With the bar centred on x 100, its left end is at 0, so level 62.5 keeps the knob 125 pixels
  // from that end.
  EXPECT_EQ(knobX(), 125) << "the knob follows the bar at the same level";
  EXPECT_EQ(slider->knob->fGetPos().y, 50);
}

}  // namespace
