/*
 * Checks QS_COLOR, which packs alpha, red, green and blue into one 32-bit value 0xAARRGGBB, and
 * QS_COLORf, which holds float channels and packs in steps of 1/255, against fixed numbers. It
 * also checks TOOLS::COLORS::fFromChar as a hex parser.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "_src/QCOLOR.h"

namespace {
using namespace QEL;

TEST(Color, PackedLayout) {
  QS_COLOR c(0x80, 0x11, 0x22, 0x33);
  EXPECT_EQ(static_cast<uint32_t>(c), 0x80112233u);
  unsigned char bytes[4];
  // In memory the packed value lies blue first and alpha last, as the four expected bytes show.
  std::memcpy(bytes, &c, 4);
  EXPECT_EQ(bytes[0], 0x33);
  EXPECT_EQ(bytes[1], 0x22);
  EXPECT_EQ(bytes[2], 0x11);
  EXPECT_EQ(bytes[3], 0x80);

  QS_COLOR d = 0xFF804020u;
  EXPECT_EQ(d.a, 0xFF);
  EXPECT_EQ(d.r, 0x80);
  EXPECT_EQ(d.g, 0x40);
  EXPECT_EQ(d.b, 0x20);
  d = 0x01020304u;
  EXPECT_EQ(static_cast<uint32_t>(d), 0x01020304u);
}

TEST(Color, ChannelArithmeticWraps) {
  // Each channel wraps modulo 256 on its own with no carry: 1+255, 16+240 and 128+128 all give 0,
  // and 0+16 gives 0x10.
  QS_COLOR sum = QS_COLOR(1, 16, 128, 0) + QS_COLOR(255, 240, 128, 16);
  EXPECT_EQ(static_cast<uint32_t>(sum), 0x00000010u);
  QS_COLOR diff = QS_COLOR(0, 0, 5, 10) - QS_COLOR(1, 1, 1, 1);
  EXPECT_EQ(static_cast<uint32_t>(diff), 0xFFFF0409u);
  // Doubling 0x80 gives 0x100, which keeps 0x00; halving 0x81 truncates to 0x40.
  EXPECT_EQ(static_cast<uint32_t>(QS_COLOR(0x10, 0x80, 0x02, 0x7F) * 2), 0x200004FEu);
  EXPECT_EQ(static_cast<uint32_t>(QS_COLOR(0x10, 0x81, 0x03, 0xFF) / 2), 0x0840017Fu);
  EXPECT_EQ(static_cast<uint32_t>(QS_COLOR(0x02, 0x02, 0x02, 0x02) * 300), 0x58585858u);  // factor taken as byte 44
}

TEST(ColorF, FromPackedAndBack) {
  QS_COLORf f(0xFF804020u);
  EXPECT_EQ(f.r, 128 * (1.0f / 255.0f));
  EXPECT_EQ(f.g, 64 * (1.0f / 255.0f));
  EXPECT_EQ(f.b, 32 * (1.0f / 255.0f));
  EXPECT_EQ(f.a, 255 * (1.0f / 255.0f));
  EXPECT_EQ(static_cast<uint32_t>(f), 0xFF804020u);
  for (uint32_t v : {0x00000000u, 0xFFFFFFFFu, 0x7F7F7F7Fu, 0x01FE80C3u})
    EXPECT_EQ(static_cast<uint32_t>(QS_COLORf(v)), v) << std::hex << v;
}

TEST(ColorF, PackingClampsAndRounds) {
  // Packing scales by 255, rounds to nearest and clamps: 0.5 gives 127.5 and so 0x80, 1.5 clamps
  // to 0xFF and -0.2 to 0.
  EXPECT_EQ(static_cast<uint32_t>(QS_COLORf(1.5f, -0.2f, 0.5f, 1)), 0xFFFF0080u);
  // 0.0019 scales to 0.48 and rounds to 0; 0.002 scales to 0.51 and rounds to 1.
  EXPECT_EQ(static_cast<uint32_t>(QS_COLORf(0.0019f, 0.002f, 0.9999f, 0)), 0x000001FFu);
  EXPECT_EQ(static_cast<uint32_t>(QS_COLORf(0.003f, 0, 0, 0.25f)), 0x40010000u);
  EXPECT_EQ(static_cast<uint32_t>(QS_COLORf(std::nanf(""), 0, 0, 1)), 0xFF000000u);
}

TEST(ColorF, Arithmetic) {
  QS_COLORf a(0.5f, 0.25f, 1, 1), b(0.25f, 0.25f, 0.5f, 0.5f);
  // Float arithmetic works per channel and does not clamp, so 1 + 0.5 stays 1.5.
  EXPECT_EQ(a + b, QS_COLORf(0.75f, 0.5f, 1.5f, 1.5f));
  EXPECT_EQ(a - b, QS_COLORf(0.25f, 0, 0.5f, 0.5f));
  EXPECT_EQ(a * b, QS_COLORf(0.125f, 0.0625f, 0.5f, 0.5f));
  EXPECT_EQ(a * 2, QS_COLORf(1, 0.5f, 2, 2));
  EXPECT_EQ(a / 2.0f, QS_COLORf(0.25f, 0.125f, 0.5f, 0.5f));
  a += b;
  a -= QS_COLORf(0.75f, 0.5f, 1.5f, 0);
  EXPECT_EQ(a, QS_COLORf(0, 0, 0, 1.5f));
  a *= 0.5;
  EXPECT_EQ(a, QS_COLORf(0, 0, 0, 0.75f));
  EXPECT_NE(a, QS_COLORf());
  EXPECT_EQ(QS_COLORf(), QS_COLORf(0, 0, 0, 0));
}

TEST(Colors, FromCharReadsHexLikeStrtoul) {
  struct Case {
    const char* text;
    uint32_t value;
  };
  // The parser skips leading spaces, takes an optional 0x or sign and stops at the first non-hex
  // character. A minus negates modulo 2^32, so -2 gives 0xFFFFFFFE, and the over-long numbers here
  // come out as 0xFFFFFFFF.
  const Case cases[] = {
      {"FF00FF00", 0xFF00FF00u}, {"0xFF00FF00", 0xFF00FF00u}, {"", 0u},
      {"  ff", 0xFFu},           {"1FFFFFFFF", 0xFFFFFFFFu},  {"FFFFFFFFFFFFFFFFFFFF", 0xFFFFFFFFu},
      {"zz", 0u},                {"-1", 0xFFFFFFFFu},         {"-2", 0xFFFFFFFEu},
      {"+10", 0x10u},            {"80ffg", 0x80FFu},
  };
  for (const Case& c : cases) EXPECT_EQ(static_cast<uint32_t>(TOOLS::COLORS::fFromChar(c.text)), c.value) << c.text;
}

}  // namespace
