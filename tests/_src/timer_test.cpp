/*
 * Tests QC_RANDOM, QC_TIMER and the QS_GAME_SERVICE defaults. The random tests pin the state
 * sequence from seed 0, how each range form maps a state to a result, and that the newest
 * generator is the static context until it is destroyed. The timer tests drive QC_TIMER through a
 * fake millisecond clock to check step, total and the optional atomic target each update writes
 * into.
 */
#include <gtest/gtest.h>

#include <vector>

#include "_src/QTIMER.h"
#include "_src/VORTAN.h"
#include "platform/QCLOCK.h"

namespace {
using namespace QEL;

TEST(Random, SeedZeroSequence) {
  QC_RANDOM random(0);
  EXPECT_EQ(QC_RANDOM::_context, &random);
  const uint32_t states[] = {1013904223u, 1196435762u, 3519870697u, 2868466484u,
                             1649599747u, 2670642822u, 1476291629u, 2748932008u};
  for (uint32_t state : states) {
    // fRandomI() returns each new state with its top bit cleared.
    EXPECT_EQ(random.fRandomI(), static_cast<int32_t>(state & 0x7FFFFFFFu));
    EXPECT_EQ(random.fGetState(), state);
  }
  random.fSetSeed(0);
  const int tens[] = {3, 2, 9, 6, 7, 4, 9, 0};
  // A range draw is the low end plus the state modulo the width: 1013904223 % 10 = 3.
  for (int expected : tens) EXPECT_EQ(random.fRandomI(0, 10), expected);
}

TEST(Random, RangesAndSteps) {
  QC_RANDOM random(0);
  // An empty range returns its end without stepping the state.
  EXPECT_EQ(random.fRandomI(5, 5), 5);
  EXPECT_EQ(random.fGetState(), 0u);
  EXPECT_EQ(random.fRandomI(0, 1), 0);
  EXPECT_EQ(random.fGetState(), 1013904223u);
  EXPECT_EQ(random.fRandomI(-5, 5), -5 + static_cast<int>(1196435762u % 10));
  random.fUpdate();
  EXPECT_EQ(random.fGetState(), 1196435762u);

  random.fSetSeed(0);
  // A float draw scales the top 16 bits over 65535 into the range: 1013904223 >> 16 = 15470; with
  // no arguments the range is -10000 to 10000.
  EXPECT_EQ(random.fRandomF(0, 1), 15470.0f * (1.0f / 65535.0f));
  EXPECT_NEAR(random.fRandomF(0, 1), 0.27857f, 1e-5f);  // 18256 / 65535
  random.fSetSeed(0);
  EXPECT_NEAR(random.fRandomF(), -10000 + 20000 * (15470.0f / 65535.0f), 1e-2f);

  random.fSetSeed(0);
  // x and y take one draw each, matching the first two range draws, 3 and 2.
  EXPECT_EQ(random.fRandomPoint(QS_POINT(0, 0), QS_POINT(10, 10)), QS_POINT(3, 2));

  // The top bit of each next state: 0x3C6EF35F, 0x47502932, 0xD1CCF6E9, ...
  random.fSetSeed(0);
  std::vector<bool> coins;
  for (int i = 0; i < 12; ++i) coins.push_back(random.fRandomB());
  EXPECT_EQ(coins, (std::vector<bool>{false, false, true, true, false, true, false, true, true, true, true, true}));
  random.fSetSeed(0);
  random.fRandomB();
  EXPECT_EQ(random.fGetState(), 1013904223u);
}

TEST(Random, FloatEnds) {
  QC_RANDOM random(0);
  // Seeds whose next state has top 16 bits 0 and all ones: the ends a and b exactly.
  uint32_t toZero = (0u - 1013904223u) * 4276115653u;       // state * 1664525 + 1013904223 = 0
  uint32_t toMax = (0xFFFF0000u - 1013904223u) * 4276115653u;  // ... = 0xFFFF0000
  random.fSetSeed(toZero);
  EXPECT_EQ(random.fRandomF(2.5f, 7.f), 2.5f);
  EXPECT_EQ(random.fGetState(), 0u);
  random.fSetSeed(toMax);
  EXPECT_EQ(random.fRandomF(2.5f, 7.f), 7.f);
  // Top bits all ones give 65535 / 65535 = 1, so b exactly.
  EXPECT_EQ(random.fGetState() >> 16, 0xFFFFu);
}

TEST(Random, ContextIsNewestAndClearedOnDestruction) {
  QC_RANDOM first(1);
  {
    QC_RANDOM second(2);
    EXPECT_EQ(QC_RANDOM::_context, &second);
  }
  // Destroying the newest clears the context instead of handing it back to first.
  EXPECT_EQ(QC_RANDOM::_context, nullptr);
}

uint32_t g_clock = 0;
uint32_t FakeClock() { return g_clock; }

TEST(Timer, StepsFromTheClock) {
  g_clock = 5000;
  // The timer reads the clock when built, so the first step runs from 5000.
  QC_TIMER timer(FakeClock);
  std::atomic<float> target{-1};
  timer.fSetGlobalDt(&target);
  g_clock = 5250;
  // 250 ms becomes 0.25 s, also stored into the target.
  EXPECT_EQ(timer.fUpdate(), 0.25f);
  EXPECT_EQ(target.load(), 0.25f);
  EXPECT_EQ(timer.fGetStepMs(), 250u);
  EXPECT_EQ(timer.fCurrentTimeGet(), 5.25f);
  EXPECT_EQ(timer.fUpdate(), 0.0f);  // same millisecond
  EXPECT_EQ(target.load(), 0.0f);
  g_clock = 5750;
  timer.fUpdate();
  // Total runs from construction, 750 ms; the step counts only since the last update.
  EXPECT_EQ(timer.fGetTotal(), 0.75f);
  EXPECT_EQ(timer.fGetStep(), 0.5f);
}

TEST(Timer, ClockWrapGivesTrueStep) {
  g_clock = 0xFFFFFFFAu;
  QC_TIMER timer(FakeClock);
  g_clock = 10;
  // The unsigned difference wraps: 10 - 0xFFFFFFFA = 16 mod 2^32.
  EXPECT_EQ(timer.fUpdate(), 0.016f);
  EXPECT_EQ(timer.fGetStepMs(), 16u);
}

TEST(Timer, WithoutTargetAndOnTheSystemClock) {
  QC_TIMER timer;
  // The default timer uses the system clock; right after construction the step is under a second.
  uint32_t before = qSystemTimeMs();
  float step = timer.fUpdate();
  EXPECT_GE(step, 0.0f);
  EXPECT_LT(step, 1.0f);
  EXPECT_GE(timer.fCurrentTimeGet() * 1000.0f + 1000.0f, static_cast<float>(before));
}

TEST(Timer, EngineTimerWritesFrameStep) {
  g_clock = 100;
  QC_TIMER timer(FakeClock);
  timer.fSetGlobalDt(&sfDt);
  g_clock = 133;
  timer.fUpdate();
  EXPECT_EQ(sfDt.load(), 0.033f);
  // sfDt is shared by the engine, so it goes back to 0 for later tests.
  sfDt = 0;
}

TEST(GameService, Defaults) {
  QS_GAME_SERVICE s;
  EXPECT_FALSE(s.fullScreen);
  EXPECT_FALSE(s.stretch);
  EXPECT_FALSE(s.running);
  EXPECT_EQ(s.gameName, "VelMORA Game");
  EXPECT_EQ(s.companyName, "VelMORA");
  EXPECT_EQ(s.resolution, QS_POINT(1024, 768));
  EXPECT_EQ(s.systemResolution, QS_POINT(0, 0));
  EXPECT_EQ(s.fpsLimit, 60);
  EXPECT_EQ(s.upsLimit, 0);
  EXPECT_EQ(s.fps, 0);
  EXPECT_EQ(s.ups, 0);
}

}  // namespace
