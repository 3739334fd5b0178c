/*
 * Tests the colour robots against a Quad, which is four vertices sharing one ARGB colour with a
 * raster over them. QC_BOT_COLOR fades all channels to a target, and the analog and pulse blinkers
 * move alpha between random levels. QC_BOT_LAZY_BLINKER fades alpha between a hidden and a visible
 * state. Steps come from fixed sfDt values, and end events are handed over with kSetEndEvent and
 * counted in the fixture's s_fired. The blink tests repeat the robot's random draws, in the same
 * order, on a second QC_RANDOM seeded like the engine's, to predict each level.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "_src/QTIMER.h"
#include "bot_fixture.h"
#include "framework/bots/QBOTS.h"
#include "framework/bots/QBOT_COLOR.h"

using namespace QEL;
using qel_test::BotTest;

namespace {

// Four vertices of one colour, as a sprite's raster holds them.
struct Quad {
  QS_VERTEX3 v[4];
  // v is declared before raster, so the array exists when raster takes its address.
  QS_RASTER raster{v, 4, nullptr, 0};
  explicit Quad(uint32_t argb) {
    for (QS_VERTEX3& x : v) x.color = argb;
  }
  // Every vertex holds the same colour; that colour.
  uint32_t colour() const {
    // Checks that the robot coloured all four vertices alike.
    for (const QS_VERTEX3& x : v) EXPECT_EQ(uint32_t{x.color}, uint32_t{v[0].color});
    return v[0].color;
  }
  int alpha() const { return static_cast<int>(colour() >> 24); }
};

using ColourTest = BotTest;

TEST_F(ColourTest, FadesChannelsCutTowardZeroThenWritesTheTargetExactlyAndFiresOnce) {
  setDt(0.25f);
  Quad quad(0xFF000000);
  std::unique_ptr<QC_BASE> bot(QC_BOTS::fColor(&quad.raster, 1, QS_COLOR(255, 255, 0, 0), 0));
  EXPECT_TRUE(bot->fCheckName("bot_color"));
  bot->fMessage(kSetEndEvent, 0, 0, 0, eventValue(&m_event));
  for (uint32_t red : {0u, 63u, 127u, 191u}) {
    ASSERT_EQ(bot->fUpdate(), 0);
    // Red is 255 times the elapsed fraction, cut toward zero: 0.25 gives 63.75, written as 63.
    EXPECT_EQ(quad.colour(), 0xFF000000u | red << 16);
  }
  // At t = 1 the exact target is written and the event fires with its stored value, kDefault.
  // Later -113 updates do not fire it again.
  EXPECT_EQ(bot->fUpdate(), -113);
  EXPECT_EQ(quad.colour(), 0xFFFF0000u);
  EXPECT_EQ(s_fired, std::vector<EVENT_VALUE>{kDefault});
  EXPECT_EQ(bot->fUpdate(), -113);
  EXPECT_EQ(s_fired.size(), 1u);
}

TEST_F(ColourTest, TimeZeroGoesStraightToTheTarget) {
  setDt(0.25f);
  Quad quad(0x80102030);
  QC_BOT_COLOR bot(&quad.raster, 0, QS_COLOR(0x11223344), 0);
  // A time of zero ends on the first update, with the target written.
  EXPECT_EQ(bot.fUpdate(), -113);
  EXPECT_EQ(quad.colour(), 0x11223344u);
}

TEST_F(ColourTest, DelayTakesTheStartColourWhenItEnds) {
  setDt(0.5f);
  Quad quad(0xFF000000);
  QC_BOT_COLOR bot(&quad.raster, 1, QS_COLOR(0xFF0000FF), 0.5f);
  // The colour is changed after construction. When the 0.5 s delay ends, the fade starts from this
  // blue 0x80, not from the construction colour.
  quad.raster.fSetColor(QS_COLOR(0xFF000080));
  bot.fUpdate();
  bot.fUpdate();
  EXPECT_EQ(quad.colour(), 0xFF000080u);
  bot.fUpdate();
  EXPECT_EQ(quad.colour(), 0xFF0000BFu);  // 128 + 127 x 0.5 cut
}

// Blinking draws from the engine's generator; a twin seeded alike tells what the robot drew.
class BlinkTest : public BotTest {
 protected:
  void SetUp() override {
    BotTest::SetUp();
    twin = std::make_unique<QC_RANDOM>(0);
    engine = std::make_unique<QC_RANDOM>(0);  // the last made is the engine's
  }
  void TearDown() override {
    engine.reset();
    twin.reset();
    BotTest::TearDown();
  }
  std::unique_ptr<QC_RANDOM> twin, engine;
};

TEST_F(BlinkTest, AnalogDriftsToRandomLevelsAndPausesOnceASeriesHasBegunItsLastSegment) {
  setDt(0.25f);
  Quad quad(0xFF336699);
  std::unique_ptr<QC_BASE> bot(QC_BOTS::fBlinkAnalog(&quad.raster, 0, 256, 0.5f, 0.5f, 3, 2, true, 0, 0));
  EXPECT_TRUE(bot->fCheckName("bot_blink_analog"));
  float from = 255;
  for (int series = 0; series < 2; ++series) {
    for (int segment = 0; segment < 3; ++segment) {
      // Each segment draws its length first and its level second; the twin repeats both draws to
      // stay in step with the engine.
      twin->fRandomF(0.5f, 0.5f);
      const auto to = static_cast<float>(twin->fRandomI(0, 256));
      ASSERT_EQ(bot->fUpdate(), 0);
      // The 0.5 s segment takes two 0.25 s updates, so the first update lands half way between the
      // old and new levels.
      EXPECT_NEAR(quad.alpha(), from + (to - from) / 2, 1);
      if (segment == 2) {
        // The count of segments begun has reached the series: the pause holds the alpha half way
        // for 2 s, then the segment goes on.
        const int held = quad.alpha();
        // 8 updates x 0.25 s = 2 s of hold.
        for (int i = 0; i < 8; ++i) {
          ASSERT_EQ(bot->fUpdate(), 0);
          EXPECT_EQ(quad.alpha(), held) << "pause step " << i;
        }
      }
      ASSERT_EQ(bot->fUpdate(), 0);
      EXPECT_NEAR(quad.alpha(), to, 1);
      EXPECT_EQ(quad.colour() & 0xFFFFFF, 0x336699u);
      from = to;
    }
  }
}

TEST_F(BlinkTest, SegmentOfNoLengthJumpsToItsLevel) {
  setDt(0.25f);
  Quad quad(0xFFFFFFFF);
  // With zero-length segments and no series, each update draws a new level and shows it at once.
  QC_BOT_BLINK_ANALOG bot(&quad.raster, 10, 200, 0, 0, 0, 0, false, 0, 0);
  for (int i = 0; i < 5; ++i) {
    twin->fRandomF(0, 0);
    const int level = twin->fRandomI(10, 200);
    ASSERT_EQ(bot.fUpdate(), 0);
    EXPECT_EQ(quad.alpha(), level);
  }
}

TEST_F(BlinkTest, WithoutSeriesItKeepsBlinkingAfterItsTime) {
  setDt(0.25f);
  Quad quad(0xFFFFFFFF);
  QC_BOT_BLINK_ANALOG bot(&quad.raster, 0, 100, 0.25f, 0.25f, 0, 0, false, 0.5f, 0);
  // Twenty updates are 5 s, well past the 0.5, and every one still returns 0.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(bot.fUpdate(), 0);
  EXPECT_LT(quad.alpha(), 100);
}

TEST_F(BlinkTest, FinishingLeavesAlpha255WithTheLastColourAndFiresOnce) {
  setDt(0.25f);
  for (bool pulse : {false, true}) {
    s_fired.clear();
    Quad quad(0xFF123456);
    std::unique_ptr<QC_BASE> bot(pulse ? QC_BOTS::fBlinkImpulse(&quad.raster, 0, 100, 0.25f, 0.25f, 1, 0, false, 1, 0)
                                       : QC_BOTS::fBlinkAnalog(&quad.raster, 0, 100, 0.25f, 0.25f, 1, 0, false, 1, 0));
    bot->fMessage(kSetEndEvent, 0, 0, 0, eventValue(&m_event));
    int steps = 0;
    while (bot->fUpdate() == 0) ASSERT_LT(++steps, 10);
    EXPECT_EQ(steps, 4) << pulse;
    // Alpha is back at 255 and the RGB is kept.
    EXPECT_EQ(quad.colour(), 0xFF123456u);
    EXPECT_EQ(bot->fUpdate(), -113);
    EXPECT_EQ(s_fired.size(), 1u);
  }
}

TEST_F(BlinkTest, PulseKeepsItsAlphaUntilTheFirstSegmentHasPassedThenJumps) {
  setDt(0.25f);
  Quad quad(0x80AABBCC);
  std::unique_ptr<QC_BASE> bot(QC_BOTS::fBlinkImpulse(&quad.raster, 0, 256, 0.5f, 0.5f, 0, 0, true, 0, 0));
  EXPECT_TRUE(bot->fCheckName("bot_blink_pulse"));
  twin->fRandomF(0.5f, 0.5f);  // the first segment, drawn at construction
  bot->fUpdate();
  bot->fUpdate();
  // The pulse keeps the quad's own alpha, 0x80, through the first 0.5 s segment.
  EXPECT_EQ(quad.colour(), 0x80AABBCCu);
  for (int segment = 0; segment < 3; ++segment) {
    twin->fRandomF(0.5f, 0.5f);
    const int level = twin->fRandomI(0, 256);
    bot->fUpdate();
    // Each new level appears whole on the segment's first update and holds through its second.
    EXPECT_EQ(quad.alpha(), level);
    bot->fUpdate();
    EXPECT_EQ(quad.alpha(), level);
    EXPECT_EQ(quad.colour() & 0xFFFFFF, 0xAABBCCu);
  }
}

using LazyBlinkerTest = BotTest;

TEST_F(LazyBlinkerTest, FadesHoldsFlipsAndFadesBackOnTheNextState) {
  setDt(0.25f);
  Quad quad(0xFFFFFFFF);
  std::unique_ptr<QC_BOT_LAZY_BLINKER> bot(new QC_BOT_LAZY_BLINKER(&quad.raster, BLINKER_HIDDEN, 1, 0.5f));
  EXPECT_TRUE(bot->fCheckName("bot_lazy_blinker"));
  // Until fPlay is called, an update changes nothing.
  EXPECT_EQ(bot->fUpdate(), 0);  // idle: no plays
  EXPECT_EQ(quad.colour(), 0xFFFFFFFFu);
  bot->fPlay(1, 0);
  // Fading toward hidden over 1 s gives 255, 191, 128 and 64 at quarter steps.
  for (int alpha : {255, 191, 128, 64}) {
    EXPECT_EQ(bot->fUpdate(), 0);
    EXPECT_EQ(quad.alpha(), alpha);
  }
  for (int i = 0; i < 3; ++i) bot->fUpdate();  // two steps of hold, then the flip
  EXPECT_EQ(bot->fGetState(), BLINKER_VISIBLE);
  for (int i = 0; i < 6; ++i) bot->fUpdate();
  EXPECT_EQ(quad.alpha(), 64) << "one play only";
  bot->fGoToNextState(0);
  bot->fUpdate();
  EXPECT_EQ(quad.alpha(), 64);
  bot->fUpdate();
  // The fade back toward 255 starts from 64: 64 + 191 x 0.25 = 111.75, shown as 112, then about
  // 160 and 207 at the half and three-quarter marks.
  EXPECT_EQ(quad.alpha(), 112);
  bot->fUpdate();
  EXPECT_NEAR(quad.alpha(), 160, 1);
  bot->fUpdate();
  EXPECT_EQ(quad.alpha(), 207);
  EXPECT_EQ(quad.colour() & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(LazyBlinkerTest, PlayedForEverItFadesOutAndInAgain) {
  setDt(0.25f);
  Quad quad(0xFFFFFFFF);
  QC_BOT_LAZY_BLINKER bot(&quad.raster, BLINKER_HIDDEN, 0.5f, 0);
  // A play count of 0 keeps it running through all twelve updates.
  bot.fPlay(0, 0);
  std::vector<int> alphas;
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(bot.fUpdate(), 0);
    alphas.push_back(quad.alpha());
  }
  // Fade (2 steps), flip, fade back (2 steps), flip ...
  EXPECT_EQ(alphas, (std::vector<int>{255, 128, 128, 128, 192, 192, 192, 96, 96, 96, 176, 176}));
}

TEST_F(LazyBlinkerTest, PlayedAgainMidFadeKeepsTheProgressTowardsTheNewTarget) {
  setDt(0.25f);
  Quad quad(0xFFFFFFFF);
  QC_BOT_LAZY_BLINKER bot(&quad.raster, BLINKER_HIDDEN, 1, 0);
  bot.fPlay(1, 0);
  bot.fUpdate();
  bot.fUpdate();
  EXPECT_EQ(quad.alpha(), 191);
  bot.fGoToState(BLINKER_VISIBLE, 0);
  bot.fUpdate();
  // Switching targets mid-fade keeps the half-way progress: 191 + (255 - 191) x 0.5 = 223.
  EXPECT_EQ(quad.alpha(), 223);
}

TEST_F(LazyBlinkerTest, DelayedPlayAndPreviousState) {
  setDt(0.25f);
  Quad quad(0xFFFFFFFF);
  QC_BOT_LAZY_BLINKER bot(&quad.raster, BLINKER_VISIBLE, 1, 0);
  // Handing over the end event returns 0.
  EXPECT_EQ(bot.fMessage(kSetEndEvent, 0, 0, 0, eventValue(&m_event)), 0);
  bot.fGoToPrevState(0.5f);  // visible flips to hidden
  EXPECT_EQ(bot.fGetState(), BLINKER_HIDDEN);
  quad.raster.fSetColor(QS_COLOR(0x80FFFFFF));
  bot.fUpdate();
  bot.fUpdate();  // the delay ends: the fade starts from alpha 128
  bot.fUpdate();
  EXPECT_EQ(quad.alpha(), 128);
  bot.fUpdate();
  // The fade from 128 toward hidden is a quarter of the way along: 128 x 0.75 = 96.
  EXPECT_EQ(quad.alpha(), 96);
  EXPECT_TRUE(s_fired.empty());
}

}  // namespace
