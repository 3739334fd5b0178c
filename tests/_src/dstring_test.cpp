/*
 * Checks QS_STRING_DYNAMIC, a wide string whose capacity follows fCalculateSize, then QS_AREA, a
 * polygon of 2D vertices used for hit tests, moves, rotations and transforms.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "_src/QCONSTS.h"
#include "_src/QDSTRING.h"
#include "_src/QTIMER.h"

namespace {
using namespace QEL;

TEST(DynamicString, CapacityRule) {
  EXPECT_EQ(QS_STRING_DYNAMIC::fCalculateSize(10), 42u);
  EXPECT_EQ(QS_STRING_DYNAMIC::fCalculateSize(60), 105u);
  EXPECT_EQ(QS_STRING_DYNAMIC::fCalculateSize(7), 38u);

  // A numeric argument is not taken as the capacity as it stands. 3 and the default both give 43,
  // one more than fCalculateSize(10), and 100 gives 156.
  QS_STRING_DYNAMIC small(3u);
  EXPECT_EQ(small.fCapacity(), 43u);
  EXPECT_EQ(small.fLength(), 0u);
  EXPECT_STREQ(small.w_str(), L"");
  EXPECT_EQ(QS_STRING_DYNAMIC().fCapacity(), 43u);
  EXPECT_EQ(QS_STRING_DYNAMIC(100u).fCapacity(), 156u);

  QS_STRING_DYNAMIC text(L"abcde");
  EXPECT_EQ(text.fLength(), 5u);
  // Built from text, the string reserves its length plus 10, here fCalculateSize(15), plus one.
  EXPECT_EQ(text.fCapacity(), QS_STRING_DYNAMIC::fCalculateSize(15) + 1);
  text.fCreate(1);
  EXPECT_EQ(text.fLength(), 0u);
  EXPECT_EQ(text.fCapacity(), 32u);
}

TEST(DynamicString, JoinGrowsAndKeepsText) {
  QS_STRING_DYNAMIC s(10u);
  s = L"0123456789";
  EXPECT_EQ(s.fCapacity(), 43u);
  std::wstring forty(40, L'x');
  s += forty.c_str();
  // Appending 40 characters to 10 overflows 43, so the string grows to room for 50 + 10 and keeps
  // the old text in front.
  EXPECT_EQ(s.fCapacity(), 106u);  // fCreate(60)
  EXPECT_EQ(s.fLength(), 50u);
  EXPECT_EQ(std::wstring(s.w_str()), L"0123456789" + forty);

  QS_STRING_DYNAMIC fits(L"ab");
  fits.fJoinTo(QS_STRING_DYNAMIC(L"cd"));
  // "cd" fits the room "ab" already had, so joining does not grow the string.
  EXPECT_EQ(fits.fCapacity(), 46u);  // room made for 2 + 10
  EXPECT_STREQ(fits.w_str(), L"abcd");
  fits += fits;  // joining itself
  EXPECT_STREQ(fits.w_str(), L"abcdabcd");

  QS_STRING_DYNAMIC sum = QS_STRING_DYNAMIC(L"left ") + L"right";
  EXPECT_STREQ(sum.w_str(), L"left right");
  // A sum gets capacity for its exact length of 10, not the length plus 10.
  EXPECT_EQ(sum.fCapacity(), QS_STRING_DYNAMIC::fCalculateSize(10) + 1);
  EXPECT_STREQ((sum + QS_STRING_DYNAMIC(L"!")).w_str(), L"left right!");
}

TEST(DynamicString, CopyAssignsAndGrows) {
  QS_STRING_DYNAMIC s(L"abc");
  std::wstring long_text(50, L'q');
  s.fCopyTo(long_text.c_str());
  EXPECT_EQ(s.fLength(), 50u);
  EXPECT_EQ(s.fCapacity(), QS_STRING_DYNAMIC::fCalculateSize(60) + 1);
  QS_STRING_DYNAMIC t;
  t = s;
  EXPECT_EQ(std::wstring(t.w_str()), long_text);
  t = L"short";
  EXPECT_EQ(t.fLength(), 5u);
  // Assigning shorter text keeps the larger capacity.
  EXPECT_EQ(t.fCapacity(), QS_STRING_DYNAMIC::fCalculateSize(60) + 1);
  t = t;
  EXPECT_STREQ(t, L"short");
  QS_STRING_DYNAMIC copy(t);
  t.fClear();
  EXPECT_EQ(t.fLength(), 0u);
  EXPECT_STREQ(t.w_str(), L"");
  EXPECT_STREQ(copy.w_str(), L"short");
}

TEST(DynamicString, CutFindCompareIndex) {
  QS_STRING_DYNAMIC s(L"abcdefg");
  // fCut takes a start and a count. A count past the end stops at the end, and a start equal to
  // the length gives an empty string.
  EXPECT_STREQ(s.fCut(5, 10).w_str(), L"fg");
  EXPECT_STREQ(s.fCut(7, 1).w_str(), L"");
  EXPECT_STREQ(s.fCut(1, 3).w_str(), L"bcd");

  QS_STRING_DYNAMIC hay(L"one two one");
  // fFind returns the first index at or after the start, or -1 when there is none or the start is
  // past the end.
  EXPECT_EQ(hay.fFind(L"one", 0), 0);
  EXPECT_EQ(hay.fFind(QS_STRING_DYNAMIC(L"one"), 1), 8);
  EXPECT_EQ(hay.fFind(L"three", 0), -1);
  EXPECT_EQ(hay.fFind(L'o', 1), 6);
  EXPECT_EQ(hay.fFind(L'z', 0), -1);
  EXPECT_EQ(hay.fFind(L'o', 100), -1);
  EXPECT_EQ(hay.fFind(L"e", 100), -1);

  EXPECT_TRUE(QS_STRING_DYNAMIC(L"ABC") == L"abc");
  EXPECT_TRUE(QS_STRING_DYNAMIC(L"ABC") == QS_STRING_DYNAMIC(L"aBc"));
  EXPECT_TRUE(QS_STRING_DYNAMIC(L"ABC") != L"abd");

  QS_STRING_DYNAMIC empty;
  // Indexing returns a pointer, which is null at or past the length and on an empty string.
  EXPECT_EQ(empty[0], nullptr);
  EXPECT_EQ(*s[6], L'g');
  EXPECT_EQ(s[7], nullptr);
}

TEST(DynamicString, NarrowCopyIsUtf8) {
  QS_STRING_DYNAMIC s(L"K\u00e4se \u20ac \U0001F600");
  // c_str returns a new UTF-8 copy that the caller frees; the character outside the 16-bit range
  // comes out as four bytes.
  std::unique_ptr<char[]> narrow(s.c_str());
  EXPECT_STREQ(narrow.get(), "K\xC3\xA4se \xE2\x82\xAC \xF0\x9F\x98\x80");

  std::ostringstream out;
  out << s;
  EXPECT_EQ(out.str(), narrow.get());
  std::wostringstream wout;
  wout << QS_STRING_DYNAMIC(L"wide");
  EXPECT_EQ(wout.str(), L"wide");
}

TEST(Area, HitMoveRotateTransform) {
  QS_AREA area;
  EXPECT_EQ(area.push_back({0, 0}), 1u);
  area.push_back({10, 0});
  area.push_back({10, 10});
  EXPECT_EQ(area.push_back({0, 10}), 4u);
  EXPECT_EQ(area.size(), 4u);
  EXPECT_TRUE(area.fCheckPoint({5, 5}));
  area.fMove(20, 0);
  EXPECT_TRUE(area.fCheckPoint({25, 5}));
  EXPECT_FALSE(area.fCheckPoint({5, 5}));

  // A half turn about (20,0) sends the square's centre (25,5) to (15,-5).
  area.fRotate(20, 0, sfPI);  // half a turn about a corner
  EXPECT_TRUE(area.fCheckPoint({15, -5}));
  EXPECT_FALSE(area.fCheckPoint({25, 5}));

  QS_AREA local;
  local.push_back({90, 90});
  QS_TRANSFORM3 t;
  t.fSetPos(100, 100, 0);
  t.fSetHot(16, 16, 0);
  local.fTransform(&t);
  EXPECT_EQ(local.vertices[0], QS_VECTOR2(26, 26));
}

TEST(Area, RandomPointFromTheEngineGenerator) {
  QC_RANDOM random(0);
  QS_AREA area;
  area.push_back({2, 3});
  EXPECT_EQ(area.fGetRandomPointIn(), QS_VECTOR2(2, 3));
  // From state 0, one multiply-and-add step leaves only the added constant, so the area's pick
  // drew once from this generator.
  EXPECT_EQ(random.fGetState(), 1013904223u);
}

}  // namespace
