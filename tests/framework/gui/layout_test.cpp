/*
 * Places fixed-size children in horizontal and vertical box layouts and checks their centres.
 * Along the main axis children get either automatic gaps, the leftover space divided by one more
 * than the child count, or the fixed gap given with each child, and the layout's hot spot decides
 * which end the row or stack starts from. Across it each child is aligned by its own spot.
 * Children too large for the box are refused, and a full row or stack drops its gaps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/gui/QLAYOUT.h"
#include "gui_fixture.h"

using namespace QEL;
using ::testing::ElementsAre;
using ::testing::FloatEq;

namespace {

// A child of a fixed size, placed at its centre.
class BOX : public QC_GUI_OBJECT {
 public:
  BOX(float width, float height) : QC_GUI_OBJECT(0), m_width(width), m_height(height) {}
  float fGetWidth() const override { return m_width; }
  float fGetHeight() const override { return m_height; }

 private:
  float m_width, m_height;
};

// Centre positions in child order.
std::vector<float> xs(const QC_GUI_LAYOUT& layout) {
  std::vector<float> out;
  for (const QC_GUI_OBJECT* c : layout.fGetControls()) out.push_back(c->fGetPos().x);
  return out;
}
std::vector<float> ys(const QC_GUI_LAYOUT& layout) {
  std::vector<float> out;
  for (const QC_GUI_OBJECT* c : layout.fGetControls()) out.push_back(c->fGetPos().y);
  return out;
}

struct Layouts : ::testing::Test {
  template <typename L>
  static void fill(L& layout, int n, float w, float h, QETEC::HOT_SPOT spot = QETEC::CENTER, float gap = 0) {
    // Each BOX is created with new for the layout; a refused child stays with the caller, as the
    // refusal test shows.
    for (int i = 0; i < n; ++i) layout.fAddControl(new BOX(w, h), spot, gap);
  }
};

TEST_F(Layouts, HorizontalAutomaticGapsRunEitherWayByTheLayoutSpot) {
  struct Case {
    QETEC::HOT_SPOT spot;
    float first, last;
  } cases[] = {{QETEC::CENTER, -150, 150},     {QETEC::TOP_LEFT, -150, 150},    {QETEC::TOP_RIGHT, 150, -150},
               {QETEC::MIDDLE_RIGHT, 150, -150}, {QETEC::BOTTOM_RIGHT, 150, -150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spot);
    // Box 500 x 100 with automatic gaps: (500 - 300) / 4 = 50, giving centres -250 + 50 + 50 =
    // -150, then 0 and 150.
    QC_GUI_HBOX_LAYOUT layout(1, 500, 100, true, c.spot);
    fill(layout, 3, 100, 40);
    EXPECT_THAT(xs(layout), ElementsAre(c.first, 0, c.last));
    EXPECT_THAT(ys(layout), ElementsAre(0, 0, 0));
    EXPECT_EQ(layout.fGetUsedWidth(), 300);
    layout.fRemoveControls();
  }
}

TEST_F(Layouts, HorizontalFixedGapsAlignmentRowsAndOverfullRows) {
  QC_GUI_HBOX_LAYOUT fixed(1, 500, 100, false, QETEC::CENTER);
  // A gap of 10 comes before each child: x -250 + 10 + 50 = -190, then -80 and 30; each child's
  // spot sets its height in the 100-high box, the top 20-high one at -40 and the bottom 30-high
  // one at 35.
  fixed.fAddControl(new BOX(100, 20), QETEC::TOP_LEFT, 10);
  fixed.fAddControl(new BOX(100, 20), QETEC::MIDDLE_LEFT, 10);
  fixed.fAddControl(new BOX(100, 30), QETEC::BOTTOM_CENTER, 10);
  EXPECT_THAT(xs(fixed), ElementsAre(-190, -80, 30));
  EXPECT_THAT(ys(fixed), ElementsAre(-40, 0, 35));
  fixed.fRemoveControls();

  // Wider in total than the box: no gaps, the row runs past the right edge.
  QC_GUI_HBOX_LAYOUT full(1, 250, 100, true, QETEC::CENTER);
  fill(full, 3, 100, 40);
  // From the left edge: -125 + 50 = -75.
  EXPECT_THAT(xs(full), ElementsAre(-75, 25, 125));
  full.fRemoveControls();
}

TEST_F(Layouts, HiddenChildLeavesNoHoleButStillNarrowsTheGap) {
  QC_GUI_HBOX_LAYOUT layout(1, 500, 100, true, QETEC::CENTER);
  fill(layout, 3, 100, 40);
  layout.fGetControls()[1]->fSetVisible(false);
  // Hiding a child does not re-place the others; calculatePosition must run again.
  layout.calculatePosition(true, QETEC::CENTER);
  // Gap (500 - 300) / 4 = 50 for the two that show.
  EXPECT_EQ(layout.fGetControls()[0]->fGetPos().x, -150);
  EXPECT_EQ(layout.fGetControls()[2]->fGetPos().x, 0) << "where the middle child stood";
  layout.fRemoveControls();
}

TEST_F(Layouts, RefusesAChildLargerThanTheBoxAndRemovesByChildOrIndex) {
  QC_GUI_HBOX_LAYOUT layout(1, 200, 50, true, QETEC::CENTER);
  BOX* wide = new BOX(201, 10);
  // 201 exceeds the width 200 and 51 the height 50, so both are refused and the test deletes them.
  layout.fAddControl(wide, QETEC::CENTER, 0);
  BOX* tall = new BOX(10, 51);
  layout.fAddControl(tall, QETEC::CENTER, 0);
  EXPECT_TRUE(layout.fGetControls().empty());
  EXPECT_EQ(layout.fGetUsedWidth(), 0);
  delete wide;
  delete tall;

  BOX* a = new BOX(40, 10);
  BOX* b = new BOX(60, 10);
  layout.fAddControl(a, QETEC::CENTER, 0);
  // The index overload inserts at position 0.
  layout.fAddControl(b, 0, QETEC::CENTER, 0);  // before a
  EXPECT_EQ(layout.fGetPos(b), 0);
  EXPECT_EQ(layout.fGetPos(a), 1);
  BOX stranger(1, 1);
  // An unknown child also gives 0, the same as the first child, so 0 does not prove membership.
  EXPECT_EQ(layout.fGetPos(&stranger), 0);
  layout.fRemoveControl(&stranger);
  EXPECT_EQ(layout.fGetControls().size(), 2u);
  // Index 0 is b after the insertion.
  layout.fRemoveControl(0u);
  EXPECT_THAT(layout.fGetControls(), ElementsAre(a));
  EXPECT_EQ(layout.fGetUsedWidth(), 40);
  // Gap (200 - 40) / 2 = 80: a at -100 + 80 + 20.
  EXPECT_EQ(a->fGetPos().x, 0);
  layout.fSetWidth(10);
  EXPECT_EQ(layout.fGetWidth(), 40) << "never below the used width";
  layout.fRemoveControl(a);
  EXPECT_TRUE(layout.fGetControls().empty());
}

TEST_F(Layouts, ATurnedChildCountsItsTurnedExtent) {
  BOX child(100, 20);
  child.fGetTransform()->fSetRotation(static_cast<float>(M_PI / 2));
  // A quarter turn swaps the extents: 100 x 20 counts as 20 across and 100 high.
  EXPECT_NEAR(QC_GUI_LAYOUT::fExtentX(child), 20, 1e-4);
  EXPECT_NEAR(QC_GUI_LAYOUT::fExtentY(child), 100, 1e-4);
  // The box is 90 wide, narrower than the unturned child's 100.
  QC_GUI_HBOX_LAYOUT layout(1, 90, 200, true, QETEC::CENTER);
  BOX* turned = new BOX(100, 20);
  turned->fGetTransform()->fSetRotation(static_cast<float>(M_PI / 2));
  layout.fAddControl(turned, QETEC::CENTER, 0);
  ASSERT_EQ(layout.fGetControls().size(), 1u) << "fits once turned";
  EXPECT_NEAR(turned->fGetPos().x, 0, 1e-4);
  layout.fRemoveControls();
}

TEST_F(Layouts, VerticalEvenGapsStackFromTheTopOrTheBottom) {
  struct Case {
    QETEC::HOT_SPOT spot;
    std::vector<float> y;
  } cases[] = {{QETEC::CENTER, {-87.5f, 0, 87.5f}},
               {QETEC::BOTTOM_CENTER, {87.5f, 0, -87.5f}},
               {QETEC::BOTTOM_LEFT, {87.5f, 0, -87.5f}},
               {QETEC::MIDDLE_RIGHT, {-87.5f, 0, 87.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spot);
    QC_GUI_VBOX_LAYOUT layout(1, 200, 300, true, c.spot);
    fill(layout, 3, 40, 50);
    EXPECT_EQ(ys(layout), c.y);
    EXPECT_THAT(xs(layout), ElementsAre(0, 0, 0)) << "across by each child's column, never the layout's";
    layout.fRemoveControls();
  }
}

TEST_F(Layouts, VerticalColumnsFixedGapsHiddenAndOverfullChildren) {
  QC_GUI_VBOX_LAYOUT layout(1, 200, 300, false, QETEC::CENTER);
  layout.fAddControl(new BOX(40, 50), QETEC::TOP_LEFT, 10);
  layout.fAddControl(new BOX(40, 50), QETEC::BOTTOM_RIGHT, 20);
  layout.fAddControl(new BOX(40, 50), QETEC::CENTER, 0);
  // x comes from each child's spot in the width 200, 20 in from either edge; y runs -150 + 10 + 25
  // = -115, then -115 + 25 + 20 + 25 = -45, then 5.
  EXPECT_THAT(xs(layout), ElementsAre(-80, 80, 0));
  EXPECT_THAT(ys(layout), ElementsAre(-115, -45, 5));
  layout.fRemoveControls();

  QC_GUI_VBOX_LAYOUT even(1, 200, 300, true, QETEC::CENTER);
  fill(even, 3, 40, 50);
  even.fGetControls()[0]->fSetVisible(false);
  // Hiding needs a fresh calculatePosition to take effect.
  even.calculatePosition(true, QETEC::CENTER);
  // The hidden child still counts: gap 37.5, but takes no place in the stack.
  EXPECT_EQ(even.fGetControls()[1]->fGetPos().y, -150 + 37.5f + 25);
  even.fRemoveControls();

  // 150 in total exceeds the height 120, so the stack starts at the top edge: -60 + 25 = -35.
  QC_GUI_VBOX_LAYOUT full(1, 200, 120, true, QETEC::CENTER);
  fill(full, 3, 40, 50);
  ASSERT_EQ(full.fGetControls().size(), 3u);
  EXPECT_THAT(ys(full), ElementsAre(-35, 15, 65)) << "no gaps, from the top edge";
  full.fRemoveControls();
}

}  // namespace
