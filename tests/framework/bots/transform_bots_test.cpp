/*
 * Checks the transform bots against a fixed frame step set by setDt: rotating by a turn or to a
 * target, scaling, a sine swing on a float, a two-pose switch, following, and rigid and distance
 * joints. Each test builds a QS_TRANSFORM3 node, or a plain float for the swing, and attaches a
 * bot to it. The bot comes either from a QC_BOTS factory, whose result also has its name checked,
 * or from its class built directly. The test then calls fUpdate and compares the node after each
 * step. A bot that finishes returns -113 on that update and on every later one. Where a test
 * registers m_event with kSetEndEvent, s_fired shows that the end event fired exactly once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bot_fixture.h"
#include "framework/bots/QBOTS.h"
#include "framework/bots/QBOT_JOINT.h"
#include "framework/bots/QBOT_TRANSFORM.h"

using namespace QEL;
using qel_test::BotTest;

namespace {

using RotateTest = BotTest;

// Two seconds to turn π gives π/2 a second, so each 0.5 step adds π/4 and four steps reach π. The
// update after the time runs out returns -113 but does not write the target, so the rotation of 1
// set by hand survives it.
TEST_F(RotateTest, RotateToTurnsAtTheDerivedSpeedAndNeverSetsTheFinalAngle) {
  setDt(0.5f);
  QS_TRANSFORM3 node;
  std::unique_ptr<QC_BASE> bot(QC_BOTS::fRotateTo(&node, 2, 0, 0, 0, sfPI, 0));
  EXPECT_TRUE(bot->fCheckName("bot_rotate"));
  // s_fired ends up holding a single kDefault, so the end event fires once although -113 is
  // returned twice.
  bot->fMessage(kSetEndEvent, 0, 0, 0, eventValue(&m_event));
  for (int step = 1; step <= 4; ++step) {
    ASSERT_EQ(bot->fUpdate(), 0);
    EXPECT_NEAR(node.rotation.z, sfPI / 4 * static_cast<float>(step), 1e-5f);
  }
  // Moved by hand so that a final write of π would show up.
  node.fSetRotation(1);
  EXPECT_EQ(bot->fUpdate(), -113);
  EXPECT_EQ(node.rotation.z, 1.0f);
  EXPECT_EQ(bot->fUpdate(), -113);
  EXPECT_EQ(s_fired, std::vector<EVENT_VALUE>{kDefault});
}

// Pins how the constructor settles time, speed and the direction vector from its arguments. It
// then runs one bot to show that the turn per second is speed times direction.
TEST_F(RotateTest, TimeAndSpeedRule) {
  struct Case {
    float time, speed, rz;
    float wantTime, wantSpeed, wantDirection;
  };
  const Case cases[] = {
      {0, 0, 1, 1, 1, 1},  // one radian in one second
      {1, 2, 3, 1, 2, 3},  // both given: direction kept, 6 radians a second
      {0, 2, 4, 2, 2, 1},  // time from speed
  };
  // Case one gives nothing, so the time becomes one second and the speed becomes the length 1 of
  // the turn. Case two gives both, and the direction (0, 0, 3) stays unscaled. Case three gives
  // only the speed, so the direction is scaled to length 1 and the time is length over speed, 4 /
  // 2 = 2.
  for (const Case& c : cases) {
    QS_TRANSFORM3 node;
    QC_BOT_ROTATE_ON bot(&node, c.time, c.speed, 0, 0, c.rz, 0);
    EXPECT_EQ(bot.fGetTimeLeft(), c.wantTime);
    EXPECT_EQ(bot.fGetSpeed(), c.wantSpeed);
    EXPECT_EQ(bot.fGetDirection(), QS_VECTOR3(0, 0, c.wantDirection));
  }
  // Speed 2 times direction 3 is 6 radians a second. Each 0.5 step adds 3, two steps use up the
  // one second, and the third update returns -113.
  setDt(0.5f);
  QS_TRANSFORM3 node;
  QC_BOT_ROTATE_ON bot(&node, 1, 2, 0, 0, 3, 0);
  bot.fUpdate();
  EXPECT_FLOAT_EQ(node.rotation.z, 3);
  bot.fUpdate();
  EXPECT_FLOAT_EQ(node.rotation.z, 6);
  EXPECT_EQ(bot.fUpdate(), -113);
}

// The turn is measured when the bot is built (2 - 0 = 2), not when the 0.5 delay ends. The first
// update only spends the delay and leaves the hand-set 1. Two more steps then add the full 2 and
// end on 3 instead of the target 2.
TEST_F(RotateTest, RotateToMeasuresAtConstructionEvenWithADelay) {
  setDt(0.5f);
  QS_TRANSFORM3 node;
  QC_BOT_ROTATE_TO bot(&node, 1, 0, 0, 0, 2, 0.5f);
  node.fSetRotation(1);
  EXPECT_EQ(bot.fUpdate(), 0);
  EXPECT_EQ(node.rotation.z, 1.0f);
  bot.fUpdate();
  bot.fUpdate();
  EXPECT_FLOAT_EQ(node.rotation.z, 3);
}

// With one second and dt 0.5, each case must land halfway after one update and on the target after
// two, on every axis at once. This includes negative turns: 3 to 1 is a turn of -2 that passes
// through 2.
TEST_F(RotateTest, RotateToFromATurnedNodeTurnsByTheDifferenceOnEachAxis) {
  struct Case {
    QS_VECTOR3 from, to;
  };
  const Case cases[] = {
      {{0.5f, 0, 0}, {2, 0, 0}},
      {{0, -1, 0}, {0, 1, 0}},
      {{0, 0, 3}, {0, 0, 1}},
      {{0.5f, -1, 3}, {1, 2, -1}},
  };
  setDt(0.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from.x << ", " << c.from.y << ", " << c.from.z);
    QS_TRANSFORM3 node;
    node.fSetRotation(c.from.x, c.from.y, c.from.z);
    // One second given: the speed is the length of the turn still to go, so two steps reach the target.
    std::unique_ptr<QC_BASE> bot(QC_BOTS::fRotateTo(&node, 1, 0, c.to.x, c.to.y, c.to.z, 0));
    // The turn on each axis, e.g. (1, 2, -1) - (0.5, -1, 3) = (0.5, 3, -4).
    const QS_VECTOR3 turn = c.to - c.from;
    ASSERT_EQ(bot->fUpdate(), 0);
    EXPECT_NEAR(node.rotation.x, c.from.x + turn.x / 2, 1e-5f);
    EXPECT_NEAR(node.rotation.y, c.from.y + turn.y / 2, 1e-5f);
    EXPECT_NEAR(node.rotation.z, c.from.z + turn.z / 2, 1e-5f);
    ASSERT_EQ(bot->fUpdate(), 0);
    EXPECT_NEAR(node.rotation.x, c.to.x, 1e-5f);
    EXPECT_NEAR(node.rotation.y, c.to.y, 1e-5f);
    EXPECT_NEAR(node.rotation.z, c.to.z, 1e-5f);
    EXPECT_EQ(bot->fUpdate(), -113);
  }
}

using ScaleTest = BotTest;

// With time and speed both 0 the scale takes one second. At dt 0.25 that is four steps: x goes 1 →
// 2 by 0.25 and y goes 1 → 3 by 0.5 each. Unlike the rotation, the update after the time is up
// writes the target exactly and overrides the hand-set 9s.
TEST_F(ScaleTest, WithoutTimeAndSpeedTakesASecondThenSetsTheTargetExactly) {
  setDt(0.25f);
  QS_TRANSFORM3 node;
  std::unique_ptr<QC_BASE> bot(QC_BOTS::fScale(&node, 0, 0, 2, 3, 2, 0));
  EXPECT_TRUE(bot->fCheckName("bot_scale"));
  bot->fMessage(kSetEndEvent, 0, 0, 0, eventValue(&m_event));
  for (int step = 1; step <= 4; ++step) {
    ASSERT_EQ(bot->fUpdate(), 0);
    EXPECT_FLOAT_EQ(node.scale.x, 1 + 0.25f * static_cast<float>(step));
    EXPECT_FLOAT_EQ(node.scale.y, 1 + 0.5f * static_cast<float>(step));
  }
  // Set by hand so that the exact final write is visible.
  node.fSetScale(9, 9, 9);
  EXPECT_EQ(bot->fUpdate(), -113);
  EXPECT_EQ(node.scale, QS_VECTOR3(2, 3, 2));
  EXPECT_EQ(bot->fUpdate(), -113);
  EXPECT_EQ(s_fired.size(), 1u);
}

// The scale is measured when the 0.5 delay ends, starting from the hand-set (0, 0, 1). The first
// update spends the delay. The second covers half of the one second and moves x halfway from 0 to
// 2, giving 1, while z is already at its target and stays 1.
TEST_F(ScaleTest, DelayMeasuresFromTheScaleWhenItEnds) {
  setDt(0.5f);
  QS_TRANSFORM3 node;
  QC_BOT_SCALE bot(&node, 1, 0, 2, 2, 1, 0.5f);
  node.fSetScale(0, 0, 1);
  bot.fUpdate();
  bot.fUpdate();
  EXPECT_FLOAT_EQ(node.scale.x, 1);
  EXPECT_FLOAT_EQ(node.scale.z, 1);
}

using SwingTest = BotTest;

// Each step adds cos(t) × 10 × dt, where t is the elapsed time after the step, so the value
// integrates 10·sin(t) on top of its start. At dt 0.5 the first step uses cos(0.5) and the second
// uses cos(1).
TEST_F(SwingTest, IntegratesTheSineAboutTheStartValueForEver) {
  setDt(0.5f);
  float value = 100;
  std::unique_ptr<QC_BASE> bot(QC_BOTS::fSwing(&value, 10, 0, 1, 0));
  EXPECT_TRUE(bot->fCheckName("bot_swing"));
  EXPECT_EQ(bot->fUpdate(), 0);
  EXPECT_NEAR(value, 104.387913f, 1e-4f);  // + cos(0.5) x 10 x 0.5
  EXPECT_EQ(bot->fUpdate(), 0);
  EXPECT_NEAR(value, 107.089424f, 1e-4f);  // + cos(1) x 10 x 0.5

  // At dt 0.001 the sum over 1571 steps (t ≈ 1.571) comes within 0.01 of 10·sin(1.571), and every
  // update returns 0.
  setDt(0.001f);
  float fine = 0;
  QC_BOT_SWING swing(&fine, 10, 0, 1, 0);
  for (int i = 0; i < 1571; ++i) ASSERT_EQ(swing.fUpdate(), 0);
  EXPECT_NEAR(fine, 10 * std::sin(1.571f), 0.01f);
}

// A 0.5 delay takes the first update with no change. The third update adds cos(1) × 10 × 0.5, so
// the elapsed time counts from the end of the delay, not from construction.
TEST_F(SwingTest, PhaseJumpsWhenTheDelayEnds) {
  setDt(0.5f);
  float value = 0;
  QC_BOT_SWING bot(&value, 10, 0.5f, 1, 1);
  bot.fUpdate();
  EXPECT_EQ(value, 0.0f);
  bot.fUpdate();
  EXPECT_FLOAT_EQ(value, 4.25f);
  bot.fUpdate();
  EXPECT_NEAR(value, 4.25f + 2.7015115f, 1e-4f);  // the swing goes on from elapsed 0.5
}

// With the fourth argument 0 the value is never changed. fMessage returns 0 both for kSetEndEvent
// and for message 1, which is sent four times, through the delay and past it.
TEST_F(SwingTest, AnswersOnlyTheStepAndAZeroPeriodLeavesTheValueAlone) {
  setDt(0.5f);
  float value = 3;
  QC_BOT_SWING bot(&value, 10, 0.5f, 0, 0);
  EXPECT_EQ(bot.fMessage(kSetEndEvent, 0, 0, 0, eventValue(&m_event)), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bot.fMessage(1, 0, 0, 0, 0), 0);
  EXPECT_EQ(value, 3.0f);
}

using SwitchTest = BotTest;

// A pose for the switch tests: an x position and a rotation about z, with everything else left at
// its default.
QS_TRANSFORM3 pose(float x, float rotation) {
  QS_TRANSFORM3 t;
  t.fSetPos(x, 0, 0);
  t.fSetRotation(rotation);
  return t;
}

// A new switch has update and render level 0 and leaves the node alone; fSwitch(true) raises the
// update level to 1. Two seconds at dt 0.5 is four steps of 25 from A (x 0) to B (x 100). The
// fourth step writes B exactly, rotation included, stops running and fires the end event, which a
// further update does not repeat.
TEST_F(SwitchTest, IdleUntilToldThenReachesThePoseInTheSwitchTime) {
  setDt(0.5f);
  QS_TRANSFORM3 node;
  std::unique_ptr<QC_BOT_SWITCH> bot(new QC_BOT_SWITCH(&node, 2, pose(0, 0), pose(100, 1), 0));
  EXPECT_TRUE(bot->fCheckName("bot_switch"));
  EXPECT_EQ(bot->fGetUpdateLevel(), 0);
  EXPECT_EQ(bot->fGetRenderLevel(), 0);
  bot->fMessage(kSetEndEvent, 0, 0, 0, eventValue(&m_event));
  EXPECT_EQ(bot->fUpdate(), 0);
  EXPECT_EQ(node.position, QS_VECTOR3());
  bot->fSwitch(true);
  EXPECT_EQ(bot->fGetUpdateLevel(), 1);
  for (float x : {25.0f, 50.0f, 75.0f}) {
    EXPECT_EQ(bot->fUpdate(), 0);
    EXPECT_FLOAT_EQ(node.position.x, x);
  }
  EXPECT_TRUE(s_fired.empty());
  bot->fUpdate();
  EXPECT_EQ(node.position.x, 100.0f);
  EXPECT_EQ(node.rotation.z, 1.0f);
  EXPECT_FALSE(bot->fIsRunning());
  EXPECT_EQ(s_fired.size(), 1u);
  bot->fUpdate();
  EXPECT_EQ(s_fired.size(), 1u);
}

// After one step (0.5 of the 2 s, x 25), fSwitch() with no argument heads back to A. One 0.5 step
// is enough, so the way back takes the time already spent, not the full two seconds.
TEST_F(SwitchTest, TurningBackTakesAsLongAsThePartAlreadyDone) {
  setDt(0.5f);
  QS_TRANSFORM3 node;
  QC_BOT_SWITCH bot(&node, 2, pose(0, 0), pose(100, 1), 0);
  bot.fSwitch(true);
  bot.fUpdate();
  EXPECT_FLOAT_EQ(node.position.x, 25);
  bot.fSwitch();  // back towards A
  bot.fUpdate();
  EXPECT_EQ(node.position.x, 0.0f);
  EXPECT_EQ(node.rotation.z, 0.0f);
  EXPECT_FALSE(bot.fIsRunning());
}

// The 0.5 delay is paid on each switch, both ways and in both rounds. Going out is one idle update
// and then four 25-unit steps to 100. After fSwitch(false) it takes five updates, the delay plus
// four steps, to get back to 0.
TEST_F(SwitchTest, EachSwitchWaitsTheDelay) {
  setDt(0.5f);
  QS_TRANSFORM3 node;
  QC_BOT_SWITCH bot(&node, 2, pose(0, 0), pose(100, 0), 0.5f);
  for (int round = 0; round < 2; ++round) {
    bot.fSwitch(true);
    bot.fUpdate();
    EXPECT_EQ(node.position.x, 0.0f);
    bot.fUpdate();
    EXPECT_FLOAT_EQ(node.position.x, 25);
    for (int i = 0; i < 3; ++i) bot.fUpdate();
    EXPECT_EQ(node.position.x, 100.0f);
    bot.fSwitch(false);
    for (int i = 0; i < 5; ++i) bot.fUpdate();
    EXPECT_EQ(node.position.x, 0.0f);
  }
}

using FollowTest = BotTest;

// Each step here (third argument 1, dt 0.1) closes 10% of the remaining gap: 0 → 10 (gap 100), 10
// → 19 (gap 90), 19 → 27.1 (gap 81).
TEST_F(FollowTest, ClosesTheSameFractionOfTheGapEachStep) {
  setDt(0.1f);
  QS_TRANSFORM3 follower, leader;
  leader.fSetPos(100, 0, 0);
  std::unique_ptr<QC_BASE> bot(QC_BOTS::fFollow(&follower, &leader, 1, 0, false, 0));
  EXPECT_TRUE(bot->fCheckName("bot_follow"));
  for (float x : {10.0f, 19.0f, 27.1f}) {
    EXPECT_EQ(bot->fUpdate(), 0);
    EXPECT_NEAR(follower.position.x, x, 1e-4f);
  }
}

// With the stop-when-close flag set, the step that brings the follower near still moves it (10% of
// 0.5 is 0.05). Only the next update returns -113, and the end event fires once across the two
// -113 updates.
TEST_F(FollowTest, StopWhenCloseStillMovesThenFinishesNextStep) {
  setDt(0.1f);
  QS_TRANSFORM3 follower, leader;
  leader.fSetPos(0.5f, 0, 0);
  QC_BOT_FOLLOW bot(&follower, &leader, 1, 0, true, 0);
  bot.fMessage(kSetEndEvent, 0, 0, 0, eventValue(&m_event));
  EXPECT_EQ(bot.fUpdate(), 0);
  EXPECT_FLOAT_EQ(follower.position.x, 0.05f);
  EXPECT_EQ(bot.fUpdate(), -113);
  EXPECT_EQ(bot.fUpdate(), -113);
  EXPECT_EQ(s_fired.size(), 1u);
}

// Time 2 with a 0.5 delay means one idle update, then four moving updates covering the two
// seconds, then -113 on the sixth. The follower is left partway and is not put on the leader.
TEST_F(FollowTest, TimedFollowFinishesWhereverTheFollowerIs) {
  setDt(0.5f);
  QS_TRANSFORM3 follower, leader;
  leader.fSetPos(100, 0, 0);
  QC_BOT_FOLLOW bot(&follower, &leader, 0.1f, 2, false, 0.5f);
  EXPECT_EQ(bot.fUpdate(), 0);
  EXPECT_EQ(follower.position.x, 0.0f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bot.fUpdate(), 0);
  EXPECT_EQ(bot.fUpdate(), -113);
  EXPECT_GT(follower.position.x, 0.0f);
  EXPECT_LT(follower.position.x, 100.0f);
}

using JointTest = BotTest;

// With time and delay 0, the offset (10, 5, 1) from the leader at construction is kept. For a
// leader at (i, 4, 0) the follower is at (i + 10, 9, 1), and twenty updates never finish.
TEST_F(JointTest, RigidJointKeepsTheOffsetWhateverMovesTheLeader) {
  setDt(0.5f);
  QS_TRANSFORM3 follower, leader;
  follower.fSetPos(10, 5, 1);
  std::unique_ptr<QC_BASE> bot(QC_BOTS::fRigidJoint(&follower, &leader, 0, 0));
  EXPECT_TRUE(bot->fCheckName("bot_rigid_joint"));
  for (int i = 0; i < 20; ++i) {
    leader.fSetPos(static_cast<float>(i), 4, 0);
    ASSERT_EQ(bot->fUpdate(), 0);
    EXPECT_EQ(follower.position, QS_VECTOR3(static_cast<float>(i) + 10, 9, 1));
  }
}

// Delay 1 is two 0.5 updates, and the offset is read in the second, after the follower was moved
// to (3, 0, 0). A leader at (10, 10, 0) therefore puts it at (13, 10, 0). Time 1 is two more
// updates, and the fifth and sixth return -113 with one end event.
TEST_F(JointTest, RigidJointTakesTheOffsetOfTheDelaysLastStepAndFinishesAfterItsTime) {
  setDt(0.5f);
  QS_TRANSFORM3 follower, leader;
  QC_BOT_RIGID_JOINT bot(&follower, &leader, 1, 1);
  bot.fMessage(kSetEndEvent, 0, 0, 0, eventValue(&m_event));
  bot.fUpdate();
  follower.fSetPos(3, 0, 0);
  bot.fUpdate();
  leader.fSetPos(10, 10, 0);
  bot.fUpdate();
  EXPECT_EQ(follower.position, QS_VECTOR3(13, 10, 0));
  bot.fUpdate();
  EXPECT_EQ(bot.fUpdate(), -113);
  EXPECT_EQ(bot.fUpdate(), -113);
  EXPECT_EQ(s_fired.size(), 1u);
}

// The distance 10 is taken at construction. From (0, 5, 7) the follower is pushed out along its
// x–y direction to (0, 10, 0), with z forced to 0. Later, 50 away along (3, 4), it is pulled in to
// 10 × (0.6, 0.8) = (6, 8) from the leader, which is (6, 108).
TEST_F(JointTest, DistanceJointPullsBackToTheDistanceAndFlattensZ) {
  setDt(0.5f);
  QS_TRANSFORM3 follower, leader;
  follower.fSetPos(10, 0, 0);
  std::unique_ptr<QC_BASE> bot(QC_BOTS::fDistanceJoint(&follower, &leader, 0, 0));
  EXPECT_TRUE(bot->fCheckName("bot_distance_joint"));
  follower.fSetPos(0, 5, 7);
  EXPECT_EQ(bot->fUpdate(), 0);
  EXPECT_NEAR(follower.position.x, 0, 1e-5f);
  EXPECT_NEAR(follower.position.y, 10, 1e-5f);
  EXPECT_EQ(follower.position.z, 0.0f);
  leader.fSetPos(0, 100, 0);
  follower.fSetPos(30, 140, 0);  // 50 away along (3, 4)
  bot->fUpdate();
  EXPECT_NEAR(follower.position.x, 6, 1e-4f);
  EXPECT_NEAR(follower.position.y, 108, 1e-4f);
}

// fGetAngle measures counter-clockwise from the +x axis within [0, 2π). Below the x axis it wraps,
// so (1, -1) gives 7π/4 rather than -π/4, and the zero vector gives 0.
TEST_F(JointTest, AngleOfAVector) {
  struct Case {
    float x, y, want;
  };
  const Case cases[] = {{1, 1, sfPI / 4},  {1, -1, 7 * sfPI / 4}, {-1, 0, sfPI}, {0, -2, 3 * sfPI / 2},
                        {0, 0, 0},         {0, 3, sfPI / 2},      {2, 0, 0},     {-1, -1, 5 * sfPI / 4}};
  for (const Case& c : cases)
    EXPECT_NEAR(QC_BOT_DISTANCE_JOINT::fGetAngle(c.x, c.y), c.want, 1e-5f) << c.x << ", " << c.y;
}

}  // namespace
