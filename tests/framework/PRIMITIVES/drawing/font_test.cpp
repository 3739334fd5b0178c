#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/PRIMITIVES/QFONT.h"
#include "recorded_frame.h"
#include "support/test_support.h"

using namespace QEL;
using qel_test::RecordedFrame;

namespace {

// A 128 x 64 page. The space is the lowest code, so every letter is placed by the centre of its
// 7 x 11 box cut to whole pixels: (3, 5). The first 'C' is replaced by the second.
constexpr const char* kDescription = R"(<font>
  <common lineHeight="30" base="24"/>
  <pages><page id="0" file="ignored.png"/></pages>
  <chars count="3">
    <char id="32" x="0" y="0" width="7" height="11" xoffset="0" yoffset="0"/>
    <char id="37" x="6" y="0" width="11" height="20" xoffset="1" yoffset="2"/>
    <char id="65" x="20" y="0" width="10" height="20" xoffset="0" yoffset="4"/>
    <char id="66" x="30" y="0" width="12" height="20" xoffset="0" yoffset="4"/>
    <char id="67" x="99" y="9" width="99" height="9" xoffset="0" yoffset="9"/>
    <char id="67" x="42" y="0" width="9" height="20" xoffset="0" yoffset="4"/>
    <char id="87" x="0" y="20" width="101" height="20" xoffset="0" yoffset="0"/>
    <char id="97" x="51" y="0" width="5" height="16" xoffset="0" yoffset="8"/>
    <char id="98" x="56" y="0" width="6" height="16" xoffset="0" yoffset="8"/>
    <char id="99" x="62" y="0" width="7" height="16" xoffset="0" yoffset="8"/>
    <char id="201" x="70" y="0" width="13" height="24" xoffset="0" yoffset="0"/>
  </chars>
</font>)";

constexpr float kHotX = 3, kHotY = 5;

using Pen = std::pair<float, float>;

class Font : public RecordedFrame {
 protected:
  void SetUp() override {
    RecordedFrame::SetUp();
    ASSERT_TRUE(m_document.load_string(kDescription));
    page = texture(128, 64);
    font = std::make_unique<QC_FONT>(m_document.child("font"), page, 600);
  }

  // Pens of the letters drawn so far, given the letters expected: each quad's top left corner moved
  // back by the hot point and the letter's y offset, at the font's scale. Checks that each quad
  // shows that letter at that size.
  std::vector<Pen> pens(const std::wstring& expected, float scale = 1) {
    const auto v = drawnVertices();
    EXPECT_EQ(v.size(), expected.size() * 4) << "letters drawn";
    std::vector<Pen> found;
    for (size_t i = 0; i < expected.size() && i * 4 + 3 < v.size(); ++i) {
      const QS_LETTER* letter = font->fGetLetter(static_cast<int>(expected[i]));
      if (!letter) {
        ADD_FAILURE() << "no letter " << static_cast<int>(expected[i]);
        continue;
      }
      const QS_VERTEX3& corner = v[i * 4];
      EXPECT_FLOAT_EQ(corner.u, letter->left) << "letter " << i;
      EXPECT_FLOAT_EQ(corner.v, letter->top) << "letter " << i;
      EXPECT_FLOAT_EQ(v[i * 4 + 1].x - corner.x, scale * static_cast<float>(letter->width)) << "letter " << i;
      EXPECT_FLOAT_EQ(v[i * 4 + 3].y - corner.y, scale * static_cast<float>(letter->height)) << "letter " << i;
      found.emplace_back(corner.x + scale * kHotX, corner.y + scale * (kHotY - static_cast<float>(letter->yOffset)));
    }
    rec->calls.clear();
    return found;
  }

  QS_TEXTURE* page = nullptr;
  std::unique_ptr<QC_FONT> font;

 private:
  pugi::xml_document m_document;
};

