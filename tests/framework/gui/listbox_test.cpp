/*
 * Drives the list box and its scroll bar through the shared GUI fixture. Each test builds a box
 * from textures and a font description, then feeds it mouse positions and key presses or releases
 * frame by frame through poll. It then checks the selection, the scroller's value and range, the
 * vertices a render records and the texture release events. The scroller's value is read as the
 * index of the first line shown, so selection and scrolling are checked together. The last fixture
 * puts a scroll bar on its own through layout, rendering and release.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/gui/QLISTBOX.h"
#include "framework/gui/QSCROLLBAR.h"
#include "gui_fixture.h"
#include "platform/event_recorder.h"

using namespace QEL;
using qel_test::FiredEvent;
using qel_test::SlotRecorder;
using ::testing::ElementsAre;

namespace {

// Letters 10 x 16, line height 20; the lowest letter's centre (5, 8) places every letter.
constexpr const char* kListFont = R"(<font>
  <common lineHeight="20"/>
  <chars>
    <char id="37" x="0" y="0" width="10" height="16" xoffset="0" yoffset="0"/>
    <char id="97" x="10" y="0" width="10" height="16" xoffset="0" yoffset="0"/>
    <char id="98" x="20" y="0" width="10" height="16" xoffset="0" yoffset="0"/>
    <char id="115" x="30" y="0" width="10" height="16" xoffset="0" yoffset="0"/>
  </chars>
</font>)";


// The parsed document lives in the fixture because the box is handed the address of fontNode, so
// both must outlive every box a test builds.
class ListBox : public qel_test::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    ASSERT_TRUE(doc.load_string(kListFont));
    fontNode = doc.child("font");
    bar = texture(300, 20);
    panel = texture(300, 100);
    strip = texture(1300, 40);
    page = texture(64, 32);
  }

  // A 300 x 100 panel at (400, 300): lines of 33 pixels from y 250; the scroller's pieces are 100 x 40.
  std::unique_ptr<QC_GUI_LISTBOX> list(int items) {
    // Identifier 12 is what fGetID must give back. The default three lines split the 100 pixel
    // panel into lines of 33, 100 / 3 truncated.
    auto l = std::make_unique<QC_GUI_LISTBOX>(12, bar, panel, strip, &fontNode, page, 1.5f);
    l->fSetPos(400, 300, 0);
    // Items are named a0, a1 and so on, so fGetItem shows which index a line holds.
    for (int i = 0; i < items; ++i) l->fAddItem(("a" + std::to_string(i)).c_str());
    return l;
  }

  // The key goes down on one poll and up on the next, with the mouse over the box's centre; the
  // arrows act on the release.
  void tap(QC_GUI_LISTBOX& l, int key) {
    poll(l, 400, 300, {key});
    poll(l, 400, 300, {}, {key});
  }
  float firstShown(const QC_GUI_LISTBOX& l) { return l.fGetScroller()->fGetValue(); }

  pugi::xml_document doc;
  pugi::xml_node fontNode;
  QS_TEXTURE *bar = nullptr, *panel = nullptr, *strip = nullptr, *page = nullptr;
  static constexpr int L = QVK_LBUTTON, UP = QVK_UP, DOWN = QVK_DOWN;
};

TEST_F(ListBox, IsBuiltFromItsPartsBesideEachOther) {
  auto l = list(0);
  EXPECT_EQ(l->fGetKind(), 14);
  EXPECT_EQ(l->fGetLineHeight(), 33);
  // Line height 33 is the panel's 100 pixels over the three lines, truncated.
  EXPECT_EQ(l->fGetCount(), 3);
  EXPECT_FALSE(l->fGetPanel()->fIsMovable());
  EXPECT_EQ(l->fGetPanel()->fGetID(), 1);
  EXPECT_EQ(l->fGetScroller()->fGetID(), 2);
  EXPECT_EQ(l->fGetFont()->fGetColor(), 0xFF000000u);
  // The scroller's track runs top to bottom, half a piece beyond the panel before the correction.
  EXPECT_EQ(l->fGetScroller()->fGetStartPoint(), QS_VECTOR2(0, -100));
  EXPECT_EQ(l->fGetScroller()->fGetDecTransform()->fGetPosPoint(), QS_VECTOR2(0, -50));
  // Radius 15 is the 300 pixel width over the indent of 20.
  EXPECT_EQ(l->fGetScroller()->fGetRadius(), 15);
  EXPECT_EQ(l->fGetScroller()->fGetWidth(), 40);
  // The scroller sits 170 right of centre, half the panel plus half its own 40 pixel width; the
  // slider distance adds to that x, so 12 gives 182.
  EXPECT_EQ(l->fGetScroller()->fGetTransform()->fGetPosPoint(), QS_VECTOR2(170, 0));
  EXPECT_EQ(l->fGetSliderDistance(), 0);
  l->fSetSliderDistance(12);
  EXPECT_EQ(l->fGetScroller()->fGetTransform()->position.x, 182);
  EXPECT_EQ(l->fGetSliderDistance(), 12);
  // Every item fits: the range is empty and the roller stays on its track.
  EXPECT_EQ(l->fGetScroller()->fGetMax(), 0);
  EXPECT_TRUE(std::isfinite(l->fGetScroller()->fGetRollerTransform()->position.y));
  EXPECT_TRUE(std::isfinite(l->fGetScroller()->fGetLineLength()));
}

TEST_F(ListBox, ArrowReleasesMoveTheSelectionAndScroll) {
  auto l = list(10);
  l->fSetSelected(2);
  poll(*l, 400, 300);
  ASSERT_TRUE(l->fGetFocus());
  poll(*l, 400, 300, {DOWN});
  EXPECT_EQ(l->fGetSelected(), 2) << "a press moves nothing";
  EXPECT_THAT(poll(*l, 400, 300, {}, {DOWN}), ElementsAre(0, 0, 0)) << "and the release reports nothing";
  // With three lines in view, selecting index 3 moves the first shown line to 3 - 3 + 1 = 1.
  EXPECT_EQ(l->fGetSelected(), 3);
  EXPECT_EQ(firstShown(*l), 1);
  EXPECT_STREQ(l->fGetItem(), L"a3");
  for (int expected : {2, 1, 0}) {
    tap(*l, UP);
    EXPECT_EQ(l->fGetSelected(), expected);
  }
  EXPECT_EQ(firstShown(*l), 0);
  tap(*l, UP);
  EXPECT_EQ(l->fGetSelected(), 0);
  // Twelve downward taps stop at the last index, 9, shown from 9 - 3 + 1 = 7.
  for (int i = 0; i < 12; ++i) tap(*l, DOWN);
  EXPECT_EQ(l->fGetSelected(), 9);
  EXPECT_EQ(firstShown(*l), 7);
}

TEST_F(ListBox, EmptyListSelectionNamesNoItem) {
  auto l = list(0);
  poll(*l, 400, 300);
  // With no items, a downward release leaves the selection at -1 and an upward one sets 0; neither
  // names an item.
  tap(*l, DOWN);
  EXPECT_EQ(l->fGetSelected(), -1);
  EXPECT_EQ(firstShown(*l), 0);
  EXPECT_STREQ(l->fGetItem(), L"");
  tap(*l, UP);
  EXPECT_EQ(l->fGetSelected(), 0);
  EXPECT_STREQ(l->fGetItem(), L"");
  rec->calls.clear();
  l->fRender();
  // The panel and the scroller's seven pieces; no bar, no text.
  EXPECT_EQ(drawnVertices().size(), 4u + 28u);
}

TEST_F(ListBox, ClickSelectsTheLineUnderTheMouseOnlyWithTheFocus) {
  auto l = list(10);
  // The first press only brings the focus, so the line is chosen by the press after it.
  EXPECT_THAT(poll(*l, 400, 290, {L}), ElementsAre(0, 0, 0)) << "no focus yet";
  EXPECT_EQ(l->fGetSelected(), 0);
  poll(*l, 400, 290, {}, {L});
  EXPECT_THAT(poll(*l, 400, 290, {L}), ElementsAre(7, 0, 0));
  EXPECT_EQ(l->fGetSelected(), 1);  // (290 - 300 + 50) / 33
  EXPECT_EQ(l->fGetID(), 12);
  // (349 - 300 + 50) / 33 = 3, one past the three lines the panel shows.
  poll(*l, 400, 349, {}, {L});
  EXPECT_THAT(poll(*l, 400, 349, {L}), ElementsAre(7, 0, 0));
  EXPECT_EQ(l->fGetSelected(), 3) << "the bottom pixel row is a fourth line, drawn by no item";
  rec->calls.clear();
  l->fRender();
  // Panel, three texts (the font has only their 'a') and the scroller; the selection lies below the
  // window: no bar.
  EXPECT_EQ(drawnVertices().size(), 4u + 3 * 4u + 28u);
}

TEST_F(ListBox, DrawsTheBarBehindTheSelectedLineAndTheTextsLiterally) {
  auto l = list(0);
  // The font holds '%', 'a', 'b' and 's', so the texts draw 2, 3 and 1 quads, one per character,
  // with no format directive expanded.
  for (const char* text : {"%s", "ab%", "b"}) l->fAddItem(text);
  l->fSetSelected(1);
  rec->calls.clear();
  l->fRender();
  const auto v = drawnVertices();
  ASSERT_EQ(v.size(), 4u + 4u + (2 + 3 + 1) * 4u + 28u);
  // The bar is 300 x 20 centred on line 1: y = 33 - 50 + 16 = -1 under the list box at (400, 300).
  EXPECT_EQ(l->fGetBar()->transform->fGetPosPoint(), QS_VECTOR2(0, -1));
  // v[4] is the bar's first vertex: 400 - 150 = 250 across and 300 - 1 - 10 = 289 down.
  EXPECT_FLOAT_EQ(v[4].x, 250);
  EXPECT_FLOAT_EQ(v[4].y, 289);
  // Texts start one indent (300 / 20) right of the panel's left edge: pens at x 265, y 256 + 33 i.
  EXPECT_FLOAT_EQ(v[8].x, 265 - 5);
  EXPECT_FLOAT_EQ(v[8].y, 256 - 8);
  // Item 0 has two letters, so item 1 starts at v[16]; item 2 follows its three letters, at v[28].
  EXPECT_FLOAT_EQ(v[16].y, 289 - 8);
  EXPECT_FLOAT_EQ(v[28].y, 322 - 8);

  // The margins shift the pens: a left margin of 3 gives x 268 and an upper margin of -2 gives y
  // 254.
  l->fSetLeftMargin(3);
  l->fSetUpperMargin(-2);
  rec->calls.clear();
  l->fRender();
  EXPECT_FLOAT_EQ(drawnVertices()[8].x, 268 - 5);
  EXPECT_FLOAT_EQ(drawnVertices()[8].y, 254 - 8);
}

TEST_F(ListBox, TheScrollerRangeFollowsAddsAndRemovesButNotClear) {
  auto l = list(5);
  EXPECT_EQ(l->fGetScroller()->fGetMax(), 2);
  l->fGetScroller()->fSetValue(2);
  // fClear empties the items but keeps the scroller's range of 5 - 3 = 2 and its value.
  l->fClear();
  EXPECT_EQ(l->fGetItemCount(), 0);
  EXPECT_EQ(l->fGetScroller()->fGetMax(), 2);
  EXPECT_EQ(firstShown(*l), 2);

  auto m = list(5);
  m->fGetScroller()->fSetValue(2);
  // Two removals leave three items, so the range falls to 0 and the value is pulled back to it.
  // The first item is then a1, so the call without an index removed an item other than the first.
  m->fRemoveItem();
  m->fRemoveItem(0);
  EXPECT_EQ(m->fGetScroller()->fGetMax(), 0);
  EXPECT_EQ(firstShown(*m), 0);
  EXPECT_STREQ(m->fGetItem(0), L"a1");
  // fRemoveItem ignores indices outside the list, and fGetItem gives an empty text for them.
  m->fRemoveItem(7);
  m->fRemoveItem(-1);
  EXPECT_EQ(m->fGetItemCount(), 3);
  EXPECT_STREQ(m->fGetItem(-1), L"");
  EXPECT_STREQ(m->fGetItem(3), L"");
  // Two lines make each 100 / 2 = 50 high and leave a range of 3 - 2 = 1.
  m->fSetCount(2);
  EXPECT_EQ(m->fGetLineHeight(), 50);
  EXPECT_EQ(m->fGetScroller()->fGetMax(), 1);
  m->fSetCount(0);
  EXPECT_EQ(m->fGetCount(), 1) << "at least one line";
}

TEST_F(ListBox, ResizePlacesPanelScrollerAndBar) {
  auto l = list(4);
  // At 200 x 90 each of the three lines is 30 high and the radius is 200 / 20 = 10. The buttons
  // sit on the right at x 90, 41 above and below the centre.
  l->fSetSize(200, 90);
  EXPECT_EQ(l->fGetLineHeight(), 30);
  EXPECT_EQ(l->fGetHitShape()->fGetWidth(), 200);
  EXPECT_EQ(l->fGetPanel()->fGetWidth(), 200);
  EXPECT_EQ(l->fGetScroller()->fGetRadius(), 10);
  EXPECT_EQ(l->fGetScroller()->fGetDecTransform()->fGetPosPoint(), QS_VECTOR2(90, -41));
  EXPECT_EQ(l->fGetScroller()->fGetIncTransform()->fGetPosPoint(), QS_VECTOR2(90, 41));
  EXPECT_EQ(l->fGetBar()->fGetWidth(), 200);
  EXPECT_EQ(l->fGetBar()->fGetHeight(), 20);
  // With the indent at zero the radius becomes the whole width, 200, not a quotient.
  l->fSetIndent(0);
  l->fSetSize(200, 90);  // no division by zero
  EXPECT_EQ(l->fGetScroller()->fGetRadius(), 200);
}

TEST_F(ListBox, ScrollerReportsPassThroughAndHoldTheSelection) {
  auto l = list(10);
  // The scroller's increment button: (400 + 170, 300 + 50).
  EXPECT_THAT(poll(*l, 570, 350), ElementsAre(0, 0, 3));
  EXPECT_TRUE(l->fGetFocus()) << "over the scroller's region";
  EXPECT_THAT(poll(*l, 570, 350, {L}), ElementsAre(7, 0, 0));
  EXPECT_EQ(l->fGetSelected(), 0) << "the scroller took the press";
  // The scroller's release and an arrow release in one update: the selection stays.
  EXPECT_THAT(poll(*l, 570, 350, {}, {L, DOWN}), ElementsAre(0, 10, 0));
  // The increment button's release moved the view down one line, while the DOWN release in the
  // same update moved no selection.
  EXPECT_EQ(firstShown(*l), 1);
  EXPECT_EQ(l->fGetSelected(), 0);
}

TEST_F(ListBox, GivesItsTexturesBackOnDestruction) {
  SlotRecorder released({&_eResourceRelease});
  list(3).reset();
  auto value = [](QS_TEXTURE* t) { return FiredEvent{&_eResourceRelease, reinterpret_cast<EVENT_VALUE>(t)}; };
  // Each texture is released once, in the order bar, font page, panel, scroller strip.
  EXPECT_THAT(released.fired(), ElementsAre(value(bar), value(page), value(panel), value(strip)));
}

TEST_F(ListBox, PlainListBoxHasNoFont) {
  QC_GUI_LISTBOX plain(3);
  plain.fAddItem("ab");
  plain.fSetFontColor(0x12345678);
  EXPECT_EQ(plain.fGetFont(), nullptr);
  EXPECT_EQ(plain.fGetScroller()->fGetStartPoint(), QS_VECTOR2(0, 8)) << "bottom to top on the 16 x 16 default";
  rec->calls.clear();
  plain.fRender();
  EXPECT_EQ(drawnVertices().size(), 4u + 4u + 28u) << "panel, bar and scroller; no text";
}

// ---- scroll bar

class ScrollBar : public qel_test::GuiTest {};

TEST_F(ScrollBar, LaysItsPiecesOutAtTheOriginAndMarksItsShapes) {
  QS_TEXTURE* strip12 = texture(360, 30);
  SlotRecorder released({&_eResourceRelease});
  {
    // The 360 x 30 strip is cut into 30 x 30 pieces; the track sprite gets a height of -90.
    QC_GUI_SCROLL_BAR12 bar(4, strip12);
    bar.fSetPos(500, 400, 0);
    EXPECT_EQ(bar.fGetDecSprite()->fGetWidth(), 30);
    EXPECT_EQ(bar.fGetDecSprite()->fGetHeight(), 30);
    EXPECT_EQ(bar.fGetTrackSprite()->fGetHeight(), -90);
    EXPECT_NEAR(bar.fGetDecSprite()->transform->rotation.z, 4.7107963, 1e-6);
    EXPECT_NEAR(bar.fGetTrackSprite()->transform->rotation.z, 3.1407963, 1e-6);
    // The track's texture runs over the strip's last sixth, from u 5/6 to 1.
    EXPECT_NEAR(bar.fGetTrackSprite()->vertices[0].u, 5.0 / 6, 1e-6);
    EXPECT_NEAR(bar.fGetTrackSprite()->vertices[1].u, 1.0, 1e-6);
    // On its own the bar reports nothing from its update, key and mouse handlers, and gives a
    // width of 0.
    EXPECT_EQ(bar.fUpdate(), nullptr);
    EXPECT_EQ(bar.fKeyDown(), nullptr);
    EXPECT_EQ(bar.fMouseMove(), nullptr);
    EXPECT_EQ(bar.fGetWidth(), 0);

    bar.fRender();
    const auto v = drawnVertices();
    // Six piece quads come first, then fifteen marker quads, five for each of three shapes.
    ASSERT_EQ(v.size(), 6 * 4u + 15 * 4u);
    std::vector<std::pair<float, float>> markers;
    // Marker quads start at vertex 24, right after the six pieces; each quad's first vertex stands
    // for it.
    for (size_t i = 24; i < v.size(); i += 4) markers.emplace_back(v[i].x, v[i].y);
    const std::pair<float, float> red{0, 0}, green{7, 0}, blue{-7, 0};
    std::vector<std::pair<float, float>> expected;
    for (int shape = 0; shape < 3; ++shape)
      for (auto p : {red, green, green, blue, blue}) expected.push_back(p);
    EXPECT_EQ(markers, expected) << "in screen pixels whatever the widget's position";
    // Each shape's five markers run red, green, green, blue, blue, as the colours at vertices 24,
    // 28 and 36 show.
    EXPECT_EQ(v[24].color, 0xFFFF0000u);
    EXPECT_EQ(v[28].color, 0xFF00FF00u);
    EXPECT_EQ(v[36].color, 0xFF0000FFu);
  }
  // The strip is released once, when the bar leaves its scope.
  EXPECT_THAT(released.fired(), ElementsAre(FiredEvent{&_eResourceRelease, reinterpret_cast<EVENT_VALUE>(strip12)}));
}

}  // namespace
