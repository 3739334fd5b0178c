/*
 * Tests QC_BASE through a subclass that records every fMessage call and returns a settable answer,
 * showing that fUpdate and fRenderInAbsolutePos are routed through fMessage. It also checks the
 * default name, last name, id and levels, and how INTCHAR packs four characters into one 32-bit
 * value with the first character in the lowest byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/bots/QBASE.h"

using namespace QEL;

namespace {

// Records every message it gets and answers with a fixed result.
class RecordingObject : public QC_BASE {
 public:
  struct Call {
    int message;
    float a, b, c;
    unsigned long value;
  };
  std::vector<Call> calls;
  int answer = 5;

  // Overrides the single dispatch point, so every call the base routes through it is captured with
  // its arguments.
  int fMessage(int message, float a, float b, float c, unsigned long value) override {
    calls.push_back({message, a, b, c, value});
    return answer;
  }
};

TEST(BaseObject, NewObjectHasTheDocumentedDefaults) {
  RecordingObject p;
  EXPECT_EQ(p.fGetName(), "nonamed");
  EXPECT_EQ(p.fGetLastName(), "nolastname");
  EXPECT_TRUE(p.fCheckId(INTCHAR('n', 'o', 'i', 'd')));
  EXPECT_EQ(p.fGetUpdateLevel(), 1);
  EXPECT_EQ(p.fGetRenderLevel(), 1);
  EXPECT_EQ(p.fGetPriority(), 0.0f);
}

TEST(BaseObject, NamesCompareAsWholeStrings) {
  RecordingObject p;
  EXPECT_TRUE(p.fCheckName("nonamed"));
  EXPECT_FALSE(p.fCheckName("nonam"));
  // A trailing space fails, so names compare as whole strings, not as prefixes.
  EXPECT_FALSE(p.fCheckName("nonamed "));
  EXPECT_FALSE(p.fCheckName(""));
  EXPECT_TRUE(p.fCheckLastName("nolastname"));
  EXPECT_FALSE(p.fCheckLastName("nonamed"));
}

TEST(BaseObject, UpdateAndAbsoluteRenderSendTheirMessageWithZeroArguments) {
  RecordingObject p;
  EXPECT_EQ(p.fUpdate(), 5);
  p.answer = -113;
  // The result is whatever fMessage answers, negative values included.
  EXPECT_EQ(p.fRenderInAbsolutePos(), -113);
  ASSERT_EQ(p.calls.size(), 2u);
  EXPECT_EQ(p.calls[0].message, BASE_MESSAGE_UPDATE);
  EXPECT_EQ(p.calls[1].message, BASE_MESSAGE_RENDER_ABSOLUTE);
  for (const auto& c : p.calls) {
    EXPECT_EQ(c.a, 0.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_EQ(c.c, 0.0f);
    EXPECT_EQ(c.value, 0ul);
  }
}

TEST(IntChar, FirstCharacterIsTheLowestByte) {
  INTCHAR id('a', 'b', 'c', 'd');
  int32_t bits = id;
  EXPECT_EQ(bits, 0x64636261);
  unsigned char bytes[4];
  std::memcpy(bytes, &bits, 4);
  EXPECT_EQ(bytes[0], 0x61);
  EXPECT_EQ(bytes[3], 0x64);
  EXPECT_TRUE(id == 0x64636261);
  EXPECT_FALSE(id == INTCHAR('d', 'c', 'b', 'a'));
}

TEST(IntChar, HighCharactersDoNotSpillIntoOtherBytes) {
  // Characters are taken as unsigned bytes: 0xff does not sign-extend into the upper bytes.
  INTCHAR id('\xff', '\0', '\x80', '\0');
  EXPECT_EQ(static_cast<int32_t>(id), 0x008000ff);
}

TEST(IntChar, IdComparisonUsesAllThirtyTwoBits) {
  RecordingObject p;
  // The raw value 0x64696f6e is the same id as the characters n, o, i, d.
  EXPECT_TRUE(p.fCheckId(INTCHAR(0x64696f6e)));  // n, o, i, d
  EXPECT_EQ(static_cast<int32_t>(p.fGetId()), 0x64696f6e);
  EXPECT_FALSE(p.fCheckId(INTCHAR('n', 'o', 'i', 'e')));
  EXPECT_FALSE(p.fCheckId(0));
}

}  // namespace
