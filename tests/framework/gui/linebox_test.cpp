#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "_src/QCONSTS.h"
#include "_src/VORTAN.h"
#include "framework/gui/QLINEBOX.h"
#include "gui_fixture.h"
#include "platform/event_recorder.h"

using namespace QEL;
using qel_test::FiredEvent;
using qel_test::SlotRecorder;
using ::testing::ElementsAre;

namespace {

// Tab is the lowest code, so every letter is placed by the centre of its 6 x 16 box: (3, 8). Tab and
// space have letters, so only the typing rules keep them out. No 'z'; 'x' is wide, to reach the
// typing area's edge quickly.
constexpr const char* kLineBoxFont = R"(<font>
  <common lineHeight="20"/>
  <chars>
    <char id="32" x="0" y="0" width="6" height="16" xoffset="0" yoffset="0"/>
    <char id="97" x="10" y="0" width="10" height="16" xoffset="0" yoffset="0"/>
    <char id="98" x="20" y="0" width="12" height="16" xoffset="0" yoffset="0"/>
    <char id="99" x="40" y="0" width="8" height="16" xoffset="0" yoffset="0"/>
    <char id="120" x="60" y="0" width="50" height="16" xoffset="0" yoffset="0"/>
    <char id="124" x="120" y="0" width="2" height="16" xoffset="0" yoffset="0"/>
    <char id="9" x="130" y="0" width="6" height="16" xoffset="0" yoffset="0"/>
  </chars>
</font>)";

constexpr float kHotX = 3, kHotY = 8;
constexpr int kX = QVK_A + ('x' - 'a');
constexpr int kZ = QVK_A + ('z' - 'a');

class LineBox : public qel_test::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    ASSERT_TRUE(m_document.load_string(kLineBoxFont));
    page = texture(256, 64);
    font = std::make_unique<QC_FONT>(description(), page, 600);
    background = texture(300, 40);
  }

  pugi::xml_node description() const { return m_document.child("font"); }

  // A box over the 300 x 40 background at (512, 364).
  std::unique_ptr<QC_GUI_LINEBOX> box(QC_FONT* withFont) {
    auto b = std::make_unique<QC_GUI_LINEBOX>(9, background, withFont);
    b->fSetPos(512, 364, 0);
    return b;
  }

  // One frame in which a key is pressed and let go; returns what the key-down dispatch reported.
  GUI_MESSAGE* key(QC_GUI_LINEBOX& b, int code) {
    nextFrame();
    press(code);
    release(code);
    return b.fKeyDown();
  }
  // Types each letter of `text` on its own frame.
  void typeText(QC_GUI_LINEBOX& b, const std::string& text) {
    for (char c : text) key(b, QVK_A + (c - 'a'));
  }
  GUI_MESSAGE* click(QC_GUI_LINEBOX& b, int x, int y) {
    nextFrame();
    moveTo(x, y);
    press(QVK_LBUTTON);
    GUI_MESSAGE* m = b.fKeyDown();
    nextFrame();
    release(QVK_LBUTTON);
    b.fKeyDown();
    return m;
  }
  std::unique_ptr<QC_GUI_LINEBOX> focusedBox() {
    auto b = box(font.get());
    click(*b, 512, 364);
    return b;
  }

  // Letters drawn so far as (code, pen x, pen y): each quad's top left moved back by the hot point;
  // the letter is known by its left texture edge.
  struct Letter {
    wchar_t code;
    float x, y;
    bool operator==(const Letter&) const = default;
  };
  std::vector<Letter> letters() {
    std::vector<Letter> out;
    const auto v = drawnVertices();
    // The first quad is the background.
    for (size_t i = 4; i + 3 < v.size(); i += 4) {
      wchar_t code = 0;
      for (int c : {32, 97, 98, 99, 120, 124, 9})
        if (std::fabs(font->fGetLetter(c)->left - v[i].u) < 1e-6f) code = static_cast<wchar_t>(c);
      out.push_back({code, v[i].x + kHotX, v[i].y + kHotY});
    }
    rec->calls.clear();
    return out;
  }

  QS_TEXTURE* page = nullptr;
  QS_TEXTURE* background = nullptr;
  std::unique_ptr<QC_FONT> font;

 private:
  pugi::xml_document m_document;
};

