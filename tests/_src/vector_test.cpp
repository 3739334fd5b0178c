/*
 * Pins down the QEL constants, the text forms of QS_POINT, QS_VECTOR2 and QS_VECTOR3, their
 * comparison operators, element-wise arithmetic, normalisation and angle measures. Each test
 * builds its values directly and checks them with gtest expectations. The only state shared
 * between calls is the one text buffer that c_str returns, which the next call overwrites.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "_src/QCONSTS.h"
#include "_src/QVECTOR.h"

namespace {
using namespace QEL;

// Copies the float's bytes with memcpy so a constant can be checked bit for bit; reading it
// through a cast pointer would break strict aliasing.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// Every constant is compared exactly, not within a tolerance, so even a last-digit change in one
// of the literals fails here.
TEST(Constants, ExactValues) {
  EXPECT_EQ(Bits(sfMAX), 0x7F7FC99Eu);
  EXPECT_EQ(Bits(sfMIN), 0x0082AB1Eu);
  EXPECT_EQ(sfFAULT_FAIR, 1.0f / 8388608.0f);
  EXPECT_EQ(sfFAULT_LARGE, 0.001f);
  EXPECT_EQ(sfPI, 3.14159265f);
  EXPECT_EQ(sfPI2, 1.57079633f);
  EXPECT_EQ(sfPI4, 0.785398163f);
  EXPECT_EQ(sfPI8, 0.392699082f);
  EXPECT_EQ(sf2PI, 6.28318531f);
  EXPECT_EQ(sf4PI, 12.5663706f);
  EXPECT_EQ(siMAX, 2147483647);
  EXPECT_EQ(uiMAX, 4294967295u);
  EXPECT_EQ(sf3th, 0.33333334f);
  EXPECT_EQ(sfHalf + sf2th + sf4th + sf5th, 1.45f);
}

// Two whitespace-separated fields are needed: with one field or none the point keeps its (-1, -1).
// An empty field, as after a doubled or leading space, or one that starts with a letter reads as
// 0. Letters after the digits are dropped and a third field is ignored, so " 10 20" gives (0, 10)
// and "x5 6y" gives (0, 6).
TEST(Point, ReadsTextForm) {
  struct Case {
    const char* text;
    QS_POINT expected;
  };
  const Case cases[] = {
      {"10 20", {10, 20}}, {"10  20", {10, 0}}, {" 10 20", {0, 10}},
      {"10", {-1, -1}},    {"7 8 9", {7, 8}},   {"", {-1, -1}},
      {"x5 6y", {0, 6}},   {"-3 +4", {-3, 4}},
  };
  for (const Case& c : cases) {
    QS_POINT p(-1, -1);
    p.by_str(c.text);
    EXPECT_EQ(p, c.expected) << '"' << c.text << '"';
  }
}

TEST(Point, WritesTextForm) {
  // Each coordinate is padded to three digits after its sign, so -12 becomes -012, and a wider
  // value such as 1234 is kept whole.
  EXPECT_STREQ(QS_POINT(5, -12).c_str(), "005 -012");
  EXPECT_STREQ(QS_POINT(1234, 0).c_str(), "1234 000");
  // c_str hands back one shared buffer, so a caller must copy the text before the next call, even
  // on another point.
  const char* first = QS_POINT(1, 2).c_str();
  QS_POINT(3, 4).c_str();
  EXPECT_STREQ(first, "003 004");  // one buffer, overwritten by the next call
  QS_POINT back;
  back.by_str(QS_POINT(-7, 250).c_str());
  EXPECT_EQ(back, QS_POINT(-7, 250));
}

TEST(Vector, ReadsAndWritesTextForms) {
  QS_VECTOR2 v(9, 9);
  // A field that is not a number reads as 0, while an empty string leaves the vector as it was.
  v.by_str("1.5 abc");
  EXPECT_EQ(v, QS_VECTOR2(1.5f, 0));
  v.by_str("");
  EXPECT_EQ(v, QS_VECTOR2(1.5f, 0));
  EXPECT_STREQ(QS_VECTOR2(0.1f, 2).c_str(), "0.100 2.000");
  EXPECT_STREQ(QS_VECTOR2(1.5f, -2).c_str(), "1.500 -2.000");

  QS_VECTOR3 w(1, 1, 1);
  // QS_VECTOR3 needs all three fields: two leave it unchanged and a fourth is ignored. Output
  // keeps three decimals.
  w.by_str("1 2");
  EXPECT_EQ(w, QS_VECTOR3(1, 1, 1));
  w.by_str("1 2 -3.25 4");
  EXPECT_EQ(w, QS_VECTOR3(1, 2, -3.25f));
  EXPECT_STREQ(w.c_str(), "1.000 2.000 -3.250");
  // Too large for the buffer: cut, never overrun.
  EXPECT_EQ(std::strlen(QS_VECTOR3(3e38f, -3e38f, 3e38f).c_str()), 127u);
}

// == and != tell (3, 4) from (4, 3), but <, >, <= and >= compare lengths, and both have length 5,
// so <= and >= hold while > fails. Against a number the length is compared too.
TEST(Vector, ComparisonsByLength) {
  QS_VECTOR2 a(3, 4), b(4, 3);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(a >= b);
  EXPECT_TRUE(a <= b);
  EXPECT_FALSE(a > b);
  EXPECT_TRUE(a == 5);
  EXPECT_TRUE(a < 6);
  EXPECT_TRUE(a > 4);
  EXPECT_TRUE(!QS_VECTOR2());
  EXPECT_FALSE(!QS_VECTOR2(0, 1));
  EXPECT_TRUE(!QS_VECTOR3(0, 0, 5));
  EXPECT_TRUE(QS_VECTOR3(0, 0, 5) == 5);
  EXPECT_TRUE(QS_VECTOR3(1, 0, 0) < QS_VECTOR3(0, 0, -2));
}

// Points order by x + y: (5, 0) sums to 5 and beats (1, 3) at 4. (2, 2) and (4, 0) both sum to 4,
// so <= and >= hold, yet == is false.
TEST(Point, ComparisonsBySum) {
  EXPECT_TRUE(QS_POINT(5, 0) > QS_POINT(1, 3));
  EXPECT_TRUE(QS_POINT(2, 2) >= QS_POINT(4, 0));
  EXPECT_TRUE(QS_POINT(2, 2) <= QS_POINT(4, 0));
  EXPECT_FALSE(QS_POINT(2, 2) == QS_POINT(4, 0));
  EXPECT_TRUE(!QS_POINT());
  EXPECT_FALSE(!QS_POINT(0, -1));
}

TEST(Vector, ArithmeticAndIndexing) {
  QS_VECTOR2 v(1, 2);
  EXPECT_EQ(v + QS_VECTOR2(3, 5), QS_VECTOR2(4, 7));
  EXPECT_EQ(v * 3, QS_VECTOR2(3, 6));
  EXPECT_EQ(v / QS_VECTOR2(2, 4), QS_VECTOR2(0.5f, 0.5f));
  EXPECT_EQ(-v, QS_VECTOR2(-1, -2));
  // A scalar applies to each component: (1, 2) - 1 gives (0, 1), and assigning 4 sets both
  // components to 4.
  v -= 1;
  EXPECT_EQ(v, QS_VECTOR2(0, 1));
  v = 4.f;
  EXPECT_EQ(v, QS_VECTOR2(4, 4));
  v.fMove(1, -1);
  v.fMove(QS_VECTOR2(1, 1));
  EXPECT_EQ(v, QS_VECTOR2(6, 4));
  EXPECT_EQ(v.fMin(), 4);
  EXPECT_EQ(v.fMax(), 6);
  // An index outside the components, like 5 or -1, reads as 0 instead of failing.
  EXPECT_EQ(v[0], 6);
  EXPECT_EQ(v[1], 4);
  EXPECT_EQ(v[5], 0);
  EXPECT_EQ(v[-1], 0);
  // fSkew of (6, 4) gives (-4, 6); the 3D form below turns only x and y and keeps z.
  EXPECT_EQ(v.fSkew(), QS_VECTOR2(-4, 6));

  QS_VECTOR3 w(1, 2, 3);
  EXPECT_EQ(w[2], 3);
  EXPECT_EQ(w[3], 0);
  EXPECT_EQ(w * QS_VECTOR3(2, 2, 2) - 1, QS_VECTOR3(1, 3, 5));
  EXPECT_EQ(w.fSkew(), QS_VECTOR3(-2, 1, 3));
  EXPECT_EQ(w.fMin(), 1);
  EXPECT_EQ(w.fMax(), 3);
  EXPECT_EQ(QS_VECTOR3::qDotProduct(w, QS_VECTOR3(4, 5, 6)), 32);
  EXPECT_EQ(QS_VECTOR3::qCrossProduct(QS_VECTOR3(1, 0, 0), QS_VECTOR3(0, 1, 0)), QS_VECTOR3(0, 0, 1));
  EXPECT_EQ(QS_VECTOR3::qCrossProduct(w, QS_VECTOR3(4, 5, 6)), QS_VECTOR3(-3, 6, -3));
  EXPECT_EQ(QS_VECTOR3::fDistance(QS_VECTOR3(3, 4, 0), QS_VECTOR3(0, 0, -2)), 3);

  QS_POINT p(7, -7);
  // Point division truncates toward zero: 7 / 2 is 3, -7 / 2 is -3 and -7 / 3 is -2.
  EXPECT_EQ(p / 2, QS_POINT(3, -3));
  EXPECT_EQ(p / QS_POINT(2, 3), QS_POINT(3, -2));
  EXPECT_EQ(p * QS_POINT(2, 3) + 1, QS_POINT(15, -20));
  p += QS_POINT(1, 1);
  EXPECT_EQ(p, QS_POINT(8, -6));
  EXPECT_EQ(p[1], -6);
  EXPECT_EQ(p[2], 0);
  EXPECT_EQ(QS_POINT(0, 0).fDistance(3, 4), 5.0f);
  EXPECT_EQ(QS_POINT::fDistance(QS_POINT(0, 0), QS_POINT(2, 2)), 2);
  EXPECT_EQ(QS_VECTOR2::fDistance(QS_VECTOR2(1, 1), QS_VECTOR2(4, 5)), 5);
  EXPECT_EQ(QS_VECTOR2::qDotProduct(QS_VECTOR2(1, 2), QS_VECTOR2(3, 4)), 11);
}

// fNormalize returns the length the vector had before scaling. A zero vector returns 0 and is left
// as zero.
TEST(Vector, Normalize) {
  QS_VECTOR2 zero;
  EXPECT_EQ(zero.fNormalize(), 0);
  EXPECT_EQ(zero, QS_VECTOR2());
  QS_VECTOR2 v(3, 4);
  EXPECT_EQ(v.fNormalize(), 5);
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.y, 0.8f);
  EXPECT_EQ(v.fUnsquaredLenght(), v.x * v.x + v.y * v.y);
  QS_VECTOR3 w(0, 0, -2);
  EXPECT_EQ(w.fNormalize(), 2);
  EXPECT_EQ(w, QS_VECTOR3(0, 0, -1));
  EXPECT_EQ(QS_VECTOR3(1, 2, 2).fUnsquaredLenght(), 9);
}

// fAngleX measures counter-clockwise from +x into [0, 2 pi). So (0, -1) gives 3 pi / 2, (1, -1)
// gives 2 pi - pi / 4, and the zero vector gives 0.
TEST(Vector, Angles) {
  EXPECT_FLOAT_EQ(QS_VECTOR2(0, -1).fAngleX(), 3 * sfPI / 2);
  EXPECT_FLOAT_EQ(QS_VECTOR2(-1, 0).fAngleX(), sfPI);
  EXPECT_EQ(QS_VECTOR2(0, 0).fAngleX(), 0);
  EXPECT_EQ(QS_VECTOR2(1, 0).fAngleX(), 0);  // the +x axis itself: 0, not 2 pi
  EXPECT_EQ(QS_VECTOR2(5, 0).fAngleX(), 0);
  EXPECT_FLOAT_EQ(QS_VECTOR2(0, 1).fAngleX(), sfPI2);
  EXPECT_FLOAT_EQ(QS_VECTOR2(1, 1).fAngleX(), sfPI4);
  EXPECT_FLOAT_EQ(QS_VECTOR2(1, -1).fAngleX(), sf2PI - sfPI4);
  EXPECT_FLOAT_EQ(QS_VECTOR2(-1, -1).fAngleX(), sfPI + sfPI4);

  // fAngleBetween turns counter-clockwise from the first vector to the second, so swapping them
  // turns pi / 2 into 3 pi / 2. Vectors of one direction, or a zero first vector, give 2 pi, not
  // 0.
  EXPECT_FLOAT_EQ(QS_VECTOR2::fAngleBetween({1, 0}, {0, 1}), sfPI2);
  EXPECT_FLOAT_EQ(QS_VECTOR2::fAngleBetween({0, 1}, {1, 0}), 3 * sfPI / 2);
  EXPECT_EQ(QS_VECTOR2::fAngleBetween({1, 0}, {2, 0}), sf2PI);
  EXPECT_EQ(QS_VECTOR2::fAngleBetween({0, 0}, {2, 0}), sf2PI);
  EXPECT_FLOAT_EQ(QS_VECTOR2::fAngleBetween({1, 0}, {-3, 0}), sfPI);
  // A cosine that rounds just above 1 still gives equal directions, not NaN.
  EXPECT_FLOAT_EQ(QS_VECTOR2::fAngleBetween({0.1f, 0.3f}, {0.3f, 0.9f}), sf2PI);

  EXPECT_FLOAT_EQ(QS_VECTOR3::fAngleBetween({1, 0, 1}, {0, 1, 1}), sfPI / 3);
  EXPECT_FLOAT_EQ(QS_VECTOR3::fAngleBetween({1, 0, 0}, {0, 1, 0}), sf2PI - sfPI2);
}

}  // namespace
