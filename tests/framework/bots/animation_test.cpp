/*
 * Tests the grid animation QC_ANIMATION and the cross-fading QC_FADE_ANIMATION by reading back
 * which cell of a sprite sheet each one shows. shown() takes the texture rectangle from a sprite's
 * first and third vertices, and cellShown() turns that rectangle into a row-by-row cell index. A
 * test can then set the global step sfDt, drive fPlay and fUpdate, and compare the cells it sees.
 * The fixture saves sfDt before each test and restores it after. Other tests check the text forms
 * read by by_str and written by c_str, how grids and frames are clamped, and the vertices fRender
 * records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "_src/VORTAN.h"
#include "framework/PRIMITIVES/QANIMATION.h"
#include "framework/PRIMITIVES/drawing/recorded_frame.h"
#include "support/test_support.h"

using namespace QEL;

namespace {

// The texture rectangle a sprite shows: left, top, right, bottom.
struct Rect {
  float left, top, right, bottom;
  // Compares exactly, since the expected rectangles are grid fractions such as 0.25 and 0.5 that a
  // float holds exactly.
  bool operator==(const Rect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// Lets gtest print a Rect when an EXPECT_EQ on two rectangles fails.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

Rect shown(const QC_SPRITE& sprite) {
  // Vertex 0 holds the left-top texture coordinates and vertex 2 the right-bottom, so a mirrored
  // sprite comes back with left greater than right, as in (1, 0.5, 0.75, 1).
  return {sprite.vertices[0].u, sprite.vertices[0].v, sprite.vertices[2].u, sprite.vertices[2].v};
}

// Index of the cell shown, row by row, on a grid of that many columns and rows.
int cellShown(const QC_SPRITE& sprite, int columns, int rows) {
  const Rect r = shown(sprite);
  // min undoes any mirroring, so the cell's true top-left corner is used.
  const float left = std::min(r.left, r.right), top = std::min(r.top, r.bottom);
  // lround absorbs float error. For (0.25, 0.5, 0.5, 1) on 4 columns and 2 rows, row 0.5 x 2 = 1
  // and column 0.25 x 4 = 1 give cell 1 x 4 + 1 = 5.
  return static_cast<int>(std::lround(top * static_cast<float>(rows))) * columns +
         static_cast<int>(std::lround(left * static_cast<float>(columns)));
}

class AnimationTest : public qel_test::RecordedFrame {
 protected:
  void SetUp() override {
    RecordedFrame::SetUp();
    // Saved after the base setup and put back in TearDown, so a step set by one test never reaches
    // the next.
    m_oldDt = sfDt;
  }
  void TearDown() override {
    sfDt = m_oldDt;
    RecordedFrame::TearDown();
  }
  float m_oldDt = 0;
};

// A 400 x 200 sheet cut into 4 x 2 cells gives 100 x 100 frames with the hot point at their
// centre; frame 5 is row 1, column 1.
TEST_F(AnimationTest, GridSizesTheSpriteAndSelectsCellsRowByRow) {
  QS_TEXTURE* sheet = texture(400, 200);
  QC_ANIMATION anim(sheet, nullptr, 4, 2, 8, 1, true, false, false, false);
  EXPECT_EQ(anim.fGetWidth(), 100.0f);
  EXPECT_EQ(anim.fGetHeight(), 100.0f);
  EXPECT_EQ(anim.transform->hot, QS_VECTOR3(50, 50, 0));
  EXPECT_EQ(shown(anim), (Rect{0, 0, 0.25f, 0.5f}));
  anim.fSetFrameAnim(5);
  EXPECT_EQ(shown(anim), (Rect{0.25f, 0.5f, 0.5f, 1}));
  // Starting backward puts the current frame at the last one, 7, stepping by -1, and the mirror
  // swaps the horizontal edges of cell 7.
  QC_ANIMATION mirrored(sheet, nullptr, 4, 2, 8, 1, false, false, false, true);
  EXPECT_EQ(mirrored.fGetCurrentFrame(), 7);
  EXPECT_EQ(mirrored.fGetStep(), -1);
  EXPECT_EQ(shown(mirrored), (Rect{1, 0.5f, 0.75f, 1}));
}

// With rate 1 and a step of 0.5 the timer reads 0.5, 1.0, 1.5, and only 1.5 passes one. The next
// change again takes three updates, so the excess is not carried over.
TEST_F(AnimationTest, TimerMustPassOneSoARateOfOneAtHalfSecondStepsChangesEveryThirdUpdate) {
  sfDt = 0.5f;
  QC_ANIMATION anim(texture(400, 100), nullptr, 4, 1, 4, 1, true, true, false, false);
  // Before fPlay an update reports no change.
  EXPECT_EQ(anim.fUpdate(), 0) << "not playing";
  anim.fPlay();
  std::vector<int> results, frames;
  for (int i = 0; i < 18; ++i) {
    results.push_back(anim.fUpdate());
    // A cell is recorded only when fUpdate returns 1. The first change still shows cell 0, and
    // looping wraps from 3 back to 0.
    if (results.back() == 1) frames.push_back(cellShown(anim, 4, 1));
  }
  EXPECT_EQ(results, (std::vector<int>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}));
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 0, 1}));
  // A zero step never moves the timer, so no change follows.
  sfDt = 0;
  EXPECT_EQ(anim.fUpdate(), 0);
}

// The cell shown trails the frame counter by one update, so every sequence begins with its start
// cell. Backward cases start at cell 2, looping backward wraps from 0 to 2, and bouncing turns at
// either end.
TEST_F(AnimationTest, EndsOfTheSequence) {
  struct Case {
    bool forward, loop, bounce;
    std::vector<int> frames;
    bool playing;
  };
  const Case cases[] = {
      // The change that selects the last frame also stops, which shows frame 0 at once.
      {true, false, false, {0, 1, 0, 0, 0, 0}, false},
      {true, true, true, {0, 1, 2, 1, 0, 1, 2, 1}, true},
      {false, true, false, {2, 1, 0, 2, 1, 0}, true},
      {false, false, false, {2, 1, 0, 0, 0}, false},
      {true, false, true, {0, 1, 2, 1, 0, 0}, false},  // bounces once, stops at the bottom
  };
  sfDt = 0.2f;  // rate 10: every update changes the frame
  for (const Case& c : cases) {
    QC_ANIMATION anim(texture(300, 100), nullptr, 3, 1, 3, 10, c.forward, c.loop, c.bounce, false);
    anim.fPlay();
    std::vector<int> frames;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      anim.fUpdate();
      frames.push_back(cellShown(anim, 3, 1));
    }
    EXPECT_EQ(frames, c.frames) << c.forward << c.loop << c.bounce;
    EXPECT_EQ(anim.fIsPlaying(), c.playing) << c.forward << c.loop << c.bounce;
  }
}

// The first four numbers set the flags, then come columns 2, rows 2, frame count 3 and rate 5.5.
// The current frame 2, the step and the playing state are kept, and the width becomes 400 / 2 =
// 200.
TEST_F(AnimationTest, TextFormSetsFlagsCountRateAndGridButNotTheFrame) {
  QC_ANIMATION anim(texture(400, 200), nullptr, 4, 2, 8, 1, true, false, false, false);
  anim.fSetFrameAnim(2);
  anim.fPlay();
  anim.by_str("0 1 0 1 2 2 3 5.5 99");
  EXPECT_FALSE(anim.fIsForward());
  EXPECT_TRUE(anim.fIsBounce());
  EXPECT_FALSE(anim.fIsLoop());
  EXPECT_TRUE(anim.fIsMirrored());
  EXPECT_EQ(anim.fGetColumns(), 2);
  EXPECT_EQ(anim.fGetRows(), 2);
  EXPECT_EQ(anim.fGetFrameCount(), 3);
  EXPECT_EQ(anim.fGetRate(), 5.5f);
  EXPECT_EQ(anim.fGetCurrentFrame(), 2);
  EXPECT_EQ(anim.fGetStep(), 1);
  EXPECT_TRUE(anim.fIsPlaying());
  EXPECT_EQ(anim.fGetWidth(), 200.0f);
  anim.by_str("1 0 1 0 4 4 4");
  EXPECT_EQ(anim.fGetColumns(), 2) << "seven fields change nothing";
}

TEST_F(AnimationTest, EmptyGridAndFramesOutsideTheSheetStayInside) {
  // Zero columns and rows are raised to one, so the single cell is the whole texture.
  QC_ANIMATION empty(texture(64, 64), nullptr, 0, 0, 1, 1, true, false, false, false);
  EXPECT_EQ(empty.fGetColumns(), 1);
  EXPECT_EQ(shown(empty), (Rect{0, 0, 1, 1}));
  QC_ANIMATION big(texture(200, 200), nullptr, 2, 2, 10, 1, true, false, false, false);
  // Frame 7 of a 2 x 2 grid is held to the last cell, 3, and -3 is held to cell 0.
  big.fSetFrameAnim(7);
  EXPECT_EQ(shown(big), (Rect{0.5f, 0.5f, 1, 1}));
  big.fSetFrameAnim(-3);
  EXPECT_EQ(shown(big), (Rect{0, 0, 0.5f, 0.5f}));
}

TEST_F(AnimationTest, FadeTextFormReadsAndWritesEightNumbers) {
  QC_FADE_ANIMATION anim(texture(400, 200));
  // The eight fields are four flags, then columns, rows, last frame and frames per second. The
  // first frame is not among them and reads 1 afterwards, and c_str prints the rate with six
  // decimals.
  anim.by_str("1 0 1 0 4 2 8 12");
  EXPECT_TRUE(anim.fIsForward());
  EXPECT_TRUE(anim.fIsLoop());
  EXPECT_FALSE(anim.fIsPingPong());
  EXPECT_EQ(anim.fGetColumns(), 4u);
  EXPECT_EQ(anim.fGetRows(), 2u);
  EXPECT_EQ(anim.fGetFirstFrame(), 1u);
  EXPECT_EQ(anim.fGetLastFrame(), 8u);
  EXPECT_FLOAT_EQ(anim.fGetFPS(), 12);
  EXPECT_STREQ(anim.c_str(), "1 0 1 0 4 2 8 12.000000");

  QC_FADE_ANIMATION other(texture(400, 200), nullptr, 4, 2, 3, 6, 5, false, false, true, true);
  EXPECT_STREQ(other.c_str(), "0 1 0 1 4 2 6 5.000000") << "the first frame is not written";
}

TEST_F(AnimationTest, FadeTextWithTooFewNumbersShowsTheErrorAndChangesNothing) {
  // QEL_HEADLESS is set only for this test's scope; with it the error goes to stderr, which the
  // test captures.
  qel_test::ScopedEnv headless("QEL_HEADLESS", "1");
  QC_FADE_ANIMATION anim(texture(400, 200), nullptr, 4, 2, 8, 12, true, true, false, false);
  const std::string before = anim.c_str();
  ::testing::internal::CaptureStderr();
  anim.by_str("0 1 0 1 2 2 3");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), ": Error in QC_FADE_ANIMATION::by_str: Count params must be 8\n");
  EXPECT_EQ(anim.c_str(), before);
}

// Frames shown after each change until the animation stops or the updates run out.
std::vector<unsigned> play(QC_FADE_ANIMATION& anim, int updates, std::vector<int>* results = nullptr) {
  // The first entry is the frame before playing, and each -105 result counts as a change. The loop
  // stops early once the animation stops, and the update limit bounds looping animations.
  std::vector<unsigned> frames{anim.fGetCurrentFrame()};
  anim.fPlay();
  for (int i = 0; i < updates && anim.fIsPlaying(); ++i) {
    const int r = anim.fUpdate();
    if (results) results->push_back(r);
    if (r == -105) frames.push_back(anim.fGetCurrentFrame());
  }
  return frames;
}

TEST_F(AnimationTest, FadePingPongWithoutLoopPlaysThereAndBackAndStops) {
  sfDt = 0.5f;
  // Fade frames count from 1. At 2 frames per second and 0.5 s steps a change comes every second
  // update; ping-pong turns at 3 and, without loop, stops on returning to 1.
  QC_FADE_ANIMATION anim(texture(300, 100), nullptr, 3, 1, 3, 2, true, false, true, false);
  EXPECT_EQ(play(anim, 100), (std::vector<unsigned>{1, 2, 3, 2, 1}));
  EXPECT_FALSE(anim.fIsPlaying());
}

TEST_F(AnimationTest, FadeRangesForwardBackwardAndLooping) {
  sfDt = 0.5f;
  QC_FADE_ANIMATION once(texture(400, 100), nullptr, 4, 1, 2, 4, 2, true, false, false, false);
  // Without loop the run stops on its last frame, 4, rather than going back to the start.
  EXPECT_EQ(play(once, 100), (std::vector<unsigned>{2, 3, 4}));
  QC_FADE_ANIMATION back(texture(400, 100), nullptr, 4, 1, 2, 4, 2, false, true, false, false);
  // Backward play starts at 4, the last frame of the range 2..4, and loops from 2 back to 4;
  // twelve updates give six changes.
  EXPECT_EQ(play(back, 12), (std::vector<unsigned>{4, 3, 2, 4, 3, 2, 4}));
  QC_FADE_ANIMATION bounce(texture(400, 100), nullptr, 4, 1, 1, 3, 2, true, true, true, false);
  EXPECT_EQ(play(bounce, 16), (std::vector<unsigned>{1, 2, 3, 2, 1, 2, 3, 2, 1}));
}

TEST_F(AnimationTest, FadeLoopPausesOncePerCycle) {
  sfDt = 0.5f;
  QC_FADE_ANIMATION anim(texture(300, 100), nullptr, 3, 1, 3, 2, true, true, false, false);
  // The pause is in seconds: at 0.5 s per update a pause of 1 adds two quiet updates once per
  // cycle.
  anim.fSetPause(1);
  std::vector<int> results;
  const std::vector<unsigned> frames = play(anim, 12, &results);
  // Frame 3 (the end opposite the start) holds for the pause plus a period.
  EXPECT_EQ(results, (std::vector<int>{0, -105, 0, -105, 0, 0, 0, -105, 0, -105, 0, -105}));
  EXPECT_EQ(frames, (std::vector<unsigned>{1, 2, 3, 1, 2, 3}));

  QC_FADE_ANIMATION pingPong(texture(300, 100), nullptr, 3, 1, 3, 2, true, true, true, false);
  pingPong.fSetPause(1);
  results.clear();
  play(pingPong, 12, &results);
  // With ping-pong the start frame holds.
  EXPECT_EQ(results, (std::vector<int>{0, -105, 0, -105, 0, -105, 0, -105, 0, 0, 0, -105}));
}

TEST_F(AnimationTest, FadeStepMuchLongerThanThePeriodAdvancesSeveralFrames) {
  sfDt = 0.35f;
  QC_FADE_ANIMATION anim(texture(800, 100), nullptr, 8, 1, 8, 10, true, true, false, false);
  anim.fPlay();
  // With 0.1 s periods a 0.35 s step holds three whole periods, so the second update moves from
  // frame 1 straight to 4, with 5 next.
  EXPECT_EQ(anim.fUpdate(), 0);
  EXPECT_EQ(anim.fUpdate(), -105);
  EXPECT_EQ(anim.fGetCurrentFrame(), 4u);
  EXPECT_EQ(anim.fGetNextFrame(), 5u);
}

TEST_F(AnimationTest, FadeRangeIsKeptInsideTheGridAndZeroFpsHoldsTheFrame) {
  // First frame 0 is raised to 1, and last frame 20 is lowered to 4, the number of cells in the
  // grid. Zero frames per second is kept as 0.
  QC_FADE_ANIMATION anim(texture(200, 200), nullptr, 2, 2, 0, 20, 0, true, true, false, false);
  EXPECT_EQ(anim.fGetFirstFrame(), 1u);
  EXPECT_EQ(anim.fGetLastFrame(), 4u);
  EXPECT_EQ(anim.fGetFPS(), 0.0f);
  EXPECT_STREQ(anim.c_str(), "1 0 1 0 2 2 4 0.000000");
  // setFrame is held inside 1..4 too: 0 shows cell 0 and 9 shows cell 3.
  anim.setFrame(0);
  EXPECT_EQ(shown(anim), (Rect{0, 0, 0.5f, 0.5f}));
  anim.setFrame(9);
  EXPECT_EQ(shown(anim), (Rect{0.5f, 0.5f, 1, 1}));
  sfDt = 0.5f;
  anim.fPlay();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(anim.fUpdate(), 0);
  anim.fSetCrossFade(true);
  // Cross-fade still draws two quads, but the second, at alpha 255, covers the first.
  anim.fRender();
  const auto vertices = drawnVertices();
  ASSERT_EQ(vertices.size(), 8u);
  EXPECT_EQ(vertices[4].color.a, 255) << "a held frame shows alone";

  // An infinite rate reads back as 0 and holds frame 1.
  QC_FADE_ANIMATION endless(texture(200, 200), nullptr, 2, 2, 4, INFINITY, true, true, false, false);
  EXPECT_EQ(endless.fGetFPS(), 0.0f) << "a period of no length holds too";
  endless.fPlay();
  EXPECT_EQ(endless.fUpdate(), 0);
  EXPECT_EQ(endless.fGetCurrentFrame(), 1u);
}

TEST_F(AnimationTest, FadeMirrorsSwapEdges) {
  // Frame 2 is cell 1, u 0.5 to 1 and v 0 to 0.5. The horizontal mirror from the constructor and
  // the vertical one from fSetMirrorVertical swap both pairs of edges.
  QC_FADE_ANIMATION anim(texture(200, 200), nullptr, 2, 2, 4, 1, true, false, false, true);
  anim.fSetMirrorVertical(true);
  anim.setFrame(2);
  EXPECT_EQ(shown(anim), (Rect{1, 0.5f, 0.5f, 0}));
}

TEST_F(AnimationTest, CrossFadeDrawsTheNextFrameUnderTheCurrentOne) {
  // At 2 frames per second the period is 0.5 s, so one 0.25 s update leaves the timer half way.
  sfDt = 0.25f;
  QC_FADE_ANIMATION anim(texture(200, 100), nullptr, 2, 1, 2, 2, true, true, false, false);
  anim.fRender();
  auto vertices = drawnVertices();
  ASSERT_EQ(vertices.size(), 4u);
  EXPECT_EQ(vertices[0].u, 0.0f) << "without cross-fade only the current frame";

  anim.fSetCrossFade(true);
  anim.fPlay();
  anim.fUpdate();  // the timer is half way down
  // Recorded draw calls are cleared so that drawnVertices sees only the next render.
  rec->calls.clear();
  anim.fRender();
  vertices = drawnVertices();
  ASSERT_EQ(vertices.size(), 8u);
  // The next frame, cell 1 at u 0.5, is drawn first at alpha 0x80. The current frame, cell 0, is
  // drawn over it at 0x7F, and the two alphas sum to 255.
  EXPECT_EQ(vertices[0].u, 0.5f);
  EXPECT_EQ(uint32_t{vertices[0].color}, 0x80FFFFFFu);
  EXPECT_EQ(vertices[4].u, 0.0f);
  EXPECT_EQ(uint32_t{vertices[4].color}, 0x7FFFFFFFu);
  EXPECT_EQ(anim.fGetColor(0), 0x7FFFFFFFu) << "the colour set last stays";
}

}  // namespace
