/*
 * Exercises the tree widgets QC_GUI_BUTTON5, QC_GUI_CHECKBOX5 and QC_GUI_BUTTON2, placed under a
 * QC_GUI_OBJECT root. Each poll feeds in one frame of input, then calls the root's fUpdate,
 * fKeyDown, fKeyUp and fMouseMove in that order. It keeps the code from each returned message, or
 * 0 when there is none, so a test sees which dispatch stage reported what. The tests also check
 * focus moves, hook values, the frames drawn, and that each widget hands its texture back when
 * deleted.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "framework/gui/QBUTTONS.h"
#include "gui_fixture.h"
#include "platform/event_recorder.h"

using namespace QEL;
using qel_test::FiredEvent;
using qel_test::SlotRecorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The frame index, from the first vertex's u, in a strip with the given number of frames.
int shownFrame(const QC_SPRITE* sprite, int frames) { return static_cast<int>(std::lround(sprite->vertices[0].u * frames)); }

class TreeButtons : public qel_test::GuiTest {
 protected:
  // One frame of the tree's polling with the mouse at (x, y) and these button changes; the message of
  // each dispatch call in order update, key down, key up, mouse move.
  std::vector<int> poll(QC_GUI_OBJECT& root, int x, int y, std::initializer_list<int> down = {},
                        std::initializer_list<int> up = {}) {
    nextFrame();
    moveTo(x, y);
    for (int key : down) press(key);
    for (int key : up) release(key);
    // Every message points into its widget: read each code before the next call clears it.
    auto code = [](const GUI_MESSAGE* m) { return m ? static_cast<int>(m->second) : 0; };
    std::vector<int> codes;
    codes.push_back(code(root.fUpdate()));
    codes.push_back(code(root.fKeyDown()));
    codes.push_back(code(root.fKeyUp()));
    codes.push_back(code(root.fMouseMove()));
    return codes;
  }

  // Buttons of a 500 x 60 strip (100 x 60 frames) centred at (200, 150) under a root.
  template <typename W>
  W* add(QC_GUI_OBJECT& root, int id) {
    // A 500 x 60 strip gives 100 x 60 widgets, so centred at (200, 150) they cover x 150–250 and y
    // 120–180. Each test removes them with fRemoveControls at the end.
    auto* w = new W(id, texture(500, 60));
    w->fSetPos(200, 150, 0);
    root.fAddControl(w);
    return w;
  }

  // ON (230, 160) is inside the 100 x 60 widget around (200, 150); OFF is well outside it.
  static constexpr int ON_X = 230, ON_Y = 160, OFF_X = 400, OFF_Y = 400;
  static constexpr int L = QVK_LBUTTON;
};

// Each width is the strip width over the frame count: 500 / 5 = 100, 320 / 5 = 64, and 300 / 2 =
// 150 for the two-frame button. fGetKind is 1 for both buttons and 2 for the checkbox.
TEST_F(TreeButtons, FiveFrameWidgetsTakeAFifthOfTheStrip) {
  QC_GUI_BUTTON5 button(1, texture(500, 60));
  QC_GUI_CHECKBOX5 box(2, texture(320, 40));
  QC_GUI_BUTTON2 two(3, texture(300, 50));
  EXPECT_EQ(button.fGetKind(), 1);
  EXPECT_EQ(box.fGetKind(), 2);
  EXPECT_EQ(two.fGetKind(), 1);
  EXPECT_EQ(button.fGetWidth(), 100);
  EXPECT_EQ(button.fGetHeight(), 60);
  EXPECT_EQ(button.fGetHitShape()->fGetWidth(), 100);
  EXPECT_EQ(box.fGetWidth(), 64);
  EXPECT_EQ(two.fGetWidth(), 150);
  EXPECT_EQ(two.fGetHitShape()->fGetWidth(), 150);
  EXPECT_EQ(shownFrame(button.fGetSprite(), 5), 0);
}

// Entering is reported by fMouseMove (3), shows frame 1 at once and gives the button focus without
// touching other. The press is reported by fKeyDown (7) and moves focus from other to the root.
// Dragging off while held reports nothing and frame 2 stays. The release off the button reports 8
// through fKeyUp and 4 through fMouseMove, ending normal.
TEST_F(TreeButtons, Button5ClickUnderAParentReportsEachStepAndFiresHooks) {
  QC_GUI_OBJECT root(0);
  QC_GUI_BUTTON5* button = add<QC_GUI_BUTTON5>(root, 5);
  QC_GUI_OBJECT* other = new QC_GUI_OBJECT(6);
  root.fAddControl(other);
  other->fSetFocus(true);
  {
  SlotRecorder hooks({&button->eventEnter, &button->eventLeave, &button->eventDown, &button->eventUp});
  // Every hook carries the button's own address as its value.
  const auto self = reinterpret_cast<EVENT_VALUE>(button);

  EXPECT_THAT(poll(root, ON_X, ON_Y), ElementsAre(0, 0, 0, 3));
  EXPECT_TRUE(button->fGetFocus());
  EXPECT_FALSE(root.fGetFocus()) << "entering changes no focus above the button";
  EXPECT_TRUE(other->fGetFocus());
  EXPECT_EQ(shownFrame(button->fGetSprite(), 5), 1);

  EXPECT_THAT(poll(root, ON_X, ON_Y, {L}), ElementsAre(0, 7, 0, 0));
  EXPECT_EQ(button->fGetState(), QETEC::BTNSTATE_PRESSED);
  EXPECT_TRUE(root.fGetFocus());
  EXPECT_FALSE(other->fGetFocus());
  // Dragged off while held: the button stays pressed and the release still clicks.
  EXPECT_THAT(poll(root, OFF_X, OFF_Y), ElementsAre(0, 0, 0, 0));
  EXPECT_EQ(shownFrame(button->fGetSprite(), 5), 2);
  EXPECT_THAT(poll(root, OFF_X, OFF_Y, {}, {L}), ElementsAre(0, 0, 8, 4));
  EXPECT_EQ(button->fGetState(), QETEC::BTNSTATE_NORMAL);
  EXPECT_THAT(hooks.fired(), ElementsAre(FiredEvent{&button->eventEnter, self}, FiredEvent{&button->eventDown, self},
                                         FiredEvent{&button->eventUp, self}, FiredEvent{&button->eventLeave, self}));
  }
  root.fRemoveControls();
}

// Selected (frame 3) or inactive (frame 4), the button reports nothing for hover, press or
// release. fUnSelect brings back either one, so hovering reports 3 again.
TEST_F(TreeButtons, Button5SelectedOrInactiveIgnoresTheMouse) {
  for (bool select : {true, false}) {
    QC_GUI_OBJECT root(0);
    QC_GUI_BUTTON5* button = add<QC_GUI_BUTTON5>(root, 5);
    select ? button->fSelect() : button->fSetNotActive();
    const int frame = select ? 3 : 4;
    EXPECT_THAT(poll(root, ON_X, ON_Y), ElementsAre(0, 0, 0, 0));
    EXPECT_THAT(poll(root, ON_X, ON_Y, {L}), ElementsAre(0, 0, 0, 0));
    EXPECT_THAT(poll(root, ON_X, ON_Y, {}, {L}), ElementsAre(0, 0, 0, 0));
    EXPECT_EQ(shownFrame(button->fGetSprite(), 5), frame);
    button->fUnSelect();
    EXPECT_THAT(poll(root, ON_X, ON_Y), ElementsAre(0, 0, 0, 3));
    root.fRemoveControls();
  }
}

// The two-frame button reports through fUpdate: 7 and frame 1 on press, and 8 and frame 0 on
// release or on being dragged off while held. Hovering alone, and a release after leaving, report
// nothing.
TEST_F(TreeButtons, Button2HoldsWhilePressedAndReleasesOnLeaving) {
  QC_GUI_OBJECT root(0);
  QC_GUI_BUTTON2* button = add<QC_GUI_BUTTON2>(root, 7);
  {
  SlotRecorder hooks({&button->pressHook, &button->releaseHook});
  EXPECT_THAT(poll(root, ON_X, ON_Y), ElementsAre(0, 0, 0, 0));
  EXPECT_THAT(poll(root, ON_X, ON_Y, {L}), ElementsAre(7, 0, 0, 0));
  EXPECT_EQ(shownFrame(button->fGetSprite(), 2), 1);
  EXPECT_THAT(poll(root, ON_X, ON_Y), ElementsAre(0, 0, 0, 0)) << "held";
  EXPECT_THAT(poll(root, OFF_X, OFF_Y), ElementsAre(8, 0, 0, 0)) << "dragged off";
  EXPECT_EQ(shownFrame(button->fGetSprite(), 2), 0);
  EXPECT_THAT(poll(root, OFF_X, OFF_Y, {}, {L}), ElementsAre(0, 0, 0, 0));
  EXPECT_THAT(poll(root, ON_X, ON_Y, {L}), ElementsAre(7, 0, 0, 0));
  EXPECT_THAT(poll(root, ON_X, ON_Y, {}, {L}), ElementsAre(8, 0, 0, 0)) << "released";
  const auto self = reinterpret_cast<EVENT_VALUE>(button);
  EXPECT_THAT(hooks.fired(), ElementsAre(FiredEvent{&button->pressHook, self}, FiredEvent{&button->releaseHook, self},
                                         FiredEvent{&button->pressHook, self}, FiredEvent{&button->releaseHook, self}));
  }
  root.fRemoveControls();
}

// Press and release are reported through fKeyDown (7) and fKeyUp (8), and each pair toggles the
// box. Pressing while checked and then leaving keeps the box checked, and the later release off
// the box reports nothing.
TEST_F(TreeButtons, CheckBoxChecksAndUnchecksOnClicksAndStaysCheckedWhenLeftWhilePressed) {
  QC_GUI_OBJECT root(0);
  QC_GUI_CHECKBOX5* box = add<QC_GUI_CHECKBOX5>(root, 8);
  for (int i = 0; i < 3; ++i) poll(root, ON_X, ON_Y);
  EXPECT_FALSE(box->fIsChecked()) << "hovering alone checks nothing";
  EXPECT_THAT(poll(root, ON_X, ON_Y, {L}), ElementsAre(0, 7, 0, 0));
  EXPECT_THAT(poll(root, ON_X, ON_Y, {}, {L}), ElementsAre(0, 0, 8, 0));
  EXPECT_TRUE(box->fIsChecked());

  // Pressed while checked, then left before the release: still checked, the release does nothing.
  EXPECT_THAT(poll(root, ON_X, ON_Y, {L}), ElementsAre(0, 7, 0, 0));
  EXPECT_THAT(poll(root, OFF_X, OFF_Y), ElementsAre(0, 0, 0, 0));
  EXPECT_THAT(poll(root, OFF_X, OFF_Y, {}, {L}), ElementsAre(0, 0, 0, 0));
  EXPECT_TRUE(box->fIsChecked());

  poll(root, ON_X, ON_Y);
  EXPECT_THAT(poll(root, ON_X, ON_Y, {L}), ElementsAre(0, 7, 0, 0));
  EXPECT_THAT(poll(root, ON_X, ON_Y, {}, {L}), ElementsAre(0, 0, 8, 0));
  EXPECT_FALSE(box->fIsChecked());
  EXPECT_EQ(box->fGetState(), QETEC::BTNSTATE_OVER);
  root.fRemoveControls();
}

TEST_F(TreeButtons, CheckedBoxDrawsItsBackgroundByHoverAndPressThenTheMark) {
  QC_GUI_OBJECT root(0);
  QC_GUI_CHECKBOX5* box = add<QC_GUI_CHECKBOX5>(root, 8);
  poll(root, ON_X, ON_Y);
  poll(root, ON_X, ON_Y, {L});
  poll(root, ON_X, ON_Y, {}, {L});
  ASSERT_TRUE(box->fIsChecked());
  // Clears the recorded calls before rendering so that only this render's quads are read, each
  // quad's frame taken from its first vertex.
  auto frames = [&] {
    rec->calls.clear();
    root.fRender();
    std::vector<int> out;
    const auto v = drawnVertices();
    for (size_t i = 0; i < v.size(); i += 4) out.push_back(static_cast<int>(std::lround(v[i].u * 5)));
    return out;
  };
  poll(root, ON_X, ON_Y);
  EXPECT_THAT(frames(), ElementsAre(1, 3)) << "hovered";
  poll(root, ON_X, ON_Y, {L});
  EXPECT_THAT(frames(), ElementsAre(2, 3)) << "hovered and pressed";
  poll(root, OFF_X, OFF_Y);
  EXPECT_THAT(frames(), ElementsAre(0, 3)) << "left";
  root.fRemoveControls();
}

// Each of the three widgets fires _eResourceRelease with the strip's address when deleted, so the
// one shared strip is released three times.
TEST_F(TreeButtons, DestroyingGivesTheTextureBack) {
  SlotRecorder released({&_eResourceRelease});
  QS_TEXTURE* strip = texture(500, 60);
  delete new QC_GUI_BUTTON5(1, strip);
  delete new QC_GUI_CHECKBOX5(1, strip);
  delete new QC_GUI_BUTTON2(1, strip);
  const FiredEvent once{&_eResourceRelease, reinterpret_cast<EVENT_VALUE>(strip)};
  EXPECT_THAT(released.fired(), ElementsAre(once, once, once));
}

}  // namespace
