/*
 * Tests robots that move a QS_TRANSFORM3. QC_BOT_MOVE heads for a point and snaps onto it on the
 * step after its time runs out, firing its end event only once. Move-on pushes by an offset with
 * no snap and ignores the stop and end-event messages. Move-loop and amplitude run alternating
 * legs until message 27 stops them. The Bézier movers add each step's change along the curve. The
 * tests check the time and speed derived from whichever of the two is missing, the positions step
 * by step, delays and overshoot, using a fixed dt from the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bot_fixture.h"
#include "framework/bots/QBOTS.h"
#include "framework/bots/QBOT_BEZIER.h"
#include "framework/bots/QBOT_MOVE.h"

using namespace QEL;
using qel_test::BotTest;

namespace {

// The message that stops a loop robot, which move-on answers with 0 and ignores.
constexpr int kStop = 27;

void expectAt(const QS_TRANSFORM3& node, float x, float y, float z, float tolerance = 1e-4f) {
  EXPECT_NEAR(node.position.x, x, tolerance);
  EXPECT_NEAR(node.position.y, y, tolerance);
  EXPECT_NEAR(node.position.z, z, tolerance);
}

using MoveTest = BotTest;

// The distance to (30,40) is 50, so speed 10 gives time 5 and the unit direction (0.6,0.8). Each
// 0.5 s step moves by (3,4), so ten steps land on the target while still returning 0. The eleventh
// step finishes.
TEST_F(MoveTest, SpeedGivesTimeAndUnitDirectionThenSnapsOneStepLaterAndFiresOnce) {
  setDt(0.5f);
  QS_TRANSFORM3 node;
  QC_BOT_MOVE bot(&node, 0, 10, 30, 40, 0, 0);
  EXPECT_EQ(bot.fGetTimeLeft(), 5.0f);
  EXPECT_NEAR(bot.fGetDirection().x, 0.6f, 1e-6f);
  EXPECT_NEAR(bot.fGetDirection().y, 0.8f, 1e-6f);
  bot.fMessage(kSetEndEvent, 0, 0, 0, eventValue(&m_event));
  for (int step = 1; step <= 10; ++step) {
    ASSERT_EQ(bot.fUpdate(), 0) << step;
    expectAt(node, 3.0f * static_cast<float>(step), 4.0f * static_cast<float>(step), 0);
  }
  EXPECT_TRUE(s_fired.empty());
  node.fMove(0.25f, 0, 0);  // the snap does not care where the steps left the node
  EXPECT_EQ(bot.fUpdate(), -113);
  EXPECT_EQ(node.position, QS_VECTOR3(30, 40, 0));
  EXPECT_EQ(s_fired, std::vector<EVENT_VALUE>{kDefault});
  EXPECT_EQ(bot.fUpdate(), -113);
  EXPECT_EQ(s_fired.size(), 1u) << "a finished robot stepped again fires no second end event";
}

// The distance is 50. Time 2 gives speed 25. Neither given means 1 s at speed 50. Speed 10 gives
// time 5. With both given, the direction stays the whole offset, with length 50.
TEST_F(MoveTest, MissingTimeOrSpeedComesFromTheDistance) {
  struct Case {
    float time, speed;
    float wantTime, wantSpeed;
    bool unit;
  };
  const Case cases[] = {
      {2, 0, 2, 25, true},   // speed from time
      {0, 0, 1, 50, true},   // one second
      {0, 10, 5, 10, true},  // time from speed
      {1, 2, 1, 2, false},   // both given: the direction keeps its length
  };
  for (const Case& c : cases) {
    QS_TRANSFORM3 node;
    QC_BOT_MOVE bot(&node, c.time, c.speed, 30, 40, 0, 0);
    EXPECT_EQ(bot.fGetTimeLeft(), c.wantTime) << c.time << " " << c.speed;
    EXPECT_EQ(bot.fGetSpeed(), c.wantSpeed) << c.time << " " << c.speed;
    EXPECT_NEAR(bot.fGetDirection().fLength(), c.unit ? 1.0f : 50.0f, 1e-5f);
  }
}

TEST_F(MoveTest, BothGivenMovesByTheWholeWayTimesSpeedPerSecond) {
  setDt(0.25f);
  QS_TRANSFORM3 node;
  // Both are given, so one step moves by offset × speed × dt = (30,40) × 2 × 0.25 = (15,20).
  QC_BOT_MOVE bot(&node, 1, 2, 30, 40, 0, 0);
  bot.fUpdate();
  expectAt(node, 15, 20, 0);
}

// A zero distance still gets the one-second default. Two 0.5 s steps hold still, and the third
// finishes.
TEST_F(MoveTest, TargetAtTheStartStandsStillForASecond) {
  setDt(0.5f);
  QS_TRANSFORM3 node;
  node.fSetPos(7, 8, 9);
  QC_BOT_MOVE bot(&node, 0, 0, 7, 8, 9, 0);
  EXPECT_EQ(bot.fUpdate(), 0);
  EXPECT_EQ(bot.fUpdate(), 0);
  EXPECT_EQ(node.position, QS_VECTOR3(7, 8, 9));
  EXPECT_EQ(bot.fUpdate(), -113);
}

// The 1 s delay takes two 0.5 s steps. The step that ends it measures the way from (5,0,0), so the
// distance 5 over 1 s gives speed 5, and the node does not move on that step. The next two steps
// reach 7.5 and then 10.
TEST_F(MoveTest, DelayMeasuresFromWhereTheNodeStandsWhenItEnds) {
  setDt(0.5f);
  QS_TRANSFORM3 node;
  QC_BOT_MOVE bot(&node, 1, 0, 10, 0, 0, 1);
  EXPECT_EQ(bot.fUpdate(), 0);
  node.fSetPos(5, 0, 0);  // free to be moved by others during the delay
  bot.fMessage(kSetEndEvent, 0, 0, 0, eventValue(&m_event));
  EXPECT_EQ(bot.fUpdate(), 0);
  EXPECT_EQ(node.position, QS_VECTOR3(5, 0, 0));
  EXPECT_EQ(bot.fGetSpeed(), 5.0f);
  bot.fUpdate();
  expectAt(node, 7.5f, 0, 0);
  bot.fUpdate();
  expectAt(node, 10, 0, 0);
  EXPECT_EQ(bot.fUpdate(), -113);
  EXPECT_EQ(s_fired.size(), 1u);
}

TEST_F(MoveTest, NegativeDelayStartsAtOnce) {
  setDt(0.5f);
  QS_TRANSFORM3 node;
  // With a delay below 0 the first step already moves: 10 × 0.5 = 5.
  QC_BOT_MOVE bot(&node, 1, 0, 10, 0, 0, -1);
  bot.fUpdate();
  expectAt(node, 5, 0, 0);
}

using MoveOnTest = BotTest;

TEST_F(MoveOnTest, PushesByTheOffsetOverItsTimeThenFinishesWithoutSnap) {
  setDt(0.25f);
  QS_TRANSFORM3 node;
  // An offset of 10 over 1 s moves 2.5 per 0.25 s step. The fifth step returns -113 and leaves the
  // node where the steps put it.
  std::unique_ptr<QC_BASE> bot(QC_BOTS::fMoveOn(&node, 1, 0, 10, 0, 7, 0));
  for (int step = 1; step <= 4; ++step) {
    ASSERT_EQ(bot->fUpdate(), 0) << step;
    expectAt(node, 2.5f * static_cast<float>(step), 0, 0);
  }
  EXPECT_EQ(bot->fUpdate(), -113);
  expectAt(node, 10, 0, 0);
}

TEST_F(MoveOnTest, KeepsTheBaseStateAndAnswersOnlyTheStep) {
  setDt(0.25f);
  QS_TRANSFORM3 node;
  std::unique_ptr<QC_BASE> bot(QC_BOTS::fMoveOn(&node, 1, 0, 10, 0, 0, 0));
  // Unlike the other factories' robots, move-on reports "nonamed", priority 0 and render level 1.
  EXPECT_TRUE(bot->fCheckName("nonamed"));
  EXPECT_EQ(bot->fGetPriority(), 0.0f);
  EXPECT_EQ(bot->fGetRenderLevel(), 1);
  EXPECT_EQ(bot->fMessage(kStop, 0, 0, 0, 0), 0);
  EXPECT_EQ(bot->fMessage(kSetEndEvent, 0, 0, 0, eventValue(&m_event)), 0);
  EXPECT_EQ(node.position, QS_VECTOR3());
  for (int i = 0; i < 5; ++i) bot->fUpdate();
  EXPECT_TRUE(s_fired.empty());
}

TEST_F(MoveOnTest, ZeroOffsetWithASpeedNeverDividesByItsZeroTime) {
  setDt(0);
  QS_TRANSFORM3 node;
  // A speed of 5 over a zero offset leaves time 0. A zero dt step must not move the node. The next
  // real step finishes it.
  QC_BOT_MOVE_ON bot(&node, 0, 5, 0, 0, 0, 0);
  EXPECT_EQ(bot.fUpdate(), 0);
  EXPECT_EQ(node.position, QS_VECTOR3());
  setDt(0.25f);
  EXPECT_EQ(bot.fUpdate(), -113);
}

using MoveLoopTest = BotTest;

TEST_F(MoveLoopTest, FirstLegGoesFromWhereTheNodeIsToBThenLegsAlternate) {
  setDt(0.5f);
  QS_TRANSFORM3 node;
  node.fSetPos(0, 50, 0);
  std::unique_ptr<QC_BASE> bot(QC_BOTS::fMoveLoop(&node, 1, 0, 0, 0, 0, 0, 100, 0, 0));
  EXPECT_TRUE(bot->fCheckName("bot_move_loop"));
  // The first leg runs from y 50 to B = 100 in 1 s, 25 per half step. Each leg ends with one step
  // that holds at its end. Then each 100-unit leg moves 50 per step: 100, 50, 0, hold, 50, 100,
  // hold, 50.
  const float want[] = {75, 100, 100, 50, 0, 0, 50, 100, 100, 50};
  for (float y : want) {
    ASSERT_EQ(bot->fUpdate(), 0);
    EXPECT_FLOAT_EQ(node.position.y, y);
  }
}

TEST_F(MoveLoopTest, StopFiresOnceAndFinishes) {
  setDt(0.5f);
  QS_TRANSFORM3 node;
  std::unique_ptr<QC_BASE> bot(QC_BOTS::fMoveLoop(&node, 1, 0, 0, 0, 0, 0, 100, 0, 0));
  bot->fMessage(kSetEndEvent, 0, 0, 0, eventValue(&m_event));
  bot->fUpdate();
  // Stop fires the end event at once and returns 0. A second stop fires nothing. Steps after that
  // return -113 without moving the node.
  EXPECT_EQ(bot->fMessage(kStop, 0, 0, 0, 0), 0);
  EXPECT_EQ(s_fired, std::vector<EVENT_VALUE>{kDefault});
  EXPECT_EQ(bot->fMessage(kStop, 0, 0, 0, 0), 0);
  EXPECT_EQ(s_fired.size(), 1u);
  const QS_VECTOR3 stopped = node.position;
  EXPECT_EQ(bot->fUpdate(), -113);
  EXPECT_EQ(bot->fUpdate(), -113);
  EXPECT_EQ(node.position, stopped);
}

TEST_F(MoveLoopTest, AmplitudeSwingsAlongTheNodesOwnUp) {
  // A null node makes the factory return null instead of a robot.
  EXPECT_EQ(QC_BOTS::fMoveAmplitude(nullptr, 1, 0, 10, 0), nullptr);
  setDt(0.5f);
  struct Case {
    float rotation, wantX, wantY;
  };
  // With an amplitude of 10, B lies at (100,190) for rotation 0 and at (110,200) for rotation π/2.
  // Each leg takes three 0.5 s steps, and the moves end at z 0, not at the starting z of 5.
  for (const Case& c : {Case{0, 100, 190}, Case{sfPI / 2, 110, 200}}) {
    QS_TRANSFORM3 node;
    node.fSetPos(100, 200, 5);
    node.fSetRotation(c.rotation);
    std::unique_ptr<QC_BASE> bot(QC_BOTS::fMoveAmplitude(&node, 1, 0, 10, 0));
    for (int i = 0; i < 3; ++i) bot->fUpdate();  // the first leg ends on B
    expectAt(node, c.wantX, c.wantY, 0);
    for (int i = 0; i < 3; ++i) bot->fUpdate();  // and the second on A, at z 0
    expectAt(node, 100, 200, 0);
  }
}

using BezierTest = BotTest;

TEST_F(BezierTest, QuadraticFollowsTheCurveAndSnapsOntoTheEnd) {
  setDt(0.25f);
  QS_TRANSFORM3 node;
  std::unique_ptr<QC_BASE> bot(
      QC_BOTS::fMoveQuadBezier(&node, QS_VECTOR3(50, 100, 0), QS_VECTOR3(100, 0, 0), 1, 0, 0));
  EXPECT_TRUE(bot->fCheckName("bot_move_quadbezier"));
  bot->fMessage(kSetEndEvent, 0, 0, 0, eventValue(&m_event));
  // From (0,0) through control (50,100) to (100,0), t 0.25 gives 2·0.25·0.75·(50,100) +
  // 0.0625·(100,0) = (25,37.5).
  const QS_VECTOR3 want[] = {{25, 37.5f, 0}, {50, 50, 0}, {75, 37.5f, 0}, {100, 0, 0}};
  for (const QS_VECTOR3& p : want) {
    ASSERT_EQ(bot->fUpdate(), 0);
    expectAt(node, p.x, p.y, p.z);
  }
  // The node is moved off the curve, and the finishing step still snaps exactly onto the end.
  node.fMove(0.5f, 0.5f, 0);
  EXPECT_EQ(bot->fUpdate(), -113);
  EXPECT_EQ(node.position, QS_VECTOR3(100, 0, 0));
  EXPECT_EQ(bot->fUpdate(), -113);
  EXPECT_EQ(s_fired, std::vector<EVENT_VALUE>{kDefault});
}

TEST_F(BezierTest, StepsAddToOtherMovesOfTheNode) {
  setDt(0.25f);
  QS_TRANSFORM3 node;
  QC_BOT_MOVE_QUADBEZIER bot(&node, QS_VECTOR3(50, 100, 0), QS_VECTOR3(100, 0, 0), 1, 0, 0);
  bot.fUpdate();
  node.fMove(0, 1000, 0);
  bot.fUpdate();
  // The curve's change from t 0.25 to 0.5 is (25,12.5), and it is added on top of the 1000 moved
  // by hand.
  expectAt(node, 50, 1050, 0);
}

TEST_F(BezierTest, TimeComesFromTheChordWhateverTheCurvesLength) {
  struct Case {
    float time, speed, want;
  };
  // The chord from (0,0) to (100,0) is 100 long. Speed 50 gives 2 s, and neither given gives 1 s.
  // A given time wins over the speed.
  for (const Case& c : {Case{0, 50, 2}, Case{0, 0, 1}, Case{1, 999, 1}}) {
    QS_TRANSFORM3 node;
    QC_BOT_MOVE_QUADBEZIER bot(&node, QS_VECTOR3(50, 300, 0), QS_VECTOR3(100, 0, 0), c.time, c.speed, 0);
    EXPECT_EQ(bot.fGetTime(), c.want) << c.time << " " << c.speed;
  }
}

TEST_F(BezierTest, DelayTakesTheStartWhereTheNodeStandsWhenItEnds) {
  setDt(0.5f);
  QS_TRANSFORM3 node;
  QC_BOT_MOVE_BEZIER bot(&node, {}, QS_VECTOR3(100, 0, 0), 1, 0, 0.5f);
  node.fSetPos(50, 0, 0);
  // The step that ends the 0.5 s delay takes the node's (50,0,0) as the start point. With no
  // controls, the points are just start and end, and the next half step lands at 75.
  bot.fUpdate();
  ASSERT_EQ(bot.fGetPoints().size(), 2u);
  EXPECT_EQ(bot.fGetPoints()[0], QS_VECTOR3(50, 0, 0));
  bot.fUpdate();
  expectAt(node, 75, 0, 0);
}

TEST_F(BezierTest, GeneralWithoutControlsRunsStraightAndStaysWhereTheStepsLeaveIt) {
  setDt(0.25f);
  QS_TRANSFORM3 node;
  std::unique_ptr<QC_BASE> bot(QC_BOTS::fMoveBezier(&node, {}, QS_VECTOR3(10, 0, 0), 1, 0, 0));
  EXPECT_TRUE(bot->fCheckName("bot_move_bezier"));
  // A straight run of 10 over 1 s moves 2.5 per step. The finishing step does not snap, so (3,3,3)
  // is kept.
  for (int step = 1; step <= 4; ++step) {
    ASSERT_EQ(bot->fUpdate(), 0);
    expectAt(node, 2.5f * static_cast<float>(step), 0, 0);
  }
  node.fSetPos(3, 3, 3);
  EXPECT_EQ(bot->fUpdate(), -113);
  EXPECT_EQ(node.position, QS_VECTOR3(3, 3, 3));
}

TEST_F(BezierTest, GeneralRunsThroughItsControlsInOrder) {
  setDt(0.5f);
  QS_TRANSFORM3 node;
  QC_BOT_MOVE_BEZIER bot(&node, {QS_VECTOR3(0, 100, 0), QS_VECTOR3(100, 100, 0)}, QS_VECTOR3(100, 0, 0), 1, 0, 0);
  // At t 0.5: 0.375·(0,100) + 0.375·(100,100) + 0.125·(100,0) = (50,75).
  bot.fUpdate();
  expectAt(node, 50, 75, 0);  // the cubic through the same four points at t 0.5
}

TEST_F(BezierTest, CubicOvershootsOnItsLastStepAndStaysThere) {
  setDt(0.3f);
  QS_TRANSFORM3 node;
  // Controls on thirds of a straight line make x = 100 t.
  std::unique_ptr<QC_BASE> bot(QC_BOTS::fMoveCubeBezier(&node, QS_VECTOR3(100.0f / 3, 0, 0),
                                                        QS_VECTOR3(200.0f / 3, 0, 0), QS_VECTOR3(100, 0, 0), 1, 0, 0));
  EXPECT_TRUE(bot->fCheckName("bot_move_cubebezier"));
  bot->fMessage(kSetEndEvent, 0, 0, 0, eventValue(&m_event));
  // The curve is walked by time without clamping. At 0.3 s per step, t reaches 0.3, 0.6, 0.9 and
  // 1.2, so x reaches 120. The looser tolerance allows for the thirds not being exact in float.
  for (float x : {30.0f, 60.0f, 90.0f, 120.0f}) {
    ASSERT_EQ(bot->fUpdate(), 0);
    expectAt(node, x, 0, 0, 1e-3f);
  }
  // The node stays at the overshoot. The end event fires once and only on this step.
  EXPECT_EQ(bot->fUpdate(), -113);
  expectAt(node, 120, 0, 0, 1e-3f);
  EXPECT_EQ(s_fired.size(), 1u);
}

}  // namespace
