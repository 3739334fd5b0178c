/*
 * Checks the text box's length limit, focus and typing, caret moves, clicks, blinking and drawing,
 * and the wide label's measuring and drawing. The fixture loads a three-glyph font with 20-pixel
 * lines and advances the shared sfDt by 0.1 for each update. frame runs one update with a mouse
 * position and key changes and returns the code of fUpdate. type and focused wrap frame for a
 * single key or for a click inside the box.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "_src/VORTAN.h"
#include "framework/gui/QLAYOUT.h"
#include "framework/gui/QTEXTBOX.h"
#include "framework/gui/QWLABEL.h"
#include "gui_fixture.h"

using namespace QEL;
using ::testing::ElementsAre;

namespace {

// Line height 20: one character cell is 20 pixels. 'a' (the lowest letter, so every letter is placed
// by the centre (5, 8) of its box) is 10 wide, 'b' 12, the caret '|' 2.
constexpr const char* kTextBoxFont = R"(<font>
  <common lineHeight="20"/>
  <chars>
    <char id="97" x="0" y="0" width="10" height="16" xoffset="0" yoffset="0"/>
    <char id="98" x="10" y="0" width="12" height="16" xoffset="0" yoffset="0"/>
    <char id="124" x="30" y="0" width="2" height="16" xoffset="0" yoffset="0"/>
  </chars>
</font>)";
// A font whose line height is 0, used to check the length limit when the cell is 0 pixels.
constexpr const char* kFlatFont = R"(<font>
  <common lineHeight="0"/>
  <chars><char id="97" x="0" y="0" width="10" height="16" xoffset="0" yoffset="0"/></chars>
</font>)";

// B is taken as the key code right after A.
constexpr int A = QVK_A, B = QVK_A + 1, L = QVK_LBUTTON;


class TextBox : public qel_test::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    ASSERT_TRUE(doc.load_string(kTextBoxFont));
    font = std::make_unique<QC_FONT>(doc.child("font"), texture(64, 32), 600);
    // Each update adds 0.1 to the caret's blink timer; TearDown sets it back to 0 so it does not
    // carry into later tests.
    sfDt = 0.1f;
  }
  void TearDown() override {
    sfDt = 0;
    GuiTest::TearDown();
  }

  // A 200 x 40 box at (300, 200): cells of 20 pixels from x 200.
  std::unique_ptr<QC_GUI_TEXTBOX> box() {
    auto b = std::make_unique<QC_GUI_TEXTBOX>(4, font.get(), texture(200, 40));
    b->fSetPos(300, 200, 0);
    return b;
  }
  // One update with the mouse at (x, y) and these keys going down and up.
  int frame(QC_GUI_TEXTBOX& b, int x, int y, std::initializer_list<int> down = {}, std::initializer_list<int> up = {}) {
    nextFrame();
    moveTo(x, y);
    for (int key : down) press(key);
    for (int key : up) release(key);
    return code(b.fUpdate());
  }
  int type(QC_GUI_TEXTBOX& b, int key) {
    const int c = frame(b, 300, 200, {key});
    // The key is released after the update, so the next frame sees no new key-down from it.
    release(key);
    return c;
  }
  std::unique_ptr<QC_GUI_TEXTBOX> focused() {
    auto b = box();
    // A press and a release inside the box take two updates and leave it focused.
    frame(*b, 300, 200, {L});
    frame(*b, 300, 200, {}, {L});
    return b;
  }

  pugi::xml_document doc;
  std::unique_ptr<QC_FONT> font;
};

TEST_F(TextBox, MaximumLengthCountsCellsInsideTheMargins) {
  auto b = box();
  EXPECT_EQ(b->fGetKind(), 3);
  // With letter offset 5 the cell is 25 and (200 - 20) / 25 = 7.2 gives 7. Offsets of -20 and -25
  // make the cell 0 and -5, both counted as 1, so the limit is 180.
  EXPECT_EQ(b->fGetMaxLength(), 9);  // (200 - 2 x 10) / 20
  b->fSetLetterOffset(5);
  EXPECT_EQ(b->fGetMaxLength(), 7);
  // Cells of 0 or less pixels count as 1: no division by zero.
  b->fSetLetterOffset(-20);
  EXPECT_EQ(b->fGetMaxLength(), 180);
  b->fSetLetterOffset(-25);
  EXPECT_EQ(b->fGetMaxLength(), 180);
  b->fSetIndent(0);
  b->fSetLetterOffset(0);
  EXPECT_EQ(b->fGetMaxLength(), -10) << "an indent of 0 counts as 1: the whole width is margin";

  pugi::xml_document flat;
  ASSERT_TRUE(flat.load_string(kFlatFont));
  QC_FONT flatFont(flat.child("font"), texture(16, 16), 600);
  QC_GUI_TEXTBOX noHeight(1, &flatFont, texture(200, 40));
  // Line height 0 also makes a cell of 1 pixel: 180.
  EXPECT_EQ(noHeight.fGetMaxLength(), 180);
  QC_GUI_TEXTBOX plain(2);
  EXPECT_EQ(plain.fGetLetterWidth(), 1);
  EXPECT_EQ(plain.fGetMaxLength(), 16);  // the 16-pixel default texture, no margin
}

TEST_F(TextBox, TypingNeedsTheFocusAndNeverTheClickKey) {
  auto b = box();
  EXPECT_EQ(type(*b, A), 0);
  EXPECT_EQ(b->fGetText(), L"") << "unfocused";
  // Pressing inside while a key goes down in the same update focuses but types nothing.
  EXPECT_EQ(frame(*b, 300, 200, {L, A}), 7);
  EXPECT_TRUE(b->fGetFocus());
  EXPECT_EQ(b->fGetText(), L"");
  EXPECT_EQ(frame(*b, 300, 200, {}, {L, A}), 8);
  EXPECT_EQ(type(*b, A), 0);
  EXPECT_EQ(type(*b, B), 0);
  EXPECT_EQ(b->fGetText(), L"ab");
  // Held: once per key-down message, auto-repeat included, never once per frame.
  frame(*b, 300, 200, {A});
  frame(*b, 300, 200);
  frame(*b, 300, 200);
  EXPECT_EQ(b->fGetText(), L"aba");
  frame(*b, 300, 200, {A});
  EXPECT_EQ(b->fGetText(), L"abaa");
  release(A);
  // A press outside unfocuses.
  frame(*b, 50, 50, {L});
  frame(*b, 50, 50, {}, {L});
  EXPECT_FALSE(b->fGetFocus());
  type(*b, B);
  EXPECT_EQ(b->fGetText(), L"abaa");
}

TEST_F(TextBox, TypingStopsAtTheMaximumLength) {
  auto b = focused();
  for (int i = 0; i < 12; ++i) type(*b, A);
  EXPECT_EQ(b->fGetText(), std::wstring(9, L'a'));
  EXPECT_EQ(b->fGetCaret().position, 9);
  // A full box refuses more letters and the adders return 1; with room they return 0.
  EXPECT_EQ(b->fAddElementBack(L'b'), 1);
  EXPECT_EQ(b->fAddElement(L'b', 0), 1);
  b->fDelAllElement();
  EXPECT_EQ(b->fAddElementBack(L'b'), 0);
  EXPECT_EQ(b->fAddElement(L'a', 0), 0);
  EXPECT_EQ(b->fGetText(), L"ab");
}

TEST_F(TextBox, CaretMovesAndDeletes) {
  auto b = focused();
  for (int key : {A, B, A}) type(*b, key);
  EXPECT_EQ(b->fGetCaret().position, 3);
  type(*b, QVK_RIGHT);
  EXPECT_EQ(b->fGetCaret().position, 3) << "already at the end";
  type(*b, QVK_LEFT);
  type(*b, QVK_LEFT);
  EXPECT_EQ(b->fGetCaret().position, 1);
  type(*b, QVK_DELETE);
  EXPECT_EQ(b->fGetText(), L"aa");
  type(*b, QVK_BACK);
  EXPECT_EQ(b->fGetText(), L"a");
  EXPECT_EQ(b->fGetCaret().position, 0);
  type(*b, QVK_BACK);
  type(*b, QVK_LEFT);
  EXPECT_EQ(b->fGetCaret().position, 0);
  // At position 0, deleting backward finds nothing and returns 1; so does deleting forward at the
  // end.
  EXPECT_EQ(b->fDelElement(true), 1);
  type(*b, QVK_RIGHT);
  EXPECT_EQ(b->fDelElement(false), 1) << "at the end";
  type(*b, B);
  EXPECT_EQ(b->fGetText(), L"ab");
}

TEST_F(TextBox, ClickPlacesTheCaretByFixedCells) {
  auto b = focused();
  b->fSetText("abababab");
  struct Case {
    int x, position;
  } cases[] = {{201, 0}, {219, 0}, {221, 1}, {245, 2}, {299, 4}, {399, 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(frame(*b, c.x, 200, {L}), 7) << c.x;
    EXPECT_EQ(b->fGetCaret().position, c.position) << c.x;
    frame(*b, c.x, 200, {}, {L});
  }
  b->fSetText("ab");
  EXPECT_EQ(frame(*b, 299, 200, {L}), 7);
  EXPECT_EQ(b->fGetCaret().position, 2) << "beyond the text: its end";
}

TEST_F(TextBox, CaretStaysInsideTextChangedFromOutside) {
  auto b = focused();
  b->fSetText("ababab");
  frame(*b, 390, 200, {L});
  frame(*b, 390, 200, {}, {L});
  ASSERT_EQ(b->fGetCaret().position, 6);
  b->fSetText("a   ");
  // The caret was at 6; after trimming to "a" it is pulled back to the end, 1.
  b->fTrimEndSpaces();
  EXPECT_EQ(b->fGetText(), L"a");
  EXPECT_EQ(b->fGetCaret().position, 1);
  type(*b, B);
  EXPECT_EQ(b->fGetText(), L"ab");
  type(*b, QVK_BACK);
  type(*b, QVK_BACK);
  EXPECT_EQ(b->fGetText(), L"");
  b->fSetText("ab\t");
  b->fTrimEndSpaces();
  EXPECT_EQ(b->fGetText(), L"ab\t") << "only spaces go";
}

TEST_F(TextBox, CaretBlinksOnceASecondWhileFocused) {
  auto b = focused();  // two updates: timer 0.2
  sfDt = 0.25f;
  std::vector<bool> shown;
  for (int i = 0; i < 5; ++i) {
    frame(*b, 300, 200);
    shown.push_back(b->fGetCaret().visible);
  }
  // Timer 0.45, 0.7, 0.95, 1.2 (back to 0, hidden), 0.25.
  EXPECT_THAT(shown, ElementsAre(true, false, false, false, true));

  rec->calls.clear();
  b->fRender();
  // One quad for the background and one for the caret.
  EXPECT_EQ(drawnVertices().size(), 4u + 4u) << "background and the caret before an empty text";
  frame(*b, 50, 50, {L});
  sfDt = 0.1f;
  frame(*b, 50, 50, {}, {L});
  rec->calls.clear();
  b->fRender();
  EXPECT_EQ(drawnVertices().size(), 4u) << "unfocused: no caret";
}

TEST_F(TextBox, DrawsLettersByTheirWidthsFromTheLeftMargin) {
  auto b = focused();
  type(*b, A);
  type(*b, B);
  b->fSetLetterOffset(3);
  sfDt = 0;
  // Pens from x0 = 300 - (100 - 10) = 210 at y 200: 'a' at 210, 'b' at 223; the caret stands 5 left of
  // the pen of the letter it precedes and is drawn after that letter (after the text at its end).
  const struct {
    int caret;
    float pens[3];
  } cases[] = {{0, {210, 205, 223}}, {1, {210, 223, 218}}, {2, {210, 223, 233}}};
  for (const auto& c : cases) {
    b->fSetCaretPosition(c.caret);
    rec->calls.clear();
    b->fRender();
    const auto v = drawnVertices();
    ASSERT_EQ(v.size(), 4u + 3 * 4u) << c.caret;
    // Letters are placed by the centre (5, 8) of 'a', so the first drawn quad's top is 200 - 8.
    EXPECT_FLOAT_EQ(v[4].y, 200 - 8);
    // With offset 3, 'b' follows at 210 + 10 + 3 = 223, and the caret before it stands at 223 - 5
    // = 218.
    for (int n = 0; n < 3; ++n) EXPECT_FLOAT_EQ(v[4 + 4 * n].x, c.pens[n] - 5) << "caret " << c.caret << ", draw " << n;
  }
  b->fSetCaretPosition(1);
  EXPECT_EQ(font->fGetHotSpot(), QETEC::TOP_LEFT);
  font->fSetHotSpot(QETEC::CENTER);
  rec->calls.clear();
  b->fRender();
  EXPECT_FLOAT_EQ(drawnVertices()[4].x, 210 - 5) << "drawn from the top left whatever the font's spot";
  EXPECT_EQ(font->fGetHotSpot(), QETEC::CENTER) << "and the spot is put back";

  QC_GUI_TEXTBOX plain(2);
  rec->calls.clear();
  plain.fRender();
  EXPECT_TRUE(draws().empty()) << "without a font not even the background";
}

TEST_F(TextBox, SharedTextBuffersFollowTheLastCall) {
  auto first = box();
  auto second = box();
  first->fSetText("ab");
  second->fSetText("ba ");
  const char* a = first->fGetTextC();
  EXPECT_STREQ(a, "ab");
  EXPECT_STREQ(second->fGetTextC(), "ba ");
  const std::wstring* s = first->fGetTextS();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(*s, L"ab");
  EXPECT_EQ(*second->fGetTextS(), L"ba ");
  first->fDelAllElement();
  // An emptied box returns null from both accessors, not an empty string.
  EXPECT_EQ(first->fGetTextC(), nullptr);
  EXPECT_EQ(first->fGetTextS(), nullptr);
  second->fSetText("caf\xc3\xa9");
  EXPECT_EQ(second->fGetText().size(), 5u) << "one character per byte";
}

TEST_F(TextBox, ResizeKeepsTheHitShapeAndRecountsTheLimit) {
  auto b = box();
  // A height of 0 leaves the height at 40, and the hit shape stays 200 wide.
  b->fSetSize(100, 0);
  EXPECT_EQ(b->fGetWidth(), 100);
  EXPECT_EQ(b->fGetHeight(), 40);
  EXPECT_EQ(b->fGetMaxLength(), 4);  // (100 - 10) / 20
  EXPECT_EQ(b->fGetHitShape()->fGetWidth(), 200);
}

// ---- wide label

TEST_F(TextBox, WideLabelMeasuresItsFirstLineAndDrawsInItsTransform) {
  // A label without a font or text has zero size and draws nothing.
  QC_GUI_WLABEL empty(1);
  EXPECT_EQ(empty.fGetKind(), 13);
  EXPECT_EQ(empty.fGetText(), L"");
  EXPECT_EQ(empty.fGetWidth(), 0);
  EXPECT_EQ(empty.fGetHeight(), 0);
  empty.fRender();
  EXPECT_TRUE(draws().empty());

  QC_GUI_WLABEL label(2, font.get(), L"ab\nbbb");
  EXPECT_EQ(label.fGetAlignment(), QETEC::CENTER);
  EXPECT_EQ(label.fGetWidth(), static_cast<float>(font->fGetLineLenPix(L"ab")));
  // Only the first line "ab" is measured: 10 + 12 = 22 wide, one line of 20 high.
  EXPECT_EQ(label.fGetWidth(), 22);
  EXPECT_EQ(label.fGetHeight(), 20);
  label.fSetText(L"ab");
  label.fSetAlignment(QETEC::TOP_LEFT);
  QC_GUI_OBJECT parent(3);
  parent.fSetPos(100, 50, 0);
  QC_GUI_WLABEL* child = new QC_GUI_WLABEL(4, doc.child("font"), texture(64, 32), L"a");
  parent.fAddControl(child);
  child->fSetPos(10, 20, 0);
  child->fSetAlignment(QETEC::TOP_LEFT);
  child->fSetTextId(77);
  EXPECT_EQ(child->fGetTextId(), 77);
  rec->calls.clear();
  parent.fRender();
  const auto v = drawnVertices();
  ASSERT_EQ(v.size(), 4u);
  // The child at (10, 20) under the parent at (100, 50) stands at (110, 70); the 'a' centre (5, 8)
  // puts the quad's corner at (105, 62).
  EXPECT_FLOAT_EQ(v[0].x, 110 - 5) << "placed once by the absolute transform";
  EXPECT_FLOAT_EQ(v[0].y, 70 - 8);
  parent.fRemoveControls();
}

}  // namespace