TEST_F(LineBox, StartsEmptyUnfocusedWithItsDefaults) {
  auto b = box(font.get());
  EXPECT_EQ(b->fGetKind(), 4);
  EXPECT_EQ(b->fGetWidth(), 300);
  EXPECT_EQ(b->fGetHeight(), 40);
  EXPECT_TRUE(b->fIsEmpty());
  EXPECT_EQ(b->fGetText(), L"");
  EXPECT_EQ(b->fGetCarryPosition(), 0);
  EXPECT_EQ(b->fGetMaxLen(), siMAX);
  EXPECT_EQ(b->fGetAlignment(), QETEC::MIDDLE_LEFT);
  EXPECT_TRUE(b->fGetCarryVisible());
  EXPECT_FALSE(b->fGetFocus());
  EXPECT_EQ(b->fGetFont(), font.get());
  EXPECT_EQ(b->fGetForbiddenSymbols(), L"");
  // Centred on the widget's position.
  EXPECT_EQ(b->fGetTransform()->hot, QS_VECTOR3(150, 20, 0));
  EXPECT_EQ(b->fKeyUp(), nullptr);
}

TEST_F(LineBox, MarginsShapeTheTypingArea) {
  auto b = box(font.get());
  const QC_UI* area = b->fGetInputArea();
  EXPECT_EQ(area->fGetWidth(), 292);
  EXPECT_EQ(area->fGetTransform()->position, QS_VECTOR3(0, 0, 0));
  EXPECT_EQ(area->fGetTransform()->parent, b->fGetTransform());
  EXPECT_EQ(b->fGetTextTransform()->parent, area->fGetTransform());

  b->fSetInputArea(10, 6, 4, 2);
  EXPECT_EQ(area->fGetWidth(), 286);
  EXPECT_EQ(area->fGetTransform()->position, QS_VECTOR3(3, 2, 0));
  // The text follows the new left edge: -286 / 2 + 10.
  EXPECT_EQ(b->fGetTextTransform()->position, QS_VECTOR3(-133, 0, 0));

  b->fSetMargin(0);
  EXPECT_EQ(area->fGetWidth(), 300);
  EXPECT_EQ(area->fGetTransform()->position, QS_VECTOR3(0, 0, 0));
}

TEST_F(LineBox, AlignmentUsesTheColumnOfTheHotSpot) {
  auto b = box(font.get());
  // Half of the estimate width of 20 keeps the text 10 pixels inside the area's side.
  const struct {
    int spot;
    QETEC::HOT_SPOT stored;
    float x;
  } cases[] = {{0, QETEC::MIDDLE_LEFT, -136}, {3, QETEC::MIDDLE_LEFT, -136}, {6, QETEC::MIDDLE_LEFT, -136},
               {1, QETEC::CENTER, 0},         {4, QETEC::CENTER, 0},         {7, QETEC::CENTER, 0},
               {2, QETEC::MIDDLE_RIGHT, 136}, {5, QETEC::MIDDLE_RIGHT, 136}, {8, QETEC::MIDDLE_RIGHT, 136}};
  for (const auto& c : cases) {
    b->fSetAlignment(static_cast<QETEC::HOT_SPOT>(c.spot));
    EXPECT_EQ(b->fGetAlignment(), c.stored) << c.spot;
    EXPECT_EQ(b->fGetTextTransform()->position, QS_VECTOR3(c.x, 0, 0)) << c.spot;
  }
  b->fSetAlignment(static_cast<QETEC::HOT_SPOT>(9));
  b->fSetAlignment(static_cast<QETEC::HOT_SPOT>(-1));
  EXPECT_EQ(b->fGetAlignment(), QETEC::MIDDLE_RIGHT);
  EXPECT_EQ(b->fGetTextTransform()->position, QS_VECTOR3(136, 0, 0));
}

