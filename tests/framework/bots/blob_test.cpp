/*
 * Tests QC_BOT_BLOB, which drives a transform's x and y scale from a start value to an end value
 * and keeps z at 0. It then wobbles the scale about the end until its duration has passed.
 * wobble() gives the reference curve in double precision. The tests step the robot with fixed sfDt
 * values from the BotTest fixture and check the scale after each fUpdate. They also cover the -113
 * result after the end, delays, looping and the factory QC_BOTS::fBlob.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bot_fixture.h"
#include "framework/bots/QBOTS.h"
#include "framework/bots/QBOT_BLOB.h"

using namespace QEL;
using qel_test::BotTest;

namespace {

// The wobble written out from its definition: A sin(2 pi f t) / e^(2 pi d t).
float wobble(double t, double frequency, double amplitude, double decay) {
  return static_cast<float>(amplitude * std::sin(2 * M_PI * frequency * t) / std::exp(2 * M_PI * decay * t));
}

using BlobTest = BotTest;

TEST_F(BlobTest, ConstructionSetsTheStartScaleWithZeroDepth) {
  QS_TRANSFORM3 node;
  QC_BOT_BLOB bot(&node, 1, 0.3f, 2, 1, 0.5f, 1, 0, false);
  // The start scale 0.5 is written at construction, before any update.
  EXPECT_EQ(node.scale, QS_VECTOR3(0.5f, 0.5f, 0));
}

TEST_F(BlobTest, RisesUntilTheEndScaleThenWobblesUntilTheDurationHasPassed) {
  setDt(0.125f);
  QS_TRANSFORM3 node;
  const float amplitude = 1, frequency = 2, decay = 0.1f;
  QC_BOT_BLOB bot(&node, 1, amplitude, frequency, decay, 0, 1, 0, false);
  // Rise: s = t x frequency, reaching 1 at elapsed 0.5.
  for (float want : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
    EXPECT_EQ(bot.fUpdate(), 0);
    EXPECT_EQ(node.scale, QS_VECTOR3(want, want, 0));
  }
  for (double t : {0.625, 0.75, 0.875, 1.0}) {
    EXPECT_EQ(bot.fUpdate(), 0);
    // t is the time elapsed since the run began, so the wobble continues on the same clock as the
    // rise.
    float want = 1 + wobble(t, frequency, amplitude, decay);
    EXPECT_NEAR(node.scale.x, want, 1e-5) << t;
    EXPECT_EQ(node.scale.y, node.scale.x);
    EXPECT_EQ(node.scale.z, 0.0f);
  }
  const QS_VECTOR3 last = node.scale;
  EXPECT_GT(last.x, 1.0f);  // the wobble is still visible at the end
  bot.fMessage(39, 0, 0, 0, reinterpret_cast<unsigned long>(&m_event));
  // Once the duration has passed, every update returns -113 and the scale stays where it was.
  EXPECT_EQ(bot.fUpdate(), -113);
  EXPECT_EQ(bot.fUpdate(), -113);
  EXPECT_EQ(node.scale, last);
  EXPECT_TRUE(s_fired.empty());  // the blob keeps its end event and never fires it
}

TEST_F(BlobTest, EqualStartAndEndReachAtOnceAndWobbleFromTheNextStep) {
  setDt(0.25f);
  QS_TRANSFORM3 node;
  QC_BOT_BLOB bot(&node, 1, 0.5f, 1, 0.2f, 1, 1, 0, false);
  // With start equal to end, the first update already gives 1.
  bot.fUpdate();
  EXPECT_EQ(node.scale, QS_VECTOR3(1, 1, 0));
  bot.fUpdate();
  EXPECT_NEAR(node.scale.x, 1 + wobble(0.25, 1, 0.5, 0.2), 1e-5);
  EXPECT_EQ(node.scale.z, 0.0f);
}

TEST_F(BlobTest, EndBelowStartIsReachedOnTheFirstStep) {
  setDt(0.25f);
  QS_TRANSFORM3 node;
  QC_BOT_BLOB bot(&node, 1, 0.5f, 1, 0.2f, 2, 1, 0, false);
  // The first update leaves the start scale 2; the wobble about the end, 1, follows on the next.
  bot.fUpdate();
  EXPECT_EQ(node.scale.x, 2.0f);
  bot.fUpdate();
  EXPECT_NEAR(node.scale.x, 1 + wobble(0.25, 1, 0.5, 0.2), 1e-5);
}

TEST_F(BlobTest, LoopResetsToTheStartAndWaitsTheDelayAgain) {
  setDt(0.25f);
  QS_TRANSFORM3 node;
  QC_BOT_BLOB bot(&node, 0.5f, 0.5f, 1, 0.2f, 0, 1, 0.5f, true);
  std::vector<float> scales;
  for (int i = 0; i < 10; ++i) {
    // Looping never ends, so every update returns 0.
    EXPECT_EQ(bot.fUpdate(), 0) << i;
    scales.push_back(node.scale.x);
  }
  // Two delay steps, three run steps (elapsed 0, 0.25, 0.5), the reset, two delay steps, the rerun.
  const std::vector<float> want{0, 0, 0, 0.5f, 1, 0, 0, 0, 0, 0.5f};
  EXPECT_EQ(scales, want);
}

TEST_F(BlobTest, FactoryMakesTheSameRobotAsTheConstructor) {
  setDt(0.125f);
  QS_TRANSFORM3 a, b;
  QC_BOT_BLOB direct(&a, 1.25f, 0.3f, 1.5f, 0.4f, 0.2f, 1.1f, 0.25f, false);
  // The factory returns a QC_BASE pointer that the caller owns, here through unique_ptr.
  std::unique_ptr<QC_BASE> made(QC_BOTS::fBlob(&b, 1.25f, 0.3f, 1.5f, 0.4f, 0.2f, 1.1f, 0.25f, false));
  ASSERT_NE(dynamic_cast<QC_BOT_BLOB*>(made.get()), nullptr);
  int steps = 0;
  for (;; ++steps) {
    int r = direct.fUpdate();
    // Message 1 is expected to act exactly like fUpdate on the twin robot, step for step.
    ASSERT_EQ(made->fMessage(1, 0, 0, 0, 0), r) << steps;
    ASSERT_EQ(a.scale, b.scale) << steps;
    if (r == -113) break;
  }
  EXPECT_EQ(steps, 13);  // two delay steps, eleven run steps up to elapsed 1.25
}

TEST_F(BlobTest, ZeroDurationRunsOneStepAtItsEndWithoutDividingByIt) {
  setDt(0.125f);
  QS_TRANSFORM3 node;
  QC_BOT_BLOB bot(&node, 0, 0.3f, 1, 1, 0.5f, 1, 0, false);
  EXPECT_EQ(bot.fUpdate(), 0);
  EXPECT_EQ(node.scale, QS_VECTOR3(1, 1, 0));
  // With duration 0 the first update writes the end scale and the next one returns -113.
  EXPECT_EQ(bot.fUpdate(), -113);
  EXPECT_EQ(node.scale, QS_VECTOR3(1, 1, 0));
}

}  // namespace
