/*
 * Checks the progress base and its two drawn bars. Counting stands in for a drawn bar and counts
 * each fUpdateProgress call, so a test can tell which setters redraw. expectState compares value,
 * fraction, percent and the filled flag in one call. The Bars fixture turns the recorder's
 * vertices into quads and clears the recorder, so each fRender is read on its own. The cases cover
 * the default and given ranges, clamping, a range that only applies on the next set, an empty
 * range, how the progress bar splits its texture, the animation bar's frame choice, texture
 * release, and the filled event.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "framework/gui/QPROGRESS.h"
#include "gui_fixture.h"
#include "platform/event_recorder.h"

using namespace QEL;
using qel_test::FiredEvent;
using qel_test::SlotRecorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The base alone, counting its redraws.
class Counting : public QC_BASEPROGRESS {
 public:
  using QC_BASEPROGRESS::QC_BASEPROGRESS;
  // Each call adds one, so comparing redraws before and after a call shows whether that call
  // redrew.
  void fUpdateProgress() override { ++redraws; }
  int redraws = 0;
};

struct Expect {
  float value, fraction;
  bool filled;
};

// fPercentGet gives the fraction from 0 to 1 and fGetPercent the same times 100; {50, 0.5f, false}
// expects percent 50.
void expectState(const QC_BASEPROGRESS& bar, Expect e) {
  EXPECT_FLOAT_EQ(bar.fGetValue(), e.value);
  EXPECT_FLOAT_EQ(bar.fPercentGet(), e.fraction);
  EXPECT_FLOAT_EQ(bar.fGetPercent(), e.fraction * 100);
  EXPECT_EQ(bar.fIsFilled(), e.filled);
}

// A bar built with only its id gets the range 0..100; a ranged bar starts at its min with fraction
// 0, and construction alone draws nothing.
TEST(Progress, StartsEmptyInItsRange) {
  Counting plain(1);
  EXPECT_EQ(plain.fGetMin(), 0);
  EXPECT_EQ(plain.fGetMax(), 100);
  expectState(plain, {0, 0, false});
  Counting ranged(2, 10, 20);
  EXPECT_EQ(ranged.fGetMin(), 10);
  EXPECT_EQ(ranged.fGetMax(), 20);
  expectState(ranged, {10, 0, false});
  EXPECT_EQ(ranged.redraws, 0);
  // Input is not looked at.
  EXPECT_EQ(ranged.fUpdate(), nullptr);
  EXPECT_EQ(ranged.fKeyDown(), nullptr);
  EXPECT_EQ(ranged.fMouseMove(), nullptr);
}

// Each row runs on a fresh 0..100 bar. For "range 10..20, percent 25" the value is 10 + 0.25 x (20
// - 10) = 12.5, and percent 250 clamps to the max 100, which sets filled.
TEST(Progress, ValuesAndPercentsAreClampedIntoTheRange) {
  struct Case {
    const char* name;
    std::function<void(QC_BASEPROGRESS&)> set;
    Expect result;
  } cases[] = {
      {"value 50", [](QC_BASEPROGRESS& b) { b.fSetValue(50); }, {50, 0.5f, false}},
      {"value 150", [](QC_BASEPROGRESS& b) { b.fSetValue(150); }, {100, 1, true}},
      {"value -5", [](QC_BASEPROGRESS& b) { b.fSetValue(-5); }, {0, 0, false}},
      {"percent 30", [](QC_BASEPROGRESS& b) { b.fSetPercent(30); }, {30, 0.3f, false}},
      {"percent -10", [](QC_BASEPROGRESS& b) { b.fSetPercent(-10); }, {0, 0, false}},
      {"percent 250", [](QC_BASEPROGRESS& b) { b.fSetPercent(250); }, {100, 1, true}},
      {"add value", [](QC_BASEPROGRESS& b) { b.fSetValue(40), b.fAddValue(25); }, {65, 0.65f, false}},
      {"add percent past full",
       [](QC_BASEPROGRESS& b) { b.fSetPercent(95), b.fAddPercent(10); }, {100, 1, true}},
      {"range 10..20, value 15",
       [](QC_BASEPROGRESS& b) { b.fSetMinMax(10, 20), b.fSetValue(15); }, {15, 0.5f, false}},
      {"range 10..20, percent 25",
       [](QC_BASEPROGRESS& b) { b.fSetMinMax(10, 20), b.fSetPercent(25); }, {12.5f, 0.25f, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new bar for each case keeps one case's value and range out of the next.
    Counting bar(1);
    c.set(bar);
    expectState(bar, c.result);
  }
}

// fSetMinMax stores the new bounds without touching value or fraction and without a redraw. The
// next set, even adding 0, applies them: 50 clamps to the max 20, giving fraction 1, filled, and
// exactly one redraw.
TEST(Progress, NewRangeWaitsForTheNextSet) {
  Counting bar(1);
  bar.fSetValue(50);
  const int redraws = bar.redraws;
  bar.fSetMinMax(10, 20);
  EXPECT_EQ(bar.fGetMin(), 10);
  EXPECT_EQ(bar.fGetMax(), 20);
  expectState(bar, {50, 0.5f, false});
  EXPECT_EQ(bar.redraws, redraws);
  bar.fAddValue(0);
  expectState(bar, {20, 1, true});
  EXPECT_EQ(bar.redraws, redraws + 1);
}

// With min equal to max the fraction stays 0 instead of dividing by zero; 7 clamps to 0, and the
// bar is not filled even though the value equals the max.
TEST(Progress, EmptyRangeGivesFractionZero) {
  Counting bar(1, 0, 0);
  bar.fSetValue(0);
  expectState(bar, {0, 0, false});
  bar.fSetValue(7);
  expectState(bar, {0, 0, false});
}

class Bars : public qel_test::GuiTest {
 protected:
  // Quads drawn so far: top left and bottom right corners with their u range.
  struct Quad {
    float left, top, right, bottom, u0, u1, v0, v1;
  };
  // Reads the vertices in groups of four, taking the first as the top left and the third as the
  // bottom right; a trailing group of fewer than four is dropped. Clearing the calls means the
  // next quads() sees only later draws.
  std::vector<Quad> quads() {
    std::vector<Quad> out;
    const auto v = drawnVertices();
    for (size_t i = 0; i + 3 < v.size(); i += 4)
      out.push_back({v[i].x, v[i].y, v[i + 2].x, v[i + 2].y, v[i].u, v[i + 2].u, v[i].v, v[i + 2].v});
    rec->calls.clear();
    return out;
  }
};

TEST_F(Bars, ProgressBarIsHalfItsTextureAndRevealsTheFullHalf) {
  QS_TEXTURE* t = texture(200, 20);
  QC_GUI_PROGRESS_BAR bar(3, t);
  EXPECT_EQ(bar.fGetKind(), 5);
  EXPECT_EQ(bar.fGetSize(), QS_VECTOR2(100, 20));
  EXPECT_EQ(bar.fGetWidth(), 0);
  EXPECT_EQ(bar.fGetHeight(), 0);
  bar.fSetPos(300, 200, 0);

  bar.fSetPercent(25);
  EXPECT_EQ(bar.fGetFill()->fGetWidth(), 25);
  EXPECT_EQ(bar.fGetFill()->fGetHeight(), 20);
  bar.fRender();
  auto q = quads();
  ASSERT_EQ(q.size(), 2u);
  // Background: the left half, centred on the position.
  EXPECT_EQ(q[0].left, 250);
  EXPECT_EQ(q[0].top, 190);
  EXPECT_EQ(q[0].right, 350);
  EXPECT_EQ(q[0].bottom, 210);
  EXPECT_FLOAT_EQ(q[0].u0, 0);
  EXPECT_FLOAT_EQ(q[0].u1, 0.5f);
  // Fill: from the same left edge, the right half cut to the fraction.
  EXPECT_EQ(q[1].left, 250);
  EXPECT_EQ(q[1].top, 190);
  EXPECT_EQ(q[1].right, 275);
  EXPECT_EQ(q[1].bottom, 210);
  EXPECT_FLOAT_EQ(q[1].u0, 0.5f);
  EXPECT_FLOAT_EQ(q[1].u1, 0.625f);
  EXPECT_FLOAT_EQ(q[1].v0, 0);
  EXPECT_FLOAT_EQ(q[1].v1, 1);

  // At full, the fill reaches the background's right edge and the end of the texture.
  bar.fSetValue(100);
  bar.fRender();
  q = quads();
  EXPECT_EQ(q[1].right, 350);
  EXPECT_FLOAT_EQ(q[1].u1, 1);
}

// Without a position the bar is centred on (0, 0). At 60 x 10 and 50 %, the background runs from
// -30 and the 30-wide fill ends at 0. The turn set on the bar reaches the fill's absolute
// transform.
TEST_F(Bars, ProgressBarResizesAndTurnsAsAWhole) {
  QC_GUI_PROGRESS_BAR bar(3, texture(200, 20));
  bar.fSetPercent(50);
  bar.fSetSize(60, 10);
  EXPECT_EQ(bar.fGetSize(), QS_VECTOR2(60, 10));
  EXPECT_EQ(bar.fGetBackground()->fGetWidth(), 60);
  EXPECT_EQ(bar.fGetFill()->fGetWidth(), 30);
  EXPECT_EQ(bar.fGetFill()->fGetHeight(), 10);
  bar.fRender();
  auto q = quads();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].left, -30);
  EXPECT_EQ(q[0].top, -5);
  EXPECT_EQ(q[1].left, -30);
  EXPECT_EQ(q[1].right, 0);

  bar.fSetRotation(0.5f);
  EXPECT_EQ(bar.fGetAngle(), 0.5f);
  EXPECT_EQ(bar.fGetFill()->transform->fGetAbsoluteTransform().rotation.z, 0.5f);
}

// The progress bar fires _eResourceRelease once, with its texture as the value; the animation bar
// built on the same texture fires nothing.
TEST_F(Bars, ProgressBarGivesItsTextureBackWhenDestroyed) {
  QS_TEXTURE* t = texture(200, 20);
  SlotRecorder events{&_eResourceRelease};
  { QC_GUI_PROGRESS_BAR bar(3, t); }
  EXPECT_THAT(events.fired(), ElementsAre(FiredEvent{&_eResourceRelease, reinterpret_cast<EVENT_VALUE>(t)}));
  events.clear();
  { QC_GUI_ANIMATION_BAR bar(4, t, 1, 1, 1); }
  EXPECT_THAT(events.fired(), IsEmpty());
}

// A 400 x 100 texture in 4 columns and 2 rows gives 100 x 50 frames with the hot spot at their
// centre. The frames in the table match the fraction x 7 rounded down: 0.99 x 7 = 6.93 gives 6.
// Frame 6 is column 2 and row 1, so u0 = 0.5 and v0 = 0.5.
TEST_F(Bars, AnimationBarShowsTheFrameOfTheFraction) {
  QC_GUI_ANIMATION_BAR bar(4, texture(400, 100), 4, 2, 8);
  EXPECT_EQ(bar.fGetKind(), 6);
  EXPECT_EQ(bar.fGetWidth(), 100);
  EXPECT_EQ(bar.fGetHeight(), 50);
  EXPECT_EQ(bar.fGetSize(), QS_VECTOR2(100, 50));
  EXPECT_EQ(bar.fGetTransform()->hot, QS_VECTOR3(50, 25, 0));
  const struct {
    float percent;
    int frame;
    float u0, v0;
  } cases[] = {{0, 0, 0, 0}, {50, 3, 0.75f, 0}, {99, 6, 0.5f, 0.5f}, {100, 7, 0.75f, 0.5f}, {60, 4, 0, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    bar.fSetPercent(c.percent);
    EXPECT_EQ(bar.fGetFrame(), c.frame);
    bar.fRender();
    const auto q = quads();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FLOAT_EQ(q[0].u0, c.u0);
    EXPECT_FLOAT_EQ(q[0].v0, c.v0);
    EXPECT_FLOAT_EQ(q[0].u1, c.u0 + 0.25f);
    EXPECT_FLOAT_EQ(q[0].v1, c.v0 + 0.5f);
    // The quad is centred on the origin: 100 wide gives left -50, and 50 high gives bottom 25.
    EXPECT_EQ(q[0].left, -50);
    EXPECT_EQ(q[0].bottom, 25);
  }

  // A new size keeps the frame until the next value.
  bar.fSetSize(20, 10);
  EXPECT_EQ(bar.fGetSize(), QS_VECTOR2(20, 10));
  EXPECT_EQ(bar.fGetWidth(), 20);
  EXPECT_EQ(bar.fGetFrame(), 4);

  // With one frame, every fraction shows frame 0.
  QC_GUI_ANIMATION_BAR single(5, texture(64, 64), 1, 1, 1);
  for (float p : {0.0f, 50.0f, 100.0f}) {
    single.fSetPercent(p);
    EXPECT_EQ(single.fGetFrame(), 0);
  }
}

// Setting 100 again, or adding past full, does not fire a second time. Only a drop below full
// followed by a new fill fires again. The event's value is the bar itself.
TEST_F(Bars, FilledFiresOnceForEachTimeTheBarBecomesFull) {
  QC_GUI_PROGRESS_BAR progress(1, texture(200, 20));
  QC_GUI_ANIMATION_BAR animation(2, texture(400, 100), 4, 2, 8);
  const struct {
    QC_BASEPROGRESS* bar;
    QS_EVENT** hook;
  } bars[] = {{&progress, &progress.eventFilled}, {&animation, &animation.eventFilled}};
  for (const auto& b : bars) {
    SCOPED_TRACE(b.bar->fGetKind());
    SlotRecorder events{b.hook};
    const FiredEvent once{b.hook, reinterpret_cast<EVENT_VALUE>(b.bar)};
    b.bar->fSetValue(100);
    b.bar->fSetPercent(100);
    b.bar->fAddValue(5);
    EXPECT_THAT(events.fired(), ElementsAre(once));
    b.bar->fSetPercent(99);
    EXPECT_FALSE(b.bar->fIsFilled());
    b.bar->fSetValue(100);
    EXPECT_THAT(events.fired(), ElementsAre(once, once));
  }
}

}  // namespace