TEST_F(Font, ReadsLettersAndLineHeight) {
  EXPECT_EQ(font->fGetLineHeight(), 30);
  EXPECT_EQ(font->fGetHotSpot(), QETEC::TOP_LEFT);
  const QS_LETTER* b = font->fGetLetter('B');
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->code, 'B');
  EXPECT_FLOAT_EQ(b->left, 30.0f / 128);
  EXPECT_FLOAT_EQ(b->top, 0);
  EXPECT_FLOAT_EQ(b->right, 42.0f / 128);
  EXPECT_FLOAT_EQ(b->bottom, 20.0f / 64);
  EXPECT_EQ(b->width, 12);
  EXPECT_EQ(b->height, 20);
  EXPECT_EQ(b->yOffset, 4);
  EXPECT_EQ(font->fGetLetter('%')->xOffset, 1);
  const QS_LETTER* w = font->fGetLetter('W');
  EXPECT_FLOAT_EQ(w->top, 20.0f / 64);
  EXPECT_FLOAT_EQ(w->bottom, 40.0f / 64);

  EXPECT_EQ(font->fGetLetterWidth('C'), 9);  // the later 'C' replaced the earlier one
  EXPECT_EQ(font->fGetLetter('Z'), nullptr);
  EXPECT_EQ(font->fGetLetterWidth('Z'), 0);
  ASSERT_NE(font->fGetFirstLetter(), nullptr);
  EXPECT_EQ(font->fGetFirstLetter()->code, ' ');
}

TEST_F(Font, LinesStartUnderEachOther) {
  font->Render(100, 50, "AB\nC");
  // All letters share the page texture: one draw.
  EXPECT_EQ(draws().size(), 1u);
  ASSERT_NE(rec->fLast(QE_CALL::SET_TEXTURE), nullptr);
  EXPECT_EQ(rec->fLast(QE_CALL::SET_TEXTURE)->handle, page->texture);
  EXPECT_THAT(pens(L"ABC"), ::testing::ElementsAre(Pen(100, 50), Pen(110, 50), Pen(100, 80)));
}

