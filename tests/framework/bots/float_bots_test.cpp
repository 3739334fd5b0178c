/*
 * Drives two float robots through their own classes. QC_BOT_SLEEP waits out its time, then writes
 * its value into the float and fires its end event. QC_BOT_CHANGE_FLOAT adds speed times dt on
 * each step until its time runs out. Both return -113 on the step that finishes them and on every
 * later step, firing the end event again each time. Other tests cover an owner list that steps
 * them through QC_BASE and deletes finished ones, and the factories' argument order. The fixture
 * records each fired event value in s_fired.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bot_fixture.h"
#include "framework/bots/QBOTS.h"
#include "framework/bots/QBOT_FLOAT.h"

using namespace QEL;
using qel_test::BotTest;

namespace {

// Messages are sent by number, as owners do, to pin the protocol's values.
constexpr int kUpdate = 1;
using SleepTest = BotTest;

// With time 0 the first step already finishes. It writes 9 and fires m_event once with the
// fixture's kDefault value.
TEST_F(SleepTest, TimeZeroWritesFiresAndFinishesOnTheFirstStep) {
  setDt(0.25f);
  float target = 1;
  QC_BOT_SLEEP bot(&target, &m_event, 0, 9);
  EXPECT_EQ(bot.fMessage(kUpdate, 0, 0, 0, 0), -113);
  EXPECT_EQ(target, 9.0f);
  EXPECT_EQ(s_fired, std::vector<EVENT_VALUE>{kDefault});
}

// 0.5 s at 0.25 per step leaves 0.25 after the first step and exactly 0 after the second, which
// finishes the robot.
TEST_F(SleepTest, TimeLeftOfExactlyZeroCountsAsRunOut) {
  setDt(0.25f);
  float target = 1;
  QC_BOT_SLEEP bot(&target, &m_event, 0.5f, 9);
  EXPECT_EQ(bot.fUpdate(), 0);
  EXPECT_EQ(target, 1.0f);
  EXPECT_TRUE(s_fired.empty());
  EXPECT_EQ(bot.fUpdate(), -113);
  EXPECT_EQ(target, 9.0f);
  EXPECT_EQ(s_fired.size(), 1u);
}

// A dt of 1 overruns the 0.5 s at once, so the first step finishes even though there is nothing to
// write or fire.
TEST_F(SleepTest, NullTargetAndNullEventAreAllowed) {
  setDt(1);
  QC_BOT_SLEEP bot(nullptr, nullptr, 0.5f, 9);
  EXPECT_EQ(bot.fUpdate(), -113);
}

TEST_F(SleepTest, FinishedRobotSteppedAgainWritesAndFiresAgain) {
  setDt(1);
  float target = 0;
  QC_BOT_SLEEP bot(&target, &m_event, 0.5f, 3);
  EXPECT_EQ(bot.fUpdate(), -113);
  // The target is reset, so the check below proves the second step wrote 3 again.
  target = 0;
  EXPECT_EQ(bot.fUpdate(), -113);
  EXPECT_EQ(target, 3.0f);
  EXPECT_EQ(s_fired.size(), 2u);
}

// Message 39 (kSetEndEvent) carries the new event packed into its unsigned long argument. Only
// other's value 5 fires, not m_event's.
TEST_F(SleepTest, MessageThirtyNineReplacesTheEndEvent) {
  setDt(1);
  QS_EVENT other(&BotTest::record, "other", 5);
  QC_BOT_SLEEP bot(nullptr, &m_event, 0, 0);
  EXPECT_EQ(bot.fMessage(kSetEndEvent, 0, 0, 0, eventValue(&other)), 0);
  bot.fUpdate();
  EXPECT_EQ(s_fired, std::vector<EVENT_VALUE>{5});
}

using ChangeFloatTest = BotTest;

struct Derivation {
  float amount, time, speed;
  float wantTime, wantSpeed;
};

// Given time only, speed is amount over time: 10/2 = 5. Given speed only, time is amount over
// speed: 10/4 = 2.5. Given neither, time becomes 1 s and speed equals the amount.
TEST_F(ChangeFloatTest, MissingTimeOrSpeedComesFromTheAmount) {
  const Derivation cases[] = {
      {10, 0, 0, 1, 10},    // both missing: one second
      {10, 2, 0, 2, 5},     // speed from time
      {10, 0, 4, 2.5f, 4},  // time from speed
      {10, 3, 7, 3, 7},     // both given: the amount is ignored
  };
  float target = 0;
  for (const auto& c : cases) {
    QC_BOT_CHANGE_FLOAT bot(&target, c.amount, c.time, c.speed, 0);
    EXPECT_EQ(bot.fGetTimeLeft(), c.wantTime) << c.amount << " " << c.time << " " << c.speed;
    EXPECT_EQ(bot.fGetSpeed(), c.wantSpeed) << c.amount << " " << c.time << " " << c.speed;
  }
}

// Time 1 and speed 10 are both given, so the amount 0 is ignored. Time left goes 1, 0.75, 0.5,
// 0.25, and the three steps each add 10 × 0.25 = 2.5. The fourth step takes time to 0, adds
// nothing and returns -113.
TEST_F(ChangeFloatTest, LastStepChangesNothingAndFinishes) {
  setDt(0.25f);
  float target = 100;
  QC_BOT_CHANGE_FLOAT bot(&target, 0, 1, 10, 0);
  // The end event can be set by message after construction; the constructor here was given none.
  bot.fMessage(kSetEndEvent, 0, 0, 0, eventValue(&m_event));
  for (float want : {102.5f, 105.0f, 107.5f}) {
    EXPECT_EQ(bot.fMessage(kUpdate, 0, 0, 0, 0), 0);
    EXPECT_EQ(target, want);
  }
  EXPECT_TRUE(s_fired.empty());
  EXPECT_EQ(bot.fMessage(kUpdate, 0, 0, 0, 0), -113);
  EXPECT_EQ(target, 107.5f);
  EXPECT_EQ(s_fired, std::vector<EVENT_VALUE>{kDefault});
  // Stepped again it finishes and fires again without touching the target.
  EXPECT_EQ(bot.fUpdate(), -113);
  EXPECT_EQ(target, 107.5f);
  EXPECT_EQ(s_fired.size(), 2u);
}

// Amount 10 over 1 s gives speed 10. The two 0.25 s steps spend the 0.5 s delay without touching
// the time left. The third step adds 2.5.
TEST_F(ChangeFloatTest, DelayHoldsTheChangeBack) {
  setDt(0.25f);
  float target = 0;
  QC_BOT_CHANGE_FLOAT bot(&target, 10, 1, 0, 0.5f);
  EXPECT_EQ(bot.fUpdate(), 0);
  EXPECT_EQ(bot.fUpdate(), 0);
  EXPECT_EQ(target, 0.0f);
  EXPECT_EQ(bot.fGetTimeLeft(), 1.0f);
  EXPECT_EQ(bot.fUpdate(), 0);
  EXPECT_EQ(target, 2.5f);
}

// Time 0.5 with dt 1: the first step overruns and finishes without adding anything. With no end
// event, nothing fires.
TEST_F(ChangeFloatTest, WithoutEndEventItFinishesSilently) {
  setDt(1);
  float target = 0;
  QC_BOT_CHANGE_FLOAT bot(&target, 10, 0.5f, 0, 0);
  EXPECT_EQ(bot.fUpdate(), -113);
  EXPECT_EQ(target, 0.0f);
  EXPECT_TRUE(s_fired.empty());
}

// The board keeps its robots in a list of QC_BASE*, steps each once per update and deletes the ones
// that report -113.
TEST_F(ChangeFloatTest, HolderStepsThroughTheBaseAndDeletesFinishedRobots) {
  setDt(0.25f);
  float grow = 0, flag = 0;
  QS_EVENT second(&BotTest::record, "second", 2);
  // The change-float has time 0.5 and speed 4. Its first step adds 1 and leaves 0.25, and its
  // second reaches 0 and ends it. The sleep's 0.75 s ends on the third pass, where it writes 1 and
  // fires 2.
  std::vector<QC_BASE*> robots{QC_BOTS::fChangeFloat(&grow, 0, 0.5f, 4, 0),
                               QC_BOTS::fSleep(&flag, &second, 0.75f, 1)};
  robots[0]->fMessage(kSetEndEvent, 0, 0, 0, eventValue(&m_event));
  std::vector<size_t> alive;
  while (!robots.empty()) {
    for (auto it = robots.begin(); it != robots.end();) {
      // erase hands back the next iterator, so the iterator advances only past robots that
      // survive.
      if ((*it)->fMessage(kUpdate, 0, 0, 0, 0) == -113) {
        delete *it;
        it = robots.erase(it);
      } else {
        ++it;
      }
    }
    alive.push_back(robots.size());
  }
  EXPECT_EQ(alive, (std::vector<size_t>{2, 1, 0}));
  EXPECT_EQ(grow, 1.0f);
  EXPECT_EQ(flag, 1.0f);
  EXPECT_EQ(s_fired, (std::vector<EVENT_VALUE>{kDefault, 2}));
}

TEST_F(ChangeFloatTest, FactoriesPassTheirArgumentsInOrder) {
  setDt(0.25f);
  float a = 0, b = 0;
  // Amount 10 over 2 s gives speed 5. The 0.25 delay uses up the first step, and the second adds 5
  // × 0.25 = 1.25.
  std::unique_ptr<QC_BASE> made(QC_BOTS::fChangeFloat(&a, 10, 2, 0, 0.25f));
  auto* bot = dynamic_cast<QC_BOT_CHANGE_FLOAT*>(made.get());
  ASSERT_NE(bot, nullptr);
  EXPECT_EQ(bot->fGetSpeed(), 5.0f);
  EXPECT_EQ(made->fUpdate(), 0);  // the delay
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(made->fUpdate(), 0);
  EXPECT_EQ(a, 1.25f);

  // 0.5 s of sleep takes two 0.25 steps: the first leaves 0.25, and the second reaches 0, writes 7
  // and fires.
  std::unique_ptr<QC_BASE> sleep(QC_BOTS::fSleep(&b, &m_event, 0.5f, 7));
  ASSERT_NE(dynamic_cast<QC_BOT_SLEEP*>(sleep.get()), nullptr);
  EXPECT_EQ(sleep->fUpdate(), 0);
  EXPECT_EQ(sleep->fUpdate(), -113);
  EXPECT_EQ(b, 7.0f);
  EXPECT_EQ(s_fired.size(), 1u);
}

}  // namespace