TEST_F(LineBox, ClickInsideFocusesWithoutTypingAndClickElsewhereUnfocuses) {
  auto b = box(font.get());
  EXPECT_EQ(key(*b, QVK_A), nullptr);
  EXPECT_TRUE(b->fIsEmpty());

  // The key that goes down with the click is not typed.
  nextFrame();
  moveTo(512, 364);
  press(QVK_LBUTTON);
  press(QVK_A);
  GUI_MESSAGE* m = b->fKeyDown();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->first, 9u);
  EXPECT_EQ(m->second, static_cast<uint32_t>(GUI_EVENT_DOWN));
  EXPECT_TRUE(b->fGetFocus());
  EXPECT_TRUE(b->fIsEmpty());
  release(QVK_LBUTTON);
  release(QVK_A);

  EXPECT_EQ(click(*b, 100, 100), nullptr);
  EXPECT_FALSE(b->fGetFocus());
  EXPECT_EQ(b->fGetEvent(), 0);
  EXPECT_EQ(key(*b, QVK_A), nullptr);
  EXPECT_TRUE(b->fIsEmpty());

  // The typing area, not the whole background, takes the click: its hot point stays the
  // background's, so its left edge is 8 pixels in and its top 12 below the centre line.
  const struct {
    int x, y;
    bool focuses;
  } cases[] = {{512 - 141, 364, true}, {512 - 143, 364, false}, {512 + 145, 364, true}, {512 + 147, 364, false},
               {512, 364 - 11, true},  {512, 364 - 13, false},  {512, 364 + 19, true},  {512, 364 + 21, false}};
  for (const auto& c : cases) {
    click(*b, c.x, c.y);
    EXPECT_EQ(b->fGetFocus(), c.focuses) << c.x << ", " << c.y;
  }
}

TEST_F(LineBox, TypedLettersGoInAtTheCaret) {
  auto b = focusedBox();
  GUI_MESSAGE* m = key(*b, QVK_A);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->second, static_cast<uint32_t>(GUI_EVENT_CHANGED));
  typeText(*b, "c");
  EXPECT_EQ(b->fGetText(), L"ac");
  EXPECT_EQ(b->fGetCarryPosition(), 2);
  b->fSetCarryPosition(1);
  typeText(*b, "b");
  EXPECT_EQ(b->fGetText(), L"abc");
  EXPECT_EQ(b->fGetCarryPosition(), 2);
  // A frame without a key reports nothing.
  nextFrame();
  EXPECT_EQ(b->fKeyDown(), nullptr);
}

TEST_F(LineBox, EditingKeysMoveAndDeleteWithoutReporting) {
  auto b = focusedBox();
  typeText(*b, "ab");
  EXPECT_EQ(b->fGetCarryPosition(), 2);
  EXPECT_EQ(key(*b, QVK_BACK), nullptr);
  EXPECT_EQ(b->fGetText(), L"a");
  EXPECT_EQ(b->fGetCarryPosition(), 1);
  EXPECT_EQ(key(*b, QVK_DELETE), nullptr);
  EXPECT_EQ(b->fGetText(), L"a");
  EXPECT_EQ(key(*b, QVK_LEFT), nullptr);
  EXPECT_EQ(b->fGetCarryPosition(), 0);
  key(*b, QVK_LEFT);
  EXPECT_EQ(b->fGetCarryPosition(), 0);
  key(*b, QVK_BACK);
  EXPECT_EQ(b->fGetText(), L"a");
  key(*b, QVK_RIGHT);
  key(*b, QVK_RIGHT);
  EXPECT_EQ(b->fGetCarryPosition(), 1);
  key(*b, QVK_LEFT);
  EXPECT_EQ(key(*b, QVK_DELETE), nullptr);
  EXPECT_TRUE(b->fIsEmpty());
  EXPECT_EQ(b->fGetCarryPosition(), 0);
}

TEST_F(LineBox, RefusedCharactersStillShowTheCaretAtOnce) {
  auto b = focusedBox();
  b->fSetForbiddenSymbols(L"b");
  EXPECT_EQ(b->fGetForbiddenSymbols(), L"b");
  EXPECT_FALSE(b->fIsAcceptableSymbol(L'b'));
  EXPECT_FALSE(b->fIsAcceptableSymbol(L'z'));  // no letter in the font
  EXPECT_TRUE(b->fIsAcceptableSymbol(L'a'));
  EXPECT_TRUE(b->fIsAcceptableSymbol(L' '));
  const struct {
    const char* name;
    int key;
  } refused[] = {{"forbidden", QVK_A + 1}, {"not in the font", kZ}, {"space", QVK_SPACE}, {"tab", QVK_TAB}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    b->fSetCarryVisible(false);
    EXPECT_EQ(key(*b, r.key), nullptr);
    EXPECT_TRUE(b->fIsEmpty());
    EXPECT_TRUE(b->fGetCarryVisible());
  }
}