TEST_F(Font, HotSpotsAlignNarrowAndWideText) {
  struct Case {
    QETEC::HOT_SPOT spot;
    float dx;            // of the line "AB", 22 wide
    float narrowDy, wideDy;  // one line of 30
    float narrowDy2, wideDy2;  // two lines
  };
  const Case cases[] = {
      {QETEC::TOP_LEFT, 0, 0, 0, 0, 0},
      {QETEC::TOP_CENTER, -11, 15, 15, 30, 30},
      {QETEC::TOP_RIGHT, -22, 0, 0, 0, 0},
      {QETEC::MIDDLE_LEFT, 0, -7, -7, -15, -30},
      {QETEC::CENTER, -11, -7, -7, -15, -30},
      {QETEC::MIDDLE_RIGHT, -22, -7, -7, -15, -30},
      {QETEC::BOTTOM_LEFT, 0, 0, 0, 0, 0},
      {QETEC::BOTTOM_CENTER, -11, 0, 0, 0, 0},
      {QETEC::BOTTOM_RIGHT, -22, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hot spot " << c.spot);
    font->fSetHotSpot(c.spot);
    EXPECT_EQ(font->GetSpeshalOffsetX("AB"), c.dx);
    EXPECT_EQ(font->GetSpeshalOffsetX(L"AB"), c.dx);
    EXPECT_EQ(font->GetSpeshalOffsetY("AB"), c.narrowDy);
    EXPECT_EQ(font->GetSpeshalOffsetY(L"AB"), c.wideDy);
    EXPECT_EQ(font->GetSpeshalOffsetY("AB\nC"), c.narrowDy2);
    EXPECT_EQ(font->GetSpeshalOffsetY(L"AB\nC"), c.wideDy2);

    font->Render(200, 100, "AB");
    EXPECT_THAT(pens(L"AB"), ::testing::ElementsAre(Pen(200 + c.dx, 100 + c.narrowDy),
                                                    Pen(210 + c.dx, 100 + c.narrowDy)));
    font->Render(200, 100, L"AB");
    EXPECT_THAT(pens(L"AB"),
                ::testing::ElementsAre(Pen(200 + c.dx, 100 + c.wideDy), Pen(210 + c.dx, 100 + c.wideDy)));
  }
}

TEST_F(Font, EachLineIsAlignedByItsOwnWidth) {
  font->fSetHotSpot(QETEC::CENTER);
  font->Render(200, 100, "AB\nC");
  // "AB" is 22 wide, "C" 9: half of it cut to 4. Two lines of 30 lift narrow text by 15.
  EXPECT_THAT(pens(L"ABC"), ::testing::ElementsAre(Pen(189, 85), Pen(199, 85), Pen(196, 115)));
  font->Render(200, 100, L"AB\nC");
  EXPECT_THAT(pens(L"ABC"), ::testing::ElementsAre(Pen(189, 70), Pen(199, 70), Pen(196, 100)));

  font->Render(200, 100, "W");  // 101 wide: starts at x - 50
  EXPECT_THAT(pens(L"W"), ::testing::ElementsAre(Pen(150, 93)));
}

TEST_F(Font, Measures) {
  EXPECT_EQ(font->GetLineLen("AB\nC"), 22);
  EXPECT_EQ(font->GetLineLen("AZB"), 22);  // a missing letter adds only the spacing, 0
  EXPECT_EQ(font->GetLineLen(""), 0);
  EXPECT_EQ(font->GetLinesCount("AB\nC\n"), 3);
  EXPECT_EQ(font->GetLinesCount(L"AB"), 1);
  EXPECT_EQ(font->GetLinesCount(L"\n\n"), 3);
  EXPECT_EQ(font->GetStringLen("ABC\nAB"), 3);
  EXPECT_EQ(font->GetStringLen("\nAB"), 0);

  // Wide: an estimate of 20 a character over the whole text, or the real first-line width.
  EXPECT_EQ(font->GetLineLen(L"abc"), 60);
  EXPECT_EQ(font->GetLineLen(L"ab\nc"), 80);
  EXPECT_EQ(font->GetLineLen(L"WWW"), 60);
  EXPECT_EQ(font->fGetLineLenPix(L"abc"), 18);
  EXPECT_EQ(font->fGetLineLenPix(L"aZb\nc"), 11);
}

TEST_F(Font, ScaleEnlargesLettersAndOnlyWideTextAdvancesByIt) {
  font->fSetSize(2);
  font->Render(0, 0, L"ab");
  EXPECT_THAT(pens(L"ab", 2), ::testing::ElementsAre(Pen(0, 0), Pen(10, 0)));
  font->Render(0, 0, "ab");
  EXPECT_THAT(pens(L"ab", 2), ::testing::ElementsAre(Pen(0, 0), Pen(5, 0)));

  EXPECT_EQ(font->GetLineLen("abc"), 18);
  EXPECT_EQ(font->fGetLineLenPix(L"abc"), 36);
  // Each step of the scaled measure is cut to a whole pixel: 7.5 -> 7, 16, 26.5 -> 26.
  font->fSetSize(1.5f);
  EXPECT_EQ(font->fGetLineLenPix(L"abc"), 26);
}

TEST_F(Font, WideTextAtAFractionalPositionOrScaleLandsOnWholePixels) {
  // Each pen is cut to a whole pixel across: 100.6 -> 100, 100.6 + 7.5 -> 108, + 9 -> 117.
  font->fSetSize(1.5f);
  font->Render(100.6f, 50, L"abc");
  EXPECT_THAT(pens(L"abc", 1.5f), ::testing::ElementsAre(Pen(100, 50), Pen(108, 50), Pen(117, 50)));
  font->fSetSize(1);
  font->Render(20.9f, 0, L"ab");
  EXPECT_THAT(pens(L"ab"), ::testing::ElementsAre(Pen(20, 0), Pen(25, 0)));
}

TEST_F(Font, LettersTheFontLacks) {
  // Narrow bytes from 0x80 up are negative codes: no letter, even where the font has that code.
  font->Render(100, 0, "A\x80\xC9" "B");
  EXPECT_THAT(pens(L"AB"), ::testing::ElementsAre(Pen(100, 0), Pen(110, 0)));
  font->Render(100, 0, L"A\u00C9Z" L"B");
  EXPECT_THAT(pens(L"A\u00C9B"), ::testing::ElementsAre(Pen(100, 0), Pen(110, 0), Pen(123, 0)));
  EXPECT_EQ(font->fRenderLetter('Z', 0, 0), 0);
  EXPECT_TRUE(draws().empty());
  EXPECT_EQ(font->fRenderLetter('A', 7, 9), 10);
  EXPECT_THAT(pens(L"A"), ::testing::ElementsAre(Pen(7, 9)));
}

TEST_F(Font, FormattedTextIsCutAtTheBuffer) {
  font->fRender(0, 0, "%c%s%%", 'A', "B");
  EXPECT_THAT(pens(L"AB%"), ::testing::ElementsAre(Pen(0, 0), Pen(10, 0), Pen(22, 0)));
  font->fRender(0, 0, L"%s%i", L"ab", 7);
  EXPECT_EQ(pens(L"ab").size(), 2u);

  pugi::xml_document description;
  ASSERT_TRUE(description.load_string(kDescription));
  QC_FONT small(description.child("font"), page, 6);
  small.fRender(0, 0, "%s", "ABCABC");  // at most 6 - 4 characters
  EXPECT_EQ(pens(L"AB").size(), 2u);
  small.fRender(0, 0, L"%s", L"abcabc");  // at most 6 with the terminator
  EXPECT_EQ(pens(L"abcab").size(), 5u);
}

TEST_F(Font, TextInATransformFoldsTheChainOnce) {
  QS_TRANSFORM3 panel, box;
  panel.fSetPos(500, 300, 0);
  box.fSetParent(&panel);
  box.fSetPos(12, 64, 0);
  font->fSetHotSpot(QETEC::TOP_RIGHT);

  // Centred on (512, 364) and lifted by a quarter line; "A%B" is 33 wide, not read as a format.
  font->fRenderInTransform(&box, QETEC::CENTER, L"A%B");
  EXPECT_THAT(pens(L"A%B"), ::testing::ElementsAre(Pen(496, 357), Pen(506, 357), Pen(517, 357)));
  EXPECT_EQ(font->fGetHotSpot(), QETEC::TOP_RIGHT);

  // Afterwards the letters hang under nothing again.
  font->Render(100, 0, "A");
  EXPECT_THAT(pens(L"A"), ::testing::ElementsAre(Pen(90, 0)));

  // The transform's scale carries over too.
  panel.fSetScale(2, 2, 1);
  font->fRenderInTransform(&box, QETEC::TOP_LEFT, L"a");
  // The box at (500 + 2 x 12, 300 + 2 x 64); the letter and its y offset twice as large.
  const auto v = drawnVertices();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_FLOAT_EQ(v[0].x, 524 - 2 * kHotX);
  EXPECT_FLOAT_EQ(v[0].y, 428 + 2 * (8 - kHotY));
  EXPECT_FLOAT_EQ(v[1].x - v[0].x, 10);
}

TEST_F(Font, ColourOfAllLetters) {
  font->fSetColor(0x80FF2010);
  EXPECT_EQ(font->fGetColor(), 0x80FF2010u);
  font->Render(0, 0, "AB");
  const auto v = drawnVertices();
  ASSERT_EQ(v.size(), 8u);
  for (const QS_VERTEX3& corner : v) EXPECT_EQ(uint32_t{corner.color}, 0x80FF2010u);
}

TEST_F(Font, DescriptionWithoutLettersDrawsNothing) {
  pugi::xml_document description;
  ASSERT_TRUE(description.load_string(R"(<font><common lineHeight="12"/><chars count="4"/></font>)"));
  QC_FONT empty(description.child("font"), page, 600);
  EXPECT_EQ(empty.Load(description.child("font"), page), -1);
  EXPECT_EQ(empty.fGetFirstLetter(), nullptr);
  EXPECT_EQ(empty.fGetLineHeight(), 12);
  EXPECT_EQ(empty.GetLineLen(L"abc"), 0);
  EXPECT_EQ(empty.fGetLineLenPix(L"abc"), 0);
  empty.Render(0, 0, "AB");
  empty.fRender(0, 0, L"%s", L"ab");
  EXPECT_TRUE(draws().empty());

  // Loading a real description afterwards makes it usable.
  ASSERT_TRUE(description.load_string(kDescription));
  EXPECT_EQ(empty.Load(description.child("font"), page), 1);
  empty.Render(0, 0, "A");
  EXPECT_EQ(drawnVertices().size(), 4u);
}

TEST_F(Font, NumbersBeyondAnyPageAreClampedToItsLargestSide) {
  // "8888888888" reads as INT_MAX: summed and multiplied when placing letters and lines, it overflowed.
  pugi::xml_document description;
  ASSERT_TRUE(description.load_string(R"(<font><common lineHeight="8888888888"/><chars>
    <char id="65" x="8888888888" y="-8888888888" width="8888888888" height="2147483647"
          xoffset="-2147483648" yoffset="8888888888"/>
    <char id="66" x="1" y="2" width="-8888888888" height="8192" xoffset="0" yoffset="-8193"/>
  </chars></font>)"));
  QC_FONT huge(description.child("font"), page, 600);
  EXPECT_EQ(huge.fGetLineHeight(), 8192);
  const QS_LETTER* a = huge.fGetLetter('A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width, 8192);
  EXPECT_EQ(a->height, 8192);
  EXPECT_EQ(a->xOffset, -8192);
  EXPECT_EQ(a->yOffset, 8192);
  EXPECT_FLOAT_EQ(a->left, 8192.0f / 128);
  EXPECT_FLOAT_EQ(a->right, 16384.0f / 128);
  EXPECT_FLOAT_EQ(a->top, -8192.0f / 64);
  const QS_LETTER* b = huge.fGetLetter('B');
  EXPECT_EQ(b->width, -8192);
  EXPECT_EQ(b->yOffset, -8192);

  // Every measure and placement stays in range, over many lines and letters too.
  const std::string lines(5000, '\n');
  const std::string letters(300000, 'A');
  for (QETEC::HOT_SPOT spot : {QETEC::TOP_LEFT, QETEC::CENTER, QETEC::TOP_RIGHT, QETEC::TOP_CENTER}) {
    huge.fSetHotSpot(spot);
    huge.Render(0, 0, ("AB\nBA" + lines + "A").c_str());
    huge.Render(0, 0, L"AB\nBA\nA");
    EXPECT_EQ(huge.GetLineLen("AAB"), 8192);
    EXPECT_EQ(huge.GetLineLen(letters.c_str()), 2147483647);
    EXPECT_EQ(huge.fGetLineLenPix(L"AA"), 16384);
  }
  huge.fSetHotSpot(QETEC::TOP_CENTER);
  EXPECT_EQ(huge.GetSpeshalOffsetY(lines.c_str()), 5001 * 8192 / 2);
  EXPECT_FALSE(draws().empty());
}

TEST_F(Font, FontFilesAreNotSupported) {
  qel_test::ScopedEnv headless("QEL_HEADLESS", "1");  // the message box must not wait for anyone
  testing::internal::CaptureStderr();
  QC_FONT fromFile("fonts/any.fnt", 12);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), ::testing::HasSubstr("Bad way creation font"));
  EXPECT_EQ(fromFile.Load("fonts/any.fnt"), -1);
  EXPECT_EQ(fromFile.fGetFirstLetter(), nullptr);
  fromFile.fSetColor(0xFF000000);
  fromFile.fSetSize(2);
  EXPECT_EQ(fromFile.fGetColor(), 0u);
  fromFile.Render(0, 0, "AB");
  fromFile.fRender(0, 0, "%s", "AB");
  QS_TRANSFORM3 place;
  fromFile.fRenderInTransform(&place, QETEC::CENTER, L"AB");
  EXPECT_TRUE(draws().empty());
}

}  // namespace
