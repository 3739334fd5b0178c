/*
 * Checks the base slider's value mapping, dragging, buttons and focus region, and the twelve- and
 * thirteen-piece drawn sliders. The fixture builds one geometry, the track from screen x 115 to
 * 285 with travel -85..85 in the slider's space, so every case can turn values and mouse positions
 * into roller places by hand. dragTo hovers, presses and moves the roller through poll, whose
 * three codes each case compares. The drawn tests read piece frames back from sprite u values
 * through frameOf and count drawn quads after fRender.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "framework/gui/QSLIDER.h"
#include "gui_fixture.h"
#include "platform/event_recorder.h"

using namespace QEL;
using qel_test::FiredEvent;
using qel_test::SlotRecorder;
using ::testing::ElementsAre;

namespace {

constexpr float PI = 3.14159265358979323846f;

// The column of the sprite's first vertex, rounded: u = 700 / 1200 with 12 columns gives 7.
int frameOf(const QC_SPRITE* sprite, int columns) {
  return static_cast<int>(std::lround(sprite->vertices[0].u * static_cast<float>(columns)));
}

class Sliders : public qel_test::GuiTest {
 protected:
  // The points (95, 100) and (305, 100) with elements 10 wide: the slider stands at (200, 100) with its
  // track from (-100, 0) to (100, 0), the buttons' centres at x 100 and 300 on the screen; button
  // distance 1.5 makes the offset 15 and the travel 170.
  std::unique_ptr<QC_BASESLIDER> slider(float min, float max, float step, float value, float radius = 15) {
    return std::make_unique<QC_BASESLIDER>(3, QS_VECTOR2(95, 100), QS_VECTOR2(305, 100), 10.0f, radius, 1.5f, min,
                                           max, step, value);
  }
  // The roller's x in the slider's space, where 0 is the screen x 200.
  float rollerX(const QC_BASESLIDER& s) { return s.fGetRollerTransform()->position.x; }


  // Hovers the roller, presses it and drags the mouse to screen x `x` on the track's line.
  void dragTo(QC_BASESLIDER& s, int rollerScreenX, int y, int x) {
    // The roller must first report hover, then pressed; only then does the move count as a drag,
    // and it reports 10 in the third code.
    poll(s, rollerScreenX, y);
    ASSERT_EQ(s.fGetRollerState(), QETEC::BTNSTATE_OVER);
    poll(s, rollerScreenX, y, {L});
    ASSERT_EQ(s.fGetRollerState(), QETEC::BTNSTATE_PRESSED);
    EXPECT_THAT(poll(s, x, y), ElementsAre(0, 0, 10));
  }

  static constexpr int L = QVK_LBUTTON;
};

// The roller x is -85 + 170 x (value - min) / (max - min): 50 in 0..100 gives 0, and 150 clamps to
// 100 with the roller at 85.
TEST_F(Sliders, ValuesMapLinearlyOntoTheTravelAndClamp) {
  struct Case {
    float min, max, value, x;
  } cases[] = {{0, 100, 50, 0},   {0, 100, 0, -85},  {0, 100, 100, 85},  {-50, 50, 0, 0},  {-50, 50, -50, -85},
               {10, 110, 10, -85}, {10, 110, 110, 85}, {0, 100, 150, 85}, {0, 100, -3, -85}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " value " << c.value);
    auto s = slider(c.min, c.max, 1, 0);
    s->fSetValue(c.value);
    EXPECT_FLOAT_EQ(rollerX(*s), c.x);
    EXPECT_EQ(s->fGetValue(), std::fmin(std::fmax(c.value, c.min), c.max));
  }
  auto s = slider(0, 100, 1, 100);
  // Stepping up at the max leaves the value at 100.
  s->fStep(1);
  EXPECT_EQ(s->fGetValue(), 100);
  EXPECT_EQ(s->fGetKind(), 11);
  // The slider stands at the midpoint of 95 and 305, and its length is 305 - 95 = 210.
  EXPECT_EQ(s->fGetTransform()->position.x, 200);
  EXPECT_EQ(s->fGetLenght(), 210);
}

TEST_F(Sliders, DraggingSnapsTowardZeroOntoStepsAndClampsAtTheEnds) {
  // Screen x of the mouse, 100 + the projection on the track; raw = (projection - 15) / 1.7 + min.
  struct Case {
    float min, max, step;
    int mouseX;
    float value;
    float rollerX;  // in the slider's space; under the mouse unless clamped
  } cases[] = {
      {0, 100, 1, 201, 50, 1},       // raw 50.59
      {0, 100, 10, 212, 50, 12},     // raw 57.06
      {0, 100, 10, 277, 90, 77},     // raw 95.29
      {0, 100, 10, 285, 100, 85},    // raw 100: the end of travel
      {0, 100, 10, 125, 0, -85},     // raw 5.88: the start of travel
      {-50, 50, 10, 169, -10, -31},  // raw -18.24
      {-50, 50, 10, 231, 10, 31},    // raw 18.24
      {-50, 50, 10, 122, -40, -78},  // raw -45.88
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " step " << c.step << " mouse " << c.mouseX);
    // Starting in mid range puts the roller at screen x 200, where dragTo presses it.
    auto s = slider(c.min, c.max, c.step, (c.min + c.max) / 2);
    dragTo(*s, 200, 100, c.mouseX);
    EXPECT_EQ(s->fGetValue(), c.value);
    EXPECT_FLOAT_EQ(rollerX(*s), c.rollerX);
    // The release settles the roller on the value's place.
    EXPECT_THAT(poll(*s, c.mouseX, 100, {}, {L}), ElementsAre(0, 10, 0));
    EXPECT_FLOAT_EQ(rollerX(*s), -85 + 170 * (c.value - c.min) / (c.max - c.min));
  }
}

TEST_F(Sliders, DraggingBehindTheStartGivesMin) {
  // Small elements, so that the mouse can stand behind the start inside the focus region.
  auto s = slider(0, 100, 10, 50, 3);
  // Mouse 97 lies left of the start of travel at screen x 115, so the value is the min and the
  // roller sits at -85.
  dragTo(*s, 200, 100, 97);
  EXPECT_EQ(s->fGetValue(), 0);
  EXPECT_FLOAT_EQ(rollerX(*s), -85);
}

// Step 5 starting at the max. Hovering the increment button reports 3, pressing it 7, and
// releasing it 10, even though the value cannot rise. On the way to x 100 each move handles one
// element: first the decrement's enter, then the increment's leave.
TEST_F(Sliders, ButtonsStepOnTheReleaseWhereverItHappens) {
  auto s = slider(0, 100, 5, 100);
  EXPECT_THAT(poll(*s, 300, 100), ElementsAre(0, 0, 3));
  EXPECT_THAT(poll(*s, 300, 100, {L}), ElementsAre(7, 0, 0));
  EXPECT_THAT(poll(*s, 300, 100, {}, {L}), ElementsAre(0, 10, 0)) << "at max: still reports";
  EXPECT_EQ(s->fGetValue(), 100);

  EXPECT_THAT(poll(*s, 100, 100), ElementsAre(0, 0, 3)) << "one element per move: the decrement first";
  EXPECT_THAT(poll(*s, 100, 100), ElementsAre(0, 0, 4)) << "then the increment button's leave";
  EXPECT_THAT(poll(*s, 100, 100, {L}), ElementsAre(7, 0, 0));
  // Off the button and out of the focus region before the release.
  EXPECT_THAT(poll(*s, 100, 300), ElementsAre(0, 0, 0));
  EXPECT_FALSE(s->fGetFocus());
  EXPECT_THAT(poll(*s, 100, 300, {}, {L}), ElementsAre(0, 10, 0));
  EXPECT_EQ(s->fGetValue(), 95);
  EXPECT_EQ(s->fGetDecState(), QETEC::BTNSTATE_OVER) << "outside the region the buttons keep their states";
  EXPECT_THAT(poll(*s, 100, 300, {L}), ElementsAre(0, 0, 0)) << "a press outside the region presses nothing";
}

// Mouse 150 projects to 50 on the track, so the raw value is (50 - 15) / 1.7 = 20.6, which snaps
// to 20. Leaving the region reports 10, lets the roller go and settles it at -85 + 1.7 x 20 = -51.
TEST_F(Sliders, LeavingTheRegionWhileDraggingSettlesTheRoller) {
  auto s = slider(0, 100, 1, 50);
  dragTo(*s, 200, 100, 150);
  EXPECT_EQ(s->fGetValue(), 20);  // raw (50 - 15) / 1.7 = 20.6
  EXPECT_THAT(poll(*s, 150, 300), ElementsAre(0, 0, 10));
  EXPECT_EQ(s->fGetRollerState(), QETEC::BTNSTATE_OVER);
  EXPECT_FALSE(s->fIsPressed());
  EXPECT_FLOAT_EQ(rollerX(*s), -85 + 1.7f * 20);
}

// Around the centre (200, 100) the cases put the edge 105 across, at x 305, and 32 up and down, at
// y 132 and 68.
TEST_F(Sliders, FocusRegionIsAnEllipseAroundTheGivenPoints) {
  auto s = std::make_unique<QC_BASESLIDER>(3, QS_VECTOR2(100, 100), QS_VECTOR2(300, 100), 10.0f, 15.0f, 1.5f, 0.0f,
                                           100.0f, 1.0f, 0.0f);
  struct Case {
    int x, y;
    bool inside;
  } cases[] = {{200, 132, true}, {200, 133, false}, {305, 100, true}, {306, 100, false}, {200, 68, true}};
  for (const Case& c : cases) {
    moveTo(c.x, c.y);
    EXPECT_EQ(s->fABB(), c.inside) << c.x << ", " << c.y;
  }
  // Moved without a parent, the region stays on the stored points.
  s->fMove(50, 0);
  moveTo(356, 100);
  EXPECT_FALSE(s->fABB());
  QC_BASESLIDER plain(4, 10, 1.5f);
  moveTo(0, 0);
  EXPECT_TRUE(plain.fABB()) << "the plain constructor's region is the single point (0, 0)";
  moveTo(1, 0);
  EXPECT_FALSE(plain.fABB());
}

// With min equal to max the roller stays at -85 rather than dividing by zero, and 7 clamps to 0.
TEST_F(Sliders, AnEmptyRangeKeepsTheRollerOnTheStartOfTravel) {
  auto s = slider(0, 0, 1, 0);
  EXPECT_FLOAT_EQ(rollerX(*s), -85);
  s->fSetValue(7);
  EXPECT_EQ(s->fGetValue(), 0);
  EXPECT_FLOAT_EQ(rollerX(*s), -85);
  // The roller stands at screen x 200 - 85 = 115; hover it, then press it.
  poll(*s, 115, 100);
  poll(*s, 115, 100, {L});
  // Dragging along the whole track finds nothing to travel: the value stays at min.
  for (int x : {150, 250, 290}) {
    poll(*s, x, 100);
    EXPECT_EQ(s->fGetValue(), 0);
    EXPECT_TRUE(std::isfinite(rollerX(*s)));
  }
  poll(*s, 290, 100, {}, {L});
  // After the release the roller settles back on -85.
  EXPECT_FLOAT_EQ(rollerX(*s), -85);
  s->fSetMinMax(0, 10);
  s->fSetValue(5);
  // Once the range is 0..10, value 5 is mid travel, so the roller moves to 0.
  EXPECT_FLOAT_EQ(rollerX(*s), 0);
}

// Step 0.5: mouse 218 projects to 118, raw (118 - 15) / 1.7 = 60.59, which gives 60, not 60.5.
TEST_F(Sliders, AStepBelowOneDragsInWholeNumbers) {
  auto s = slider(0, 100, 0.5f, 50);
  dragTo(*s, 200, 100, 201);
  EXPECT_EQ(s->fGetValue(), 50);
  poll(*s, 218, 100);
  EXPECT_EQ(s->fGetValue(), 60);  // raw 60.59
}

// Radius 20 widens the box past the track's end at -100 to -120 and makes it 20 high. The range
// 60..80 clamps 50 up to 60, at the start of travel.
TEST_F(Sliders, RadiusAndRangeChangesRederiveTheGeometry) {
  auto s = slider(0, 100, 1, 50);
  s->fSetRadius(20);
  EXPECT_EQ(s->fGetRadius(), 20);
  EXPECT_EQ(s->fGetBoxMin().x, -120);
  EXPECT_EQ(s->fGetBoxMax().y, 20);
  s->fSetMinMax(60, 80);
  EXPECT_EQ(s->fGetValue(), 60);
  EXPECT_FLOAT_EQ(rollerX(*s), -85);
}

// ---- the drawn sliders

class DrawnSliders : public Sliders {
 protected:
  // A 1200 x 40 strip holds twelve 100 x 40 pieces; the element radius is 30 and the range 0..100.
  std::unique_ptr<QC_GUI_SLIDER12> slider12(QS_VECTOR2 start, QS_VECTOR2 end, float value = 50) {
    return std::make_unique<QC_GUI_SLIDER12>(5, texture(1200, 40), start, end, 30.0f, 1.5f, 0.0f, 100.0f, 1.0f, value);
  }
};

// The points 100 and 700 on y 300 put the slider at (400, 300). The track sprite is laid along the
// slider, so its height runs with the track, and the v range repeats the 40-pixel piece 202 / 40
// times.
TEST_F(DrawnSliders, TwelvePieceGeometry) {
  auto s = slider12({100, 300}, {700, 300});
  EXPECT_EQ(s->fGetKind(), 12);
  EXPECT_EQ(s->fGetPieceWidth(), 100);
  EXPECT_EQ(s->fGetPieceHeight(), 40);
  EXPECT_EQ(s->fGetTransform()->fGetPosPoint(), QS_VECTOR2(400, 300));
  EXPECT_EQ(s->fGetDecTransform()->fGetPosPoint(), QS_VECTOR2(-250, 0));
  EXPECT_EQ(s->fGetIncTransform()->fGetPosPoint(), QS_VECTOR2(250, 0));
  EXPECT_EQ(s->fGetRollerTransform()->fGetPosPoint(), QS_VECTOR2(0, 0));
  EXPECT_EQ(s->fGetStartCapSprite()->transform->fGetPosPoint(), QS_VECTOR2(-150, 0));
  EXPECT_EQ(s->fGetEndCapSprite()->transform->fGetPosPoint(), QS_VECTOR2(150, 0));
  EXPECT_EQ(s->fGetTrackSprite()->transform->fGetPosPoint(), QS_VECTOR2(0, 0));
  EXPECT_EQ(s->fGetTrackSprite()->fGetHeight(), 202);
  EXPECT_EQ(s->fGetTrackSprite()->fGetWidth(), 100);
  EXPECT_EQ(s->fGetStartPoint(), QS_VECTOR2(100, 300));
  EXPECT_EQ(s->fGetEndPoint(), QS_VECTOR2(700, 300));
  // The track shows piece 10 across.
  EXPECT_NEAR(s->fGetTrackSprite()->vertices[0].u, 10.0 / 12, 1e-6);
  EXPECT_NEAR(s->fGetTrackSprite()->vertices[1].u, 11.0 / 12, 1e-6);
  EXPECT_NEAR(s->fGetTrackSprite()->vertices[2].v, 202.0 / 40, 1e-5);

  // Points 500 apart instead of 600 move the caps in from 150 to 148 and shorten the track from
  // 202 to 200.
  s->fSetPos(QS_VECTOR2(-250, 0), QS_VECTOR2(250, 0));
  EXPECT_EQ(s->fGetStartCapSprite()->transform->fGetPosPoint(), QS_VECTOR2(-148, 0));
  EXPECT_EQ(s->fGetEndCapSprite()->transform->fGetPosPoint(), QS_VECTOR2(148, 0));
  EXPECT_EQ(s->fGetTrackSprite()->fGetHeight(), 200);
  EXPECT_FLOAT_EQ(s->fGetTrackSprite()->transform->rotation.z, 2 * PI + PI / 2);
}

// Left to right gives 2 pi, downward pi / 2 and right to left pi. In all three the track turns a
// quarter less, for example pi - pi / 2 = pi / 2. Width and height swap with the direction.
TEST_F(DrawnSliders, TurnAndOutlineFollowTheDirection) {
  struct Case {
    QS_VECTOR2 start, end;
    float angle, track, width, height;
  } cases[] = {
      {{100, 300}, {700, 300}, 2 * PI, 1.5f * PI, 600, 40},
      {{300, 100}, {300, 700}, PI / 2, 0, 40, 600},
      {{700, 300}, {100, 300}, PI, PI / 2, 600, 40},
  };
  for (const Case& c : cases) {
    auto s = slider12(c.start, c.end);
    EXPECT_NEAR(s->fGetTrackAngle(), c.angle, 1e-5);
    EXPECT_NEAR(s->fGetRollerTransform()->rotation.z, c.angle, 1e-5);
    EXPECT_NEAR(s->fGetTrackSprite()->transform->rotation.z, c.track, 1e-5);
    EXPECT_NEAR(s->fGetWidth(), c.width, 1e-3);
    EXPECT_NEAR(s->fGetHeight(), c.height, 1e-3);
  }
}

// Hovering changes the roller's state at once, but its piece only follows on the next fUpdate,
// going from 6 to 7; pressing moves it to 8 the same way. Piece 7 covers texture x 700..800.
TEST_F(DrawnSliders, TwelvePieceFramesFollowTheStatesOnTheNextUpdate) {
  auto s = slider12({100, 300}, {700, 300});
  EXPECT_EQ(frameOf(s->fGetRollerSprite(), 12), 6);
  EXPECT_EQ(frameOf(s->fGetIncSprite(), 12), 3);
  EXPECT_EQ(frameOf(s->fGetStartCapSprite(), 12), 9);
  EXPECT_EQ(frameOf(s->fGetEndCapSprite(), 12), 11);
  poll(*s, 400, 300);
  EXPECT_EQ(frameOf(s->fGetRollerSprite(), 12), 6);
  s->fUpdate();
  EXPECT_EQ(frameOf(s->fGetRollerSprite(), 12), 7);
  EXPECT_FLOAT_EQ(s->fGetRollerSprite()->vertices[0].u * 1200, 700);
  EXPECT_FLOAT_EQ(s->fGetRollerSprite()->vertices[1].u * 1200, 800);
  poll(*s, 400, 300, {L});
  EXPECT_EQ(frameOf(s->fGetRollerSprite(), 12), 7);
  s->fUpdate();
  EXPECT_EQ(frameOf(s->fGetRollerSprite(), 12), 8);

  rec->calls.clear();
  s->fRender();
  // Six pieces of 4 vertices each.
  EXPECT_EQ(drawnVertices().size(), 24u) << "six pieces";
}

// In this slider 25 puts the roller at -50 and 65 at 30, so travel runs from -100 to 100 at 2
// pixels per unit. The line covers -100 to the roller: 50 long with its middle at -75.
TEST_F(DrawnSliders, SelectedLineRunsFromTheStartOfTravelToTheRoller) {
  auto s = std::make_unique<QC_GUI_SLIDER13>(6, texture(1300, 40), QS_VECTOR2(100, 300), QS_VECTOR2(700, 300), 30.0f,
                                             1.5f, 0.0f, 100.0f, 1.0f, 25.0f);
  EXPECT_EQ(s->fGetKind(), 11);
  EXPECT_EQ(s->fGetTransform()->fGetPosPoint(), QS_VECTOR2(400, 300));
  EXPECT_EQ(s->fGetRollerTransform()->fGetPosPoint(), QS_VECTOR2(-50, 0));
  EXPECT_EQ(s->fGetTrackSprite()->fGetHeight(), 200);
  EXPECT_EQ(s->fGetLineLength(), 50);
  EXPECT_EQ(s->fGetLinePos(), QS_VECTOR2(-75, 0));
  EXPECT_EQ(s->fGetLineSprite()->fGetHeight(), 50);
  EXPECT_NEAR(s->fGetLineSprite()->vertices[0].u, 12.0 / 13, 1e-6);

  // Moved from outside without a report: the line waits.
  s->fSetValue(40);
  EXPECT_THAT(poll(*s, 600, 600), ElementsAre(0, 0, 0));
  EXPECT_EQ(s->fGetLineLength(), 50);

  // Roller now at (-20, 0), on the screen at 380.
  poll(*s, 380, 300);
  poll(*s, 380, 300, {L});
  EXPECT_EQ(frameOf(s->fGetRollerSprite(), 13), 8) << "refreshed by the report itself";
  poll(*s, 430, 300);
  EXPECT_EQ(s->fGetRollerTransform()->fGetPosPoint(), QS_VECTOR2(30, 0));
  EXPECT_EQ(s->fGetLinePos(), QS_VECTOR2(-100, 0)) << "anchored by its top centre";
  // From -100 to the roller at 30 is 130, and the value is (30 + 100) / 2 = 65.
  EXPECT_EQ(s->fGetLineLength(), 130);
  EXPECT_EQ(s->fGetLineSprite()->fGetHeight(), 130);
  EXPECT_EQ(s->fGetValue(), 65);

  s->fSetValue(0);
  // After fSetValue, an explicit updateSelectedLine brings the line to length 0 at value 0.
  s->updateSelectedLine();
  EXPECT_EQ(s->fGetLineLength(), 0);

  rec->calls.clear();
  s->fRender();
  EXPECT_EQ(drawnVertices().size(), 28u) << "seven pieces";
}

TEST_F(DrawnSliders, DefaultTextureSliderAndTextureRelease) {
  // With no texture, the pieces are 1 wide and the buttons 1 x 16.
  QC_GUI_SLIDER13 plain(1);
  EXPECT_EQ(plain.fGetPieceWidth(), 1);
  EXPECT_EQ(plain.fGetDecSprite()->fGetWidth(), 1);
  EXPECT_EQ(plain.fGetDecSprite()->fGetHeight(), 16);

  SlotRecorder released({&_eResourceRelease});
  QS_TEXTURE* strip12 = texture(1200, 40);
  QS_TEXTURE* strip13 = texture(1300, 40);
  delete new QC_GUI_SLIDER12(1, strip12, {0, 0}, {500, 0}, 20, 0, 100, 1, 0);
  delete new QC_GUI_SLIDER13(1, strip13, 1.5f);
  // Each destroyed slider fires one release with its own strip, in the order they were destroyed.
  EXPECT_THAT(released.fired(), ElementsAre(FiredEvent{&_eResourceRelease, reinterpret_cast<EVENT_VALUE>(strip12)},
                                            FiredEvent{&_eResourceRelease, reinterpret_cast<EVENT_VALUE>(strip13)}));
}

}  // namespace
