/*
 * Drives QC_AUTOBUTTON5 and QC_AUTOCHECKBOX5, five-frame strip controls that poll the mouse
 * themselves, through the GuiTest fixture's simulated input and draw recording. poll sets one
 * frame of mouse position and button changes and returns the control's fUpdate result. The state,
 * the hooks seen by a SlotRecorder and the sprite's u coordinate then show what changed. The frame
 * a sprite shows is read back as u × 5, so frames 0 to 4 sit side by side in one strip texture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "framework/gui/QAUTOBUTTON.h"
#include "gui_fixture.h"
#include "platform/event_recorder.h"

using namespace QEL;
using qel_test::FiredEvent;
using qel_test::SlotRecorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The frame of a five-frame strip a quad shows, from its first corner's u.
int frameOf(const QS_VERTEX3& corner) { return static_cast<int>(std::lround(corner.u * 5)); }
// The frame a sprite shows, taken from its first vertex; u 0.2 gives frame 1.
int shownFrame(const QC_SPRITE* sprite) { return frameOf(sprite->vertices[0]); }

// Unless a test says otherwise, every control here sits at (200, 150) on a 500 x 100 strip.
class AutoControls : public qel_test::GuiTest {
 protected:
  // The frames of the quads drawn so far, in order.
  std::vector<int> drawnFrames() {
    std::vector<int> frames;
    const auto v = drawnVertices();
    for (size_t i = 0; i < v.size(); i += 4) frames.push_back(frameOf(v[i]));
    // Clears the recorded calls so that the next call returns only quads drawn after this one.
    rec->calls.clear();
    return frames;
  }

  // One frame with the mouse at (x, y) and these button changes, then the poll.
  template <typename CONTROL>
  int poll(CONTROL& control, int x, int y, std::initializer_list<int> down = {}, std::initializer_list<int> up = {}) {
    // All input for the frame is fed in before the single fUpdate, whose return value the tests
    // compare.
    nextFrame();
    moveTo(x, y);
    for (int key : down) press(key);
    for (int key : up) release(key);
    return control.fUpdate();
  }

  // A button of a 500 x 100 strip at (200, 150): 100 x 100, so over means within 50 of the centre.
  std::unique_ptr<QC_AUTOBUTTON5> button(UI_TYPE type = UI_RECTANGLE) {
    // With no transform and zero sizes, the size comes from the strip: a fifth of its width by its
    // height.
    auto b = std::make_unique<QC_AUTOBUTTON5>(texture(500, 100), nullptr, type, 0.0f, 0.0f);
    b->fSetPos(200, 150);
    return b;
  }
  std::unique_ptr<QC_AUTOCHECKBOX5> box() {
    auto b = std::make_unique<QC_AUTOCHECKBOX5>(texture(500, 100));
    b->fSetPos(200, 150);
    return b;
  }

  // ON (220, 160) lies 20 and 10 from the centre, inside the 100 x 100 button; OFF (400, 400) is
  // outside it.
  static constexpr int ON_X = 220, ON_Y = 160, OFF_X = 400, OFF_Y = 400;
  static constexpr int L = QVK_LBUTTON, R = QVK_RBUTTON;
};

// A 500 x 100 strip gives a 100 x 100 sprite, a fifth of the width. A circle with no height is
// square: 64 x 64 from 320 x 64, or 60 x 60 from a given 60, and its hit shape reports half that
// width. A rectangle given only a width keeps the strip height 64. Given 70.9 x 20.5, the sprite
// is cut to 70 x 20 while the hit shape keeps 70.9.
TEST_F(AutoControls, ButtonSizesComeFromTheStripWhenNotGiven) {
  struct Case {
    int textureWidth, textureHeight;
    UI_TYPE type;
    float width, height;
    float spriteWidth, spriteHeight, hitSize;
  } cases[] = {
      {500, 100, UI_RECTANGLE, 0, 0, 100, 100, 100},
      {320, 64, UI_CIRCLE, 0, 0, 64, 64, 32},
      {320, 64, UI_CIRCLE, 60, 0, 60, 60, 30},
      {320, 64, UI_RECTANGLE, 60, 0, 60, 64, 60},
      {320, 64, UI_RECTANGLE, 70.9f, 20.5f, 70, 20, 70.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.textureWidth << "x" << c.textureHeight << " type " << c.type << " "
                                    << c.width << "x" << c.height);
    QC_AUTOBUTTON5 b(texture(c.textureWidth, c.textureHeight), nullptr, c.type, c.width, c.height);
    EXPECT_EQ(b.fGetSprite()->fGetWidth(), c.spriteWidth);
    EXPECT_EQ(b.fGetSprite()->fGetHeight(), c.spriteHeight);
    EXPECT_EQ(b.fGetHitShape()->fGetWidth(), c.hitSize);
    EXPECT_EQ(b.fGetHitShape()->fGetType(), c.type);
    // Anchored at the centre of the sprite, so the hit shape is centred on the position.
    EXPECT_EQ(b.fGetTransform()->hot, QS_VECTOR3(c.spriteWidth / 2, c.spriteHeight / 2, 0));
    EXPECT_EQ(b.fGetState(), QETEC::BTNSTATE_NORMAL);
    EXPECT_EQ(shownFrame(b.fGetSprite()), 0);
  }
}

// The hit rectangle is 200 ± 50 by 150 ± 50: 249 and 199 hit, while x 250 and y 100 miss.
// fActivate puts the button back to normal before each case, so every hit reports entering as 1.
TEST_F(AutoControls, RectangleButtonIsHitAroundItsPosition) {
  auto b = button();
  const struct {
    int x, y;
    bool over;
  } cases[] = {{200, 150, true}, {249, 199, true}, {151, 101, true}, {250, 150, false}, {200, 100, false}};
  for (const auto& c : cases) {
    b->fActivate();
    EXPECT_EQ(poll(*b, c.x, c.y), c.over ? 1 : 0) << c.x << ", " << c.y;
  }
}

// Entering returns 1 and sets the state to over at once, but the sprite keeps frame 0 until the
// next update. Leaving goes back to normal and frame 0 in the same update, and the enter and leave
// hooks carry the value 0.
TEST_F(AutoControls, ButtonShowsTheHoverFrameOneUpdateLate) {
  auto b = button();
  SlotRecorder events{&b->hooks.enter, &b->hooks.leave};
  EXPECT_EQ(poll(*b, OFF_X, OFF_Y), 0);
  EXPECT_EQ(poll(*b, ON_X, ON_Y), 1);
  EXPECT_EQ(b->fGetState(), QETEC::BTNSTATE_OVER);
  EXPECT_EQ(shownFrame(b->fGetSprite()), 0);
  EXPECT_THAT(events.fired(), ElementsAre(FiredEvent{&b->hooks.enter, 0}));

  EXPECT_EQ(poll(*b, ON_X, ON_Y), 0);
  EXPECT_EQ(shownFrame(b->fGetSprite()), 1);

  EXPECT_EQ(poll(*b, OFF_X, OFF_Y), 0);
  EXPECT_EQ(b->fGetState(), QETEC::BTNSTATE_NORMAL);
  EXPECT_EQ(shownFrame(b->fGetSprite()), 0);
  EXPECT_THAT(events.fired(), ElementsAre(FiredEvent{&b->hooks.enter, 0}, FiredEvent{&b->hooks.leave, 0}));
}

// Entering in the same update as the left button goes down returns 2 and goes straight to pressed,
// firing enter and then down. Frame 2 only appears on the update after that.
TEST_F(AutoControls, ArrivingWithTheLeftButtonGoingDownPresses) {
  auto b = button();
  SlotRecorder events{&b->hooks.enter, &b->hooks.down};
  EXPECT_EQ(poll(*b, ON_X, ON_Y, {L}), 2);
  EXPECT_EQ(b->fGetState(), QETEC::BTNSTATE_PRESSED);
  EXPECT_EQ(shownFrame(b->fGetSprite()), 0);
  EXPECT_THAT(events.fired(), ElementsAre(FiredEvent{&b->hooks.enter, 0}, FiredEvent{&b->hooks.down, 0}));
  EXPECT_EQ(poll(*b, ON_X, ON_Y), 0);
  EXPECT_EQ(shownFrame(b->fGetSprite()), 2);
  // Released over the button: a click.
  EXPECT_EQ(poll(*b, ON_X, ON_Y, {}, {L}), BUTTON_CLICKED);
}

// Pressing while already over returns 0 but shows frame 2 at once. The release returns
// BUTTON_CLICKED, goes back to over with frame 1, and fires leftClick or rightClick depending on
// the button released.
TEST_F(AutoControls, PressAndReleaseOnTheButtonIsAClickWithEitherButton) {
  for (int key : {L, R}) {
    SCOPED_TRACE(key);
    auto b = button();
    SlotRecorder events{&b->hooks.down, &b->hooks.leftClick, &b->hooks.rightClick};
    poll(*b, ON_X, ON_Y);
    EXPECT_EQ(poll(*b, ON_X, ON_Y, {key}), 0);
    EXPECT_EQ(b->fGetState(), QETEC::BTNSTATE_PRESSED);
    EXPECT_EQ(shownFrame(b->fGetSprite()), 2);
    EXPECT_EQ(poll(*b, ON_X, ON_Y), 0);
    EXPECT_EQ(poll(*b, ON_X, ON_Y, {}, {key}), BUTTON_CLICKED);
    EXPECT_EQ(b->fGetState(), QETEC::BTNSTATE_OVER);
    EXPECT_EQ(shownFrame(b->fGetSprite()), 1);
    QS_EVENT** click = key == L ? &b->hooks.leftClick : &b->hooks.rightClick;
    EXPECT_THAT(events.fired(), ElementsAre(FiredEvent{&b->hooks.down, 0}, FiredEvent{click, 0}));
    EXPECT_EQ(poll(*b, ON_X, ON_Y), 0);
  }
}

// Leaving while pressed drops to normal, fires leave and forgets the press, so the later release
// off the button returns 0. The second half presses on arrival, leaves and comes back; the release
// then finds no press, and no click hook fires.
TEST_F(AutoControls, PressDraggedOffTheButtonIsCancelled) {
  auto b = button();
  SlotRecorder events{&b->hooks.leave, &b->hooks.leftClick};
  poll(*b, ON_X, ON_Y);
  poll(*b, ON_X, ON_Y, {L});
  EXPECT_EQ(poll(*b, OFF_X, OFF_Y), 0);
  EXPECT_EQ(b->fGetState(), QETEC::BTNSTATE_NORMAL);
  EXPECT_EQ(shownFrame(b->fGetSprite()), 0);
  EXPECT_THAT(events.fired(), ElementsAre(FiredEvent{&b->hooks.leave, 0}));
  EXPECT_EQ(poll(*b, OFF_X, OFF_Y, {}, {L}), 0);
  // Back over it before the release: the press is gone.
  poll(*b, ON_X, ON_Y, {L});
  poll(*b, OFF_X, OFF_Y);
  poll(*b, ON_X, ON_Y);
  EXPECT_EQ(poll(*b, ON_X, ON_Y, {}, {L}), 0);
  EXPECT_THAT(events.fired(), ElementsAre(FiredEvent{&b->hooks.leave, 0}, FiredEvent{&b->hooks.leave, 0}));
}

// A press begun off the button does not count: entering returns 1, and the release over it returns
// 0 and leaves the state at over.
TEST_F(AutoControls, PressMadeElsewhereAndReleasedOverTheButtonDoesNothing) {
  auto b = button();
  poll(*b, OFF_X, OFF_Y, {L});
  EXPECT_EQ(poll(*b, ON_X, ON_Y), 1);
  EXPECT_EQ(poll(*b, ON_X, ON_Y), 0);
  EXPECT_EQ(poll(*b, ON_X, ON_Y, {}, {L}), 0);
  EXPECT_EQ(b->fGetState(), QETEC::BTNSTATE_OVER);
}

// Both buttons going down in one update fire down twice.
TEST_F(AutoControls, BothButtonsPressTwiceAndClickOnEachRelease) {
  auto b = button();
  SlotRecorder events{&b->hooks.down, &b->hooks.leftClick, &b->hooks.rightClick};
  poll(*b, ON_X, ON_Y);
  poll(*b, ON_X, ON_Y, {L, R});
  EXPECT_THAT(events.fired(), ElementsAre(FiredEvent{&b->hooks.down, 0}, FiredEvent{&b->hooks.down, 0}));
  events.clear();
  // The left release clicks without its hook while the right button still holds.
  EXPECT_EQ(poll(*b, ON_X, ON_Y, {}, {L}), BUTTON_CLICKED);
  EXPECT_EQ(b->fGetState(), QETEC::BTNSTATE_OVER);
  EXPECT_THAT(events.fired(), IsEmpty());
  // State 1 does not look at releases.
  EXPECT_EQ(poll(*b, ON_X, ON_Y, {}, {R}), 0);
  EXPECT_THAT(events.fired(), IsEmpty());
}

// fSelect and fSetNotActive lock both the state and its frame, and the shown frame compares equal
// to the state value. No mouse input changes either one or fires a hook.
TEST_F(AutoControls, SelectedAndInactiveButtonsIgnoreTheMouse) {
  struct Case {
    void (QC_AUTOBUTTON5::*set)();
    QETEC::BTNSTATE state;
  } cases[] = {{&QC_AUTOBUTTON5::fSelect, QETEC::BTNSTATE_SELECTED},
               {&QC_AUTOBUTTON5::fSetNotActive, QETEC::BTNSTATE_INACTIVE}};
  for (const Case& c : cases) {
    auto b = button();
    SlotRecorder events{&b->hooks.enter, &b->hooks.down, &b->hooks.leftClick};
    ((*b).*c.set)();
    EXPECT_EQ(b->fGetState(), c.state);
    EXPECT_EQ(shownFrame(b->fGetSprite()), c.state);
    EXPECT_EQ(poll(*b, ON_X, ON_Y, {L}), 0);
    EXPECT_EQ(poll(*b, ON_X, ON_Y, {}, {L}), 0);
    EXPECT_EQ(poll(*b, OFF_X, OFF_Y), 0);
    EXPECT_EQ(b->fGetState(), c.state);
    EXPECT_EQ(shownFrame(b->fGetSprite()), c.state);
    EXPECT_THAT(events.fired(), IsEmpty());
  }
}

// State changes made from code set the frame immediately, unlike hover. Unselecting or
// reactivating lands on normal with frame 0, and deactivating shows frame 4.
TEST_F(AutoControls, StateSwitchesShowTheirFrameAtOnce) {
  auto b = button();
  b->fSelect();
  b->fUnSelect();
  EXPECT_EQ(b->fGetState(), QETEC::BTNSTATE_NORMAL);
  EXPECT_EQ(shownFrame(b->fGetSprite()), 0);
  b->fSetNotActive();
  EXPECT_EQ(shownFrame(b->fGetSprite()), 4);
  b->fActivate();
  EXPECT_EQ(b->fGetState(), QETEC::BTNSTATE_NORMAL);
  EXPECT_EQ(shownFrame(b->fGetSprite()), 0);
}

// A circle's hit radius follows half the new width, 50 → 25. CENTER puts the hot point in the
// middle at (25, 15), and TOP_LEFT puts it at (0, 0). Back at CENTER the rectangle spans about
// 175–225 by 135–165, so (224, 164) hits and y 166 misses.
TEST_F(AutoControls, SetSizeResizesSpriteAndHitShape) {
  auto circle = button(UI_CIRCLE);
  circle->fSetSize(50, 30, QETEC::CENTER);
  EXPECT_EQ(circle->fGetHitShape()->fGetRadius(), 25);
  EXPECT_EQ(circle->fGetWidth(), 50);
  EXPECT_EQ(circle->fGetHeight(), 30);
  EXPECT_EQ(circle->fGetTransform()->hot, QS_VECTOR3(25, 15, 0));

  auto rect = button();
  rect->fSetSize(50, 30, QETEC::TOP_LEFT);
  EXPECT_EQ(rect->fGetHitShape()->fGetWidth(), 50);
  EXPECT_EQ(rect->fGetTransform()->hot, QS_VECTOR3(0, 0, 0));
  rect->fSetSize(50, 30, QETEC::CENTER);
  // 50 x 30 around (200, 150).
  EXPECT_EQ(poll(*rect, 224, 164), 1);
  rect->fActivate();
  EXPECT_EQ(poll(*rect, 200, 166), 0);

  // Widths are cut to whole pixels.
  rect->fGetSprite()->fSetSize(99.9f, 10.7f);
  EXPECT_EQ(rect->fGetWidth(), 99);
  EXPECT_EQ(rect->fGetHeight(), 10);
}

// The position stays local at (200, 150), but hit testing and drawing go through the parent at x
// 1000. The pointer must be at 1220 to hit, and the quad covers 1150–1250 by 100–200 with u from 0
// to 0.2, the first fifth of the strip. Without the parent, the next poll at 1220 leaves the
// button normal.
TEST_F(AutoControls, ButtonPlacedAndDrawnThroughItsParent) {
  QS_TRANSFORM3 panel;
  panel.fSetPos(1000, 0, 0);
  auto b = button();
  b->fSetParentTransform(&panel);
  EXPECT_EQ(b->fGetPos(), QS_VECTOR2(200, 150));
  EXPECT_EQ(poll(*b, ON_X, ON_Y), 0);
  EXPECT_EQ(poll(*b, 1000 + ON_X, ON_Y), 1);

  b->fRender();
  auto v = drawnVertices();
  ASSERT_EQ(v.size(), 4u);
  expectQuad(v, 0, 1150, 100, 1250, 200);
  EXPECT_FLOAT_EQ(v[0].u, 0);
  EXPECT_FLOAT_EQ(v[1].u, 0.2f);

  b->fSetParentTransform(nullptr);
  EXPECT_EQ(poll(*b, 1000 + ON_X, ON_Y), 0);
  EXPECT_EQ(b->fGetState(), QETEC::BTNSTATE_NORMAL);
}

// A given transform is used as it is: the position (30, 40) is read from it, the hot point (50,
// 50) is written into it, and it is still usable after the button is destroyed.
TEST_F(AutoControls, GivenTransformIsSharedAndLeftAlive) {
  auto t = std::make_unique<QS_TRANSFORM3>();
  t->fSetPos(30, 40, 0);
  {
    QC_AUTOBUTTON5 b(texture(500, 100), t.get(), UI_RECTANGLE, 0, 0);
    EXPECT_EQ(b.fGetTransform(), t.get());
    EXPECT_EQ(b.fGetPos(), QS_VECTOR2(30, 40));
  }
  // The button wrote its hot point into the shared transform and did not delete it.
  EXPECT_EQ(t->hot, QS_VECTOR3(50, 50, 0));
}

// A picture that cannot be loaded still yields a control, 3 x 16 for both the button and the
// checkbox's sprite.
TEST_F(AutoControls, MissingPicturesGiveDefaultSizedControls) {
  QC_AUTOBUTTON5 b("no/such/picture.png", nullptr, UI_RECTANGLE, 0, 0);
  EXPECT_EQ(b.fGetWidth(), 3);
  EXPECT_EQ(b.fGetHeight(), 16);
  QC_AUTOCHECKBOX5 c("no/such/picture.png");
  EXPECT_EQ(c.fGetSprite()->fGetWidth(), 3);
  EXPECT_EQ(c.fGetSprite()->fGetHeight(), 16);
}

// The checkbox takes the same fifth-of-the-strip size and centred hot point as a button, and (249,
// 199) still counts as over it.
TEST_F(AutoControls, CheckBoxIsAFifthOfItsStripCentredOnItsPosition) {
  auto c = box();
  EXPECT_EQ(c->fGetSprite()->fGetWidth(), 100);
  EXPECT_EQ(c->fGetSprite()->fGetHeight(), 100);
  EXPECT_EQ(c->fGetTransform()->hot, QS_VECTOR3(50, 50, 0));
  EXPECT_EQ(c->fGetPos(), QS_VECTOR2(200, 150));
  EXPECT_FALSE(c->fIsChecked());
  EXPECT_EQ(shownFrame(c->fGetSprite()), 0);
  poll(*c, 249, 199);
  EXPECT_EQ(c->fGetState(), QETEC::BTNSTATE_OVER);
}

// A full press and release returns BUTTON_CLICKED and toggles the box. The first time it becomes
// checked and selected with frame 3; the second time it becomes unchecked and over with frame 1.
TEST_F(AutoControls, CheckBoxTogglesOnEachClick) {
  auto c = box();
  SlotRecorder events{&c->hooks.enter, &c->hooks.down, &c->hooks.leftClick};
  // Entering shows the hover frame at once and ignores a press in the same update.
  EXPECT_EQ(poll(*c, ON_X, ON_Y, {L}), 0);
  EXPECT_EQ(c->fGetState(), QETEC::BTNSTATE_OVER);
  EXPECT_EQ(shownFrame(c->fGetSprite()), 1);
  // A release without a press on the box does nothing.
  EXPECT_EQ(poll(*c, ON_X, ON_Y, {}, {L}), 0);
  EXPECT_EQ(c->fGetState(), QETEC::BTNSTATE_OVER);

  poll(*c, ON_X, ON_Y, {L});
  EXPECT_EQ(c->fGetState(), QETEC::BTNSTATE_PRESSED);
  EXPECT_EQ(shownFrame(c->fGetSprite()), 2);
  EXPECT_EQ(poll(*c, ON_X, ON_Y, {}, {L}), BUTTON_CLICKED);
  EXPECT_TRUE(c->fIsChecked());
  EXPECT_TRUE(c->fGetIsSelected());
  EXPECT_EQ(shownFrame(c->fGetSprite()), 3);

  poll(*c, ON_X, ON_Y, {L});
  EXPECT_TRUE(c->fIsChecked());
  EXPECT_EQ(poll(*c, ON_X, ON_Y, {}, {L}), BUTTON_CLICKED);
  EXPECT_FALSE(c->fIsChecked());
  EXPECT_EQ(c->fGetState(), QETEC::BTNSTATE_OVER);
  EXPECT_EQ(shownFrame(c->fGetSprite()), 1);
  EXPECT_THAT(events.fired(),
              ElementsAre(FiredEvent{&c->hooks.enter, 0}, FiredEvent{&c->hooks.down, 0},
                          FiredEvent{&c->hooks.leftClick, 0}, FiredEvent{&c->hooks.down, 0},
                          FiredEvent{&c->hooks.leftClick, 0}));
}

// The release is read before the pointer, so releasing in the update that moves off the box still
// counts as a click and checks it.
TEST_F(AutoControls, CheckBoxTestsTheReleaseBeforeThePointer) {
  auto c = box();
  poll(*c, ON_X, ON_Y);
  poll(*c, ON_X, ON_Y, {L});
  EXPECT_EQ(poll(*c, OFF_X, OFF_Y, {}, {L}), BUTTON_CLICKED);
  EXPECT_TRUE(c->fIsChecked());

  // An update off the box before the release cancels the press.
  auto d = box();
  SlotRecorder events{&d->hooks.leave};
  poll(*d, ON_X, ON_Y);
  poll(*d, ON_X, ON_Y, {L});
  EXPECT_EQ(poll(*d, OFF_X, OFF_Y), 0);
  EXPECT_EQ(d->fGetState(), QETEC::BTNSTATE_NORMAL);
  EXPECT_EQ(shownFrame(d->fGetSprite()), 0);
  EXPECT_THAT(events.fired(), ElementsAre(FiredEvent{&d->hooks.leave, 0}));
  EXPECT_EQ(poll(*d, OFF_X, OFF_Y, {}, {L}), 0);
  EXPECT_FALSE(d->fIsChecked());
}

// On an unchecked box, each release of a held button is a click that toggles it. On a box checked
// through fSetState, the left release returns BUTTON_CLICKED but neither unchecks nor fires a
// hook. The right release then unchecks and fires rightClick.
TEST_F(AutoControls, CheckBoxWithBothButtonsHeld) {
  // Unchecked: the first release checks, the second unchecks.
  auto c = box();
  poll(*c, ON_X, ON_Y);
  poll(*c, ON_X, ON_Y, {L, R});
  EXPECT_EQ(poll(*c, ON_X, ON_Y, {}, {L}), BUTTON_CLICKED);
  EXPECT_TRUE(c->fIsChecked());
  EXPECT_EQ(poll(*c, ON_X, ON_Y, {}, {R}), BUTTON_CLICKED);
  EXPECT_FALSE(c->fIsChecked());

  // Checked: the box stays checked until the last button lets go.
  auto d = box();
  SlotRecorder events{&d->hooks.leftClick, &d->hooks.rightClick};
  d->fSetState(QETEC::BTNSTATE_SELECTED);
  poll(*d, ON_X, ON_Y, {L, R});
  EXPECT_EQ(poll(*d, ON_X, ON_Y, {}, {L}), BUTTON_CLICKED);
  EXPECT_TRUE(d->fIsChecked());
  EXPECT_THAT(events.fired(), IsEmpty());
  EXPECT_EQ(poll(*d, ON_X, ON_Y, {}, {R}), BUTTON_CLICKED);
  EXPECT_FALSE(d->fIsChecked());
  EXPECT_THAT(events.fired(), ElementsAre(FiredEvent{&d->hooks.rightClick, 0}));
}

// A checked box draws two quads: first the background by hover and press (0 normal, 1 over, 2
// pressed), then the mark frame 3. Frame 3 is also what its sprite holds after rendering.
TEST_F(AutoControls, CheckedBoxDrawsItsBackgroundThenTheMark) {
  auto c = box();
  c->fRender();
  EXPECT_THAT(drawnFrames(), ElementsAre(0));

  c->fSetState(QETEC::BTNSTATE_SELECTED);
  c->fRender();
  EXPECT_THAT(drawnFrames(), ElementsAre(0, 3));

  poll(*c, ON_X, ON_Y);
  c->fRender();
  EXPECT_THAT(drawnFrames(), ElementsAre(1, 3));

  poll(*c, ON_X, ON_Y, {R});
  c->fRender();
  EXPECT_THAT(drawnFrames(), ElementsAre(2, 3));
  EXPECT_EQ(shownFrame(c->fGetSprite()), 3);

  // Moving away forgets the hover and the held button.
  poll(*c, OFF_X, OFF_Y);
  c->fRender();
  EXPECT_THAT(drawnFrames(), ElementsAre(0, 3));
  EXPECT_EQ(poll(*c, OFF_X, OFF_Y, {}, {R}), 0);
  EXPECT_TRUE(c->fIsChecked());

  // Drawn on its own transform: 100 x 100 around (200, 150).
  c->fRender();
  const auto v = drawnVertices();
  ASSERT_EQ(v.size(), 8u);
  expectQuad(v, 0, 150, 100, 250, 200);
  expectQuad(v, 4, 150, 100, 250, 200);
}

// fSetState sets checked and selected together. SELECTED checks the box and shows frame 3.
// INACTIVE unchecks it and shows frame 4, after which the box ignores the mouse and fires no
// hooks.
TEST_F(AutoControls, CheckBoxStateSetFromCode) {
  auto c = box();
  SlotRecorder events{&c->hooks.enter, &c->hooks.down, &c->hooks.leftClick};
  c->fSetState(QETEC::BTNSTATE_SELECTED);
  EXPECT_TRUE(c->fIsChecked());
  EXPECT_TRUE(c->fGetIsSelected());
  EXPECT_EQ(shownFrame(c->fGetSprite()), 3);
  c->fSetState(QETEC::BTNSTATE_INACTIVE);
  EXPECT_FALSE(c->fIsChecked());
  EXPECT_FALSE(c->fGetIsSelected());
  EXPECT_EQ(shownFrame(c->fGetSprite()), 4);
  // Inactive ignores the mouse.
  EXPECT_EQ(poll(*c, ON_X, ON_Y, {L}), 0);
  EXPECT_EQ(poll(*c, ON_X, ON_Y, {}, {L}), 0);
  EXPECT_EQ(c->fGetState(), QETEC::BTNSTATE_INACTIVE);
  EXPECT_THAT(events.fired(), IsEmpty());
}

}  // namespace
