// The tween robots over fixed steps of the harness's clock: each owner advances its robot with sfDt
// once per update, as the game's screens do.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "game/TWEEN_ROBOTS.h"
#include "support/game/game_harness.h"

using game_test::GameHarness;
using QEL::QS_VECTOR2;
using QEL::sfDt;

namespace {

class Tweens : public ::testing::Test {
 protected:
  // Runs `update` once per step of `ms` milliseconds, `steps` times.
  void run(uint32_t ms, int steps, const std::function<void()>& update) {
    // Each call adds another update to the harness, and earlier ones keep running in later steps.
    game.setStep(ms);
    game.add(update);
    game.step(steps);
  }
  std::unique_ptr<QEL::QC_SPRITE> sprite(uint32_t colour) {
    // white.png is the 4 by 4 picture written in SetUp.
    auto s = std::make_unique<QEL::QC_SPRITE>(game.game()->fResGetImage("white.png"));
    s->fSetColor(colour);
    return s;
  }
  void SetUp() override {
    game.write("white.png", GameHarness::png(4, 4));
    game.start();
  }
  GameHarness game;
};

TEST_F(Tweens, SlideReachesItsEndAndStopsInTheUpdateAfterPassingIt) {
  SLIDE_ROBOT slide;
  slide.Start(0, 100, 1);
  std::vector<float> values;
  std::vector<bool> active;
  // After 4 x 0.25 = 1 second the value is at 100. The fifth update still reports the slide
  // active, and only from the sixth does it read inactive.
  run(250, 7, [&] {
    values.push_back(slide.Update(sfDt));
    active.push_back(slide.isActive());
  });
  EXPECT_EQ(values, (std::vector<float>{25, 50, 75, 100, 100, 100, 100}));
  EXPECT_EQ(active, (std::vector<bool>{true, true, true, true, true, false, false}));
}

TEST_F(Tweens, SlideEndsExactlyOnItsEndValue) {
  // 10.1 + (-3.7 - 10.1) x 1 is -3.6999998 in floats.
  SLIDE_ROBOT slide;
  // In 70 ms steps the fifth update (0.35 s) passes the 0.3 s end. The test expects exactly -3.7
  // there, which plain interpolation at t = 1 would miss.
  slide.Start(10.1f, -3.7f, 0.3f);
  float last = 0;
  run(70, 6, [&] { last = slide.Update(sfDt); });
  EXPECT_EQ(last, -3.7f);
  EXPECT_EQ(slide.Get(), -3.7f);
}

TEST_F(Tweens, SlideOfNoLengthEndsAtOnceAndActivateHoldsItWhereItStands) {
  SLIDE_ROBOT slide;
  // With a length of 0, the first update ends the slide at its end value.
  slide.Start(-300, 384, 0);
  std::vector<float> values;
  run(10, 3, [&] { values.push_back(slide.Update(sfDt)); });
  EXPECT_EQ(values, (std::vector<float>{384, 384, 384}));
  EXPECT_FALSE(slide.isActive());

  SLIDE_ROBOT held;
  held.Start(0, 100, 1);
  game.add([&] { held.Update(sfDt); });
  game.setStep(100);
  // After one 100 ms step the held slide stands at 10 of its 0..100 run over one second.
  game.step(1);  // the earlier slide's update runs too; it is stopped and stays put
  // Activate(false) freezes the slide: the later steps leave it at 10.
  held.Activate(false);
  game.step(3);
  EXPECT_FLOAT_EQ(held.Get(), 10);
  EXPECT_EQ(held.Update(0.5f), 100) << "a stopped slide answers its end value";
  EXPECT_FLOAT_EQ(held.Get(), 10);
}

TEST_F(Tweens, FadeInSetsCornerZerosColourWithTheRisingAlphaOnAllCorners) {
  auto s = sprite(0);
  // Start with a fade-in puts corner 0's colour (red), with alpha 0, on all four corners,
  // overriding corners 1 to 3.
  s->fSetColor(0x80FF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF);
  FADE_IN_OUT_ROBOT fade;
  fade.Start(s.get(), 0.5f, true);
  for (int corner = 0; corner < 4; ++corner) EXPECT_EQ(s->fGetColor(corner), 0x00FF0000u);
  std::vector<uint32_t> colours;
  run(100, 6, [&] {
    fade.Update(sfDt);
    colours.push_back(s->fGetColor(3));
  });
  // 0.2 x 255 = 51, 0.4 x 255 = 102, then 153, 204; the fifth step ends the fade at 255.
  EXPECT_EQ(colours, (std::vector<uint32_t>{0x33FF0000, 0x66FF0000, 0x99FF0000, 0xCCFF0000, 0xFFFF0000, 0xFFFF0000}));
  EXPECT_FALSE(fade.active);
}

TEST_F(Tweens, FadeWhoseFrameCoversItOrOfNoLengthEndsAtItsEndValue) {
  struct CASE {
    float duration;
    uint32_t stepMs;
    bool fadeIn;
    uint32_t alpha;  // after one update
  };
  std::function<void()> owner;
  // One callback is registered once and pointed at each case's fade in turn. Adding one per case
  // would leave earlier callbacks calling fades that have gone out of scope.
  game.add([&] { owner(); });
  for (const CASE& c : {CASE{0.5f, 600, true, 0xFF}, CASE{0.5f, 500, false, 0x00}, CASE{0, 10, true, 0xFF},
                        CASE{0, 10, false, 0x00}}) {
    SCOPED_TRACE(c.duration);
    auto s = sprite(0xFF123456);
    FADE_IN_OUT_ROBOT fade;
    fade.Start(s.get(), c.duration, c.fadeIn);
    owner = [&] { fade.Update(sfDt); };
    game.setStep(c.stepMs);
    game.step(1);
    EXPECT_EQ(s->fGetColor(0), (c.alpha << 24) | 0x123456u);
    EXPECT_FALSE(fade.active);
  }
}

TEST_F(Tweens, FadeOutOverTwoHalfSteps) {
  auto s = sprite(0xFFFFFFFF);
  FADE_IN_OUT_ROBOT fade;
  fade.Start(s.get(), 0.5f, false);
  // Starting a fade-out leaves the colour as it is, at full alpha.
  EXPECT_EQ(s->fGetColor(0), 0xFFFFFFFFu);
  std::vector<uint32_t> alphas;
  run(300, 2, [&] {
    fade.Update(sfDt);
    alphas.push_back(s->fGetColor(0) >> 24);
  });
  // 1 - 0.6 is 0.39999998 in floats: 101.99 of 255, cut to 101; the second step passes the end.
  EXPECT_EQ(alphas, (std::vector<uint32_t>{101, 0}));
  EXPECT_FALSE(fade.active);
}

TEST_F(Tweens, IntValueStepsToItsEndAndStopsInTheUpdateAfter) {
  int value = 0;
  PTR_ROBOT<int> robot;
  robot.Start(&value, 10, 1);
  std::vector<int> values;
  std::vector<bool> active;
  run(300, 5, [&] {
    robot.Update(sfDt);
    values.push_back(value);
    active.push_back(robot.active);
  });
  // In 300 ms steps over 1 second toward 10: 0.3 x 10 = 3, then 6 and 9. At 1.2 s the value is
  // held at 10 while the robot stays active, and the update after that stops it.
  EXPECT_EQ(values, (std::vector<int>{3, 6, 9, 10, 10}));
  EXPECT_EQ(active, (std::vector<bool>{true, true, true, true, false}));
}

TEST_F(Tweens, FloatValueEndsExactlyAndShortRunsEndAtOnce) {
  float value = 10.1f;
  PTR_ROBOT<float> robot;
  robot.Start(&value, -3.7f, 0.3f);
  run(70, 6, [&] { robot.Update(sfDt); });
  EXPECT_EQ(value, -3.7f);

  // A 0.07 s update covers both a run of length 0 and one of 0.05 s, so each lands on 5 and stops.
  for (const float duration : {0.0f, 0.05f}) {
    float v = 1;
    PTR_ROBOT<float> quick;
    quick.Start(&v, 5, duration);
    quick.Update(0.07f);
    EXPECT_EQ(v, 5) << duration;
    EXPECT_FALSE(quick.active);
  }
  int counter = 7;
  PTR_ROBOT<int> down;
  down.Start(&counter, -2, 0.1f);
  // An update equal to the duration lands exactly on the end, here going down from 7 to -2.
  down.Update(0.1f);
  EXPECT_EQ(counter, -2);
}

TEST_F(Tweens, BezierFollowsTheCurveAndTheCallersFlagTurnsOffAfterTheEnd) {
  QUAD_BEZIER_ROBOT path;
  // The update is given the start (0, 0), and (50, 100) acts as the control point: at t = 0.25, x
  // = 2 x 0.75 x 0.25 x 50 + 0.0625 x 100 = 25 and y = 0.375 x 100 = 37.5.
  path.SetUp(QS_VECTOR2(50, 100), QS_VECTOR2(100, 0), 1);
  float elapsed = 0;
  bool running = true;
  std::vector<QS_VECTOR2> points;
  std::vector<bool> flags;
  run(250, 5, [&] {
    points.push_back(path.Update(QS_VECTOR2(0, 0), &elapsed, &running, sfDt));
    flags.push_back(running);
  });
  const std::vector<QS_VECTOR2> expected = {{25, 37.5f}, {50, 50}, {75, 37.5f}, {100, 0}, {100, 0}};
  ASSERT_EQ(points.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_FLOAT_EQ(points[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(points[i].y, expected[i].y) << i;
  }
  EXPECT_EQ(flags, (std::vector<bool>{true, true, true, true, false}));

  // Once the flag is off, an update answers (0, 0) whatever start it is given, and the caller's
  // elapsed stays at the duration, 1, rather than growing to 1.25.
  const QS_VECTOR2 idle = path.Update(QS_VECTOR2(7, 7), &elapsed, &running, 0.25f);
  EXPECT_EQ(idle.x, 0);
  EXPECT_EQ(idle.y, 0);
  EXPECT_EQ(elapsed, 1);
}

TEST_F(Tweens, BezierWhoseFrameCoversItLandsOnItsEnd) {
  for (const float duration : {0.0f, 0.2f}) {
    QUAD_BEZIER_ROBOT path;
    path.SetUp(QS_VECTOR2(5, 5), QS_VECTOR2(-40, 12.5f), duration);
    float elapsed = 0;
    bool running = true;
    // Both durations fit within the 0.25 s update, so the first point is already the end (-40,
    // 12.5).
    const QS_VECTOR2 first = path.Update(QS_VECTOR2(1, 1), &elapsed, &running, 0.25f);
    EXPECT_EQ(first.x, -40) << duration;
    EXPECT_EQ(first.y, 12.5f);
    // A path of no length is over at once; a longer one turns the flag off in the next update.
    EXPECT_EQ(running, duration > 0);
    if (!running) continue;
    const QS_VECTOR2 second = path.Update(QS_VECTOR2(1, 1), &elapsed, &running, 0.25f);
    EXPECT_EQ(second.x, -40);
    EXPECT_FALSE(running);
  }
}

}  // namespace