TEST_F(LineBox, MaxLengthLimitsTypingAndSetText) {
  auto b = focusedBox();
  b->fSetMaxLen(3);
  typeText(*b, "abca");
  EXPECT_EQ(b->fGetText(), L"abc");
  b->fSetText(L"cccc");
  EXPECT_EQ(b->fGetText(), L"abc");
  EXPECT_EQ(b->fGetCarryPosition(), 3);
  b->fSetText(L"bca");
  EXPECT_EQ(b->fGetText(), L"bca");
  EXPECT_EQ(b->fGetCarryPosition(), 0);
  // Forbidden characters are not looked at by fSetText.
  b->fSetForbiddenSymbols(L"c");
  b->fSetText(L"cc");
  EXPECT_EQ(b->fGetText(), L"cc");

  b->fSetMaxLen(0);
  EXPECT_EQ(b->fGetMaxLen(), siMAX);
  // Counted unsigned: a negative limit limits nothing.
  b->fSetMaxLen(-1);
  b->fClear();
  typeText(*b, "aaaa");
  EXPECT_EQ(b->fGetText(), L"aaaa");
}

TEST_F(LineBox, WidthOfTheTypingAreaBoundsTheText) {
  auto b = focusedBox();
  // The area is 292 wide; a letter needs room for itself twice after the text.
  typeText(*b, "xxxxx");
  EXPECT_EQ(b->fGetText(), L"xxxx");
  typeText(*b, "aaaaaab");
  EXPECT_EQ(b->fGetText(), L"xxxxaaaaaab");
  // 272 + 2 x 10 reaches the edge; 272 + 2 x 8 does not.
  typeText(*b, "a");
  EXPECT_EQ(b->fGetText(), L"xxxxaaaaaab");
  typeText(*b, "c");
  EXPECT_EQ(b->fGetText(), L"xxxxaaaaaabc");

  // Set text may fill the area exactly.
  b->fSetText(L"xxxxxbbbc");
  EXPECT_EQ(b->fGetText(), L"xxxxaaaaaabc");
  b->fSetText(L"xxxxxaaab");
  EXPECT_EQ(b->fGetText(), L"xxxxxaaab");
}

TEST_F(LineBox, CaretBlinksAboutEveryHalfSecondWhileFocused) {
  auto b = focusedBox();
  const float oldDt = sfDt;
  sfDt = 1.0f / 60;
  std::vector<int> toggles;
  bool shown = b->fGetCarryVisible();
  for (int i = 1; i <= 180; ++i) {
    EXPECT_EQ(b->fUpdate(), nullptr);
    if (b->fGetCarryVisible() != shown) toggles.push_back(i), shown = !shown;
  }
  ASSERT_GE(toggles.size(), 5u);
  for (size_t i = 1; i < toggles.size(); ++i) {
    EXPECT_GE(toggles[i] - toggles[i - 1], 30);
    EXPECT_LE(toggles[i] - toggles[i - 1], 32);
  }

  b->fSetFocus(false);
  b->fSetCarryVisible(true);
  b->fUpdate();
  EXPECT_FALSE(b->fGetCarryVisible());
  sfDt = oldDt;
}

TEST_F(LineBox, PermanentFocusHoldsTheFocusOfItsBranch) {
  QC_GUI_OBJECT panel(1);
  auto* other = new QC_GUI_OBJECT(2);
  auto* b = new QC_GUI_LINEBOX(3, background, font.get());
  panel.fAddControl(other);
  panel.fAddControl(b);
  other->fSetFocus(true);
  EXPECT_EQ(panel.fMouseMove(), nullptr);

  b->fSetPermanentFocus(true);
  for (int i = 0; i < 2; ++i) {
    GUI_MESSAGE* m = panel.fMouseMove();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->first, 3u);
    EXPECT_EQ(m->second, static_cast<uint32_t>(GUI_EVENT_HOLD_FOCUS));
    EXPECT_TRUE(b->fGetFocus());
    EXPECT_TRUE(panel.fGetFocus());
    EXPECT_FALSE(other->fGetFocus());
  }
  panel.fRemoveControls();
}

