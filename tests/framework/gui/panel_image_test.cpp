/*
 * Checks the image, label and panel widgets through the shared GUI fixture. Each test places a
 * widget, moves the mouse and presses or lets go of the left button through poll or a single
 * handler. It then compares the codes returned, the widget's position and grab state, the vertices
 * drawn and the texture release events. The panel tests follow a drag across several polls,
 * including a mouse that moves away faster than the panel follows. They also cover a fixed panel
 * whose down and up hooks fire with the panel itself as value.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "framework/gui/QGUI_IMAGE.h"
#include "framework/gui/QPANEL.h"
#include "gui_fixture.h"
#include "platform/event_recorder.h"

using namespace QEL;
using qel_test::FiredEvent;
using qel_test::SlotRecorder;
using ::testing::ElementsAre;

namespace {

// Every letter is 10 x 16; '%' and 's' included, so a format directive would show as a different
// number of letters.
constexpr const char* kPanelFont = R"(<font>
  <common lineHeight="20"/>
  <chars>
    <char id="37" x="0" y="0" width="10" height="16" xoffset="0" yoffset="0"/>
    <char id="97" x="10" y="0" width="10" height="16" xoffset="0" yoffset="0"/>
    <char id="115" x="20" y="0" width="10" height="16" xoffset="0" yoffset="0"/>
  </chars>
</font>)";

class PassiveWidgets : public qel_test::GuiTest {
 protected:
  // Shorthand for the left button in poll's pressed and released lists.
  static constexpr int L = QVK_LBUTTON;
};

TEST_F(PassiveWidgets, ImageReportsAPressWheneverTheMouseIsOverItWithItsFirstSize) {
  QC_GUI_IMAGE image(4, texture(100, 40));
  image.fSetPos(200, 100, 0);
  EXPECT_EQ(image.fGetKind(), 9);
  // The 100 x 40 image centred on (200, 100) spans x 150 to 250 and y 80 to 120: (240, 110) is
  // inside and (260, 100) is outside.
  moveTo(240, 110);
  EXPECT_EQ(code(image.OnKeyDown()), 7) << "no button is read";
  moveTo(260, 100);
  EXPECT_EQ(image.OnKeyDown(), nullptr);
  EXPECT_EQ(image.fGetEvent(), 0);

  // Made larger, by texture or by size: the hit rectangle stays 100 x 40.
  SlotRecorder released({&_eResourceRelease});
  QS_TEXTURE* first = image.fGetSprite()->texture;
  // The replaced texture is released at once and the width follows the new one. Yet (260, 100)
  // still misses, because the hit rectangle keeps its first size.
  image.fSetTexture(texture(300, 200));
  EXPECT_EQ(image.fGetWidth(), 300);
  EXPECT_THAT(released.fired(), ElementsAre(FiredEvent{&_eResourceRelease, reinterpret_cast<EVENT_VALUE>(first)}));
  EXPECT_EQ(image.OnKeyDown(), nullptr);
  image.fSetSize(400, 400);
  EXPECT_EQ(image.fGetHeight(), 400);
  EXPECT_EQ(image.OnKeyDown(), nullptr);
}

TEST_F(PassiveWidgets, LabelDrawsItsTextLiterallyAtTheTruncatedAbsolutePositionOnce) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(kPanelFont));
  QS_TEXTURE* page = texture(64, 32);
  QC_GUI_OBJECT parent(1);
  parent.fSetPos(100.75f, 50.5f, 0);
  const char* text = "%sa%";
  auto* label = new QC_GUI_LABEL(2, doc.child("font"), page, text);
  parent.fAddControl(label);
  // The label's offset adds to its parent's position: 100.75 + 20.5 and 50.5 + 10.75.
  label->fSetPos(20.5f, 10.75f, 0);
  EXPECT_EQ(label->fGetKind(), 8);
  EXPECT_EQ(label->fGetFont()->fGetHotSpot(), QETEC::CENTER);
  // The label's font comes with a centred hot spot; it is switched to top left before rendering.
  label->fSetSpot(QETEC::TOP_LEFT);

  label->fRender();
  const auto v = drawnVertices();
  ASSERT_EQ(v.size(), 16u) << "four letters, the per-cent signs included";
  // Absolute (121.25, 61.25) truncated: pens from (121, 61), each letter placed by the centre (5, 8) of
  // the lowest letter. Hanging the letters under the label as well would put them near (237, 117).
  EXPECT_FLOAT_EQ(v[0].x, 121 - 5);
  EXPECT_FLOAT_EQ(v[0].y, 61 - 8);
  // The second letter's pen is one 10 pixel width further on, at 131.
  EXPECT_FLOAT_EQ(v[4].x, 131 - 5);

  SlotRecorder released({&_eResourceRelease});
  // Removing the label from its parent destroys it, which releases its font page.
  parent.fRemoveControls();
  EXPECT_THAT(released.fired(), ElementsAre(FiredEvent{&_eResourceRelease, reinterpret_cast<EVENT_VALUE>(page)}));
}

TEST_F(PassiveWidgets, LabelWithoutAFontDrawsAndReportsNothing) {
  QC_GUI_LABEL label(3, nullptr, "abc");
  label.fRender();
  // With no font the label draws nothing and reports nothing from its update or key handler.
  EXPECT_TRUE(draws().empty());
  EXPECT_EQ(label.fUpdate(), nullptr);
  EXPECT_EQ(label.fKeyDown(), nullptr);
  SlotRecorder released({&_eResourceRelease});
}

TEST_F(PassiveWidgets, PanelEntersLeavesAndFollowsADrag) {
  QC_GUI_PANEL panel(7, texture(200, 100));
  panel.fSetPos(300, 200, 0);
  EXPECT_EQ(panel.fGetKind(), 7);
  // The 200 x 100 panel at (300, 200) spans x 200 to 400. The first poll over it gives 3 as the
  // third code; later polls that stay over it give 0.
  EXPECT_THAT(poll(panel, 320, 210), ElementsAre(0, 0, 3));
  EXPECT_THAT(poll(panel, 321, 210), ElementsAre(0, 0, 0)) << "staying over reports nothing";
  EXPECT_THAT(poll(panel, 320, 210, {L}), ElementsAre(7, 0, 9));
  EXPECT_TRUE(panel.fIsGrabbed());
  EXPECT_THAT(poll(panel, 330, 215), ElementsAre(0, 0, 9));
  // While grabbed the panel moves by the mouse's step: (+10, +5) from (300, 200) gives (310, 205).
  EXPECT_EQ(panel.fGetPos().x, 310);
  EXPECT_EQ(panel.fGetPos().y, 205);
  EXPECT_THAT(poll(panel, 330, 215), ElementsAre(0, 0, 9)) << "every move while grabbed";
  EXPECT_THAT(poll(panel, 330, 215, {}, {L}), ElementsAre(0, 8, 0));
  EXPECT_FALSE(panel.fIsGrabbed());
  EXPECT_THAT(poll(panel, 331, 215), ElementsAre(0, 0, 0));
  EXPECT_EQ(panel.fGetPos().x, 310);
  // Once the grab has ended, leaving reports 4 in the third place and does not move the panel.
  EXPECT_THAT(poll(panel, 600, 600), ElementsAre(0, 0, 4));
  EXPECT_EQ(panel.fGetPos().x, 310);
}

TEST_F(PassiveWidgets, PanelReleasedAwayFromItAfterAFastDragStopsFollowing) {
  QC_GUI_PANEL panel(7, texture(200, 100));
  panel.fSetPos(300, 200, 0);
  poll(panel, 300, 200);
  poll(panel, 300, 200, {L});
  // The mouse jumps off the panel (out of the window, say) before the drag step can follow.
  EXPECT_THAT(poll(panel, 900, 700), ElementsAre(0, 0, 9));
  // The drag step moves the panel by the whole jump, (600, 500), to (900, 700).
  EXPECT_EQ(panel.fGetPos().x, 900);
  EXPECT_FALSE(panel.fIsHovered()) << "tested before the drag step moved it";
  EXPECT_THAT(poll(panel, 1200, 900, {}, {L}), ElementsAre(0, 0, 0)) << "a release away from it is no click";
  EXPECT_FALSE(panel.fIsGrabbed()) << "but it ends the drag";
  // With the grab over, later moves no longer carry the panel.
  EXPECT_THAT(poll(panel, 100, 100), ElementsAre(0, 0, 0));
  EXPECT_EQ(panel.fGetPos().x, 900);
  EXPECT_EQ(panel.fGetPos().y, 700);
}

TEST_F(PassiveWidgets, FixedPanelReportsPressAndClickButNeverMovesAndAPressElsewhereUnfocuses) {
  QC_GUI_PANEL panel(7, texture(200, 100));
  panel.fSetPos(300, 200, 0);
  panel.fSetMovable(false);
  // eventDrag is recorded as well, so its absence below shows that a fixed panel never fires it.
  SlotRecorder hooks({&panel.eventDown, &panel.eventUp, &panel.eventDrag});
  poll(panel, 300, 200);
  EXPECT_THAT(poll(panel, 300, 200, {L}), ElementsAre(7, 0, 0));
  // A move after the press reports nothing, and the fixed panel stays at x 300.
  EXPECT_THAT(poll(panel, 310, 210), ElementsAre(0, 0, 0));
  EXPECT_THAT(poll(panel, 310, 210, {}, {L}), ElementsAre(0, 8, 0));
  EXPECT_EQ(panel.fGetPos().x, 300);
  const auto self = reinterpret_cast<EVENT_VALUE>(&panel);
  EXPECT_THAT(hooks.fired(), ElementsAre(FiredEvent{&panel.eventDown, self}, FiredEvent{&panel.eventUp, self}));

  EXPECT_THAT(poll(panel, 600, 600), ElementsAre(0, 0, 4));
  EXPECT_TRUE(panel.fGetFocus());
  // A press away from the panel takes its focus, so the later release over it counts as no click.
  EXPECT_THAT(poll(panel, 600, 600, {L}), ElementsAre(0, 0, 0));
  EXPECT_FALSE(panel.fGetFocus());
  EXPECT_THAT(poll(panel, 300, 200), ElementsAre(0, 0, 3));
  EXPECT_THAT(poll(panel, 300, 200, {}, {L}), ElementsAre(0, 0, 0)) << "a later release over it is no click";
}

TEST_F(PassiveWidgets, PanelTakesTheSizeOfANewTexture) {
  QC_GUI_PANEL panel(7, texture(200, 100));
  panel.fSetTexture(texture(50, 30));
  EXPECT_EQ(panel.fGetWidth(), 50);
  EXPECT_EQ(panel.fGetHeight(), 30);
  EXPECT_EQ(panel.fGetHitShape()->fGetWidth(), 50);
  // The new 50 x 30 texture also sizes the hit shape, 25 pixels either side of the centre: x 24 is
  // over it and 26 is not.
  moveTo(24, 14);
  EXPECT_EQ(code(panel.fMouseMove()), 3);
  moveTo(26, 0);
  EXPECT_EQ(code(panel.fMouseMove()), 4);
}

}  // namespace