TEST_F(LineBox, TextIsDrawnInsideTheBoxWithTheCaret) {
  auto b = focusedBox();
  typeText(*b, "ab");
  b->fSetCarryPosition(1);
  b->fRender();
  // The text transform sits at (512 - 136, 364); the pens count from there once.
  EXPECT_THAT(letters(), ElementsAre(Letter{L'a', 376, 364}, Letter{L'|', 384, 364}, Letter{L'b', 386, 364}));

  b->fSetCarryPosition(2);
  b->fSetAlignment(QETEC::CENTER);
  b->fRender();
  // Centred: the line of 22 starts 11 to the left.
  EXPECT_THAT(letters(), ElementsAre(Letter{L'a', 501, 364}, Letter{L'b', 511, 364}, Letter{L'|', 521, 364}));

  b->fSetAlignment(QETEC::MIDDLE_RIGHT);
  b->fSetCarryVisible(false);
  b->fRender();
  EXPECT_THAT(letters(), ElementsAre(Letter{L'a', 626, 364}, Letter{L'b', 636, 364}));
  // The font's own alignment is put back.
  EXPECT_EQ(font->fGetHotSpot(), QETEC::TOP_LEFT);
}

TEST_F(LineBox, BackgroundIsDrawnCentredOnTheBox) {
  auto b = box(font.get());
  b->fSetCarryVisible(false);
  b->fRender();
  const auto v = drawnVertices();
  ASSERT_EQ(v.size(), 4u);
  expectQuad(v, 0, 362, 344, 662, 384);
}

TEST_F(LineBox, WithoutAFontItTakesTextAndDrawsOnlyItsBackground) {
  auto b = box(nullptr);
  EXPECT_EQ(b->fGetFont(), nullptr);
  // Nothing keeps the text off the area's side.
  EXPECT_EQ(b->fGetTextTransform()->position, QS_VECTOR3(-146, 0, 0));
  EXPECT_TRUE(b->fIsAcceptableSymbol(L'z'));
  b->fSetForbiddenSymbols(L"q");
  EXPECT_FALSE(b->fIsAcceptableSymbol(L'q'));

  click(*b, 512, 364);
  typeText(*b, "zzab");
  EXPECT_EQ(b->fGetText(), L"zzab");
  b->fSetText(L"xyz");
  EXPECT_EQ(b->fGetText(), L"xyz");
  b->fRender();
  EXPECT_EQ(drawnVertices().size(), 4u);

  // A font given later is used.
  b->fSetFont(font.get());
  EXPECT_EQ(b->fGetFont(), font.get());
  EXPECT_FALSE(b->fIsAcceptableSymbol(L'z'));
}

TEST_F(LineBox, OwnFontFromADescriptionIsReleasedWithTheBox) {
  SlotRecorder events{&_eResourceRelease};
  {
    QC_GUI_LINEBOX b(1, background, description(), page);
    ASSERT_NE(b.fGetFont(), nullptr);
    EXPECT_NE(b.fGetFont(), font.get());
    EXPECT_EQ(b.fGetFont()->fGetLetterWidth('x'), 50);
    EXPECT_EQ(b.fGetTextTransform()->position, QS_VECTOR3(-136, 0, 0));
    // Replacing the own font releases it; the borrowed one is left alone.
    b.fSetFont(font.get());
    EXPECT_EQ(b.fGetFont(), font.get());
  }
  EXPECT_THAT(events.fired(), ElementsAre(FiredEvent{&_eResourceRelease, reinterpret_cast<EVENT_VALUE>(background)}));
  EXPECT_EQ(font->fGetLetterWidth('x'), 50);
}

TEST_F(LineBox, CaretPositionIsClampedToTheText) {
  auto b = box(font.get());
  b->fSetText(L"abc");
  const struct {
    int asked, got;
  } cases[] = {{-5, 0}, {0, 0}, {2, 2}, {3, 3}, {9, 3}};
  for (const auto& c : cases) {
    b->fSetCarryPosition(c.asked);
    EXPECT_EQ(b->fGetCarryPosition(), c.got) << c.asked;
  }
  b->fClear();
  EXPECT_TRUE(b->fIsEmpty());
  EXPECT_EQ(b->fGetCarryPosition(), 0);

  b->fSetCarryVisible(false);
  b->fSetCarryBlinkTime(0.25f);
  EXPECT_TRUE(b->fGetCarryVisible());
}

}  // namespace
