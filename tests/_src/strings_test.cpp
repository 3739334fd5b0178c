/*
 * Tests the text helpers: splitting at a separator, reading hex, writing numbers as text, narrow
 * and wide copies, UTF-8 in both directions with replacement characters, counting spaces,
 * replacing substrings, and qStringFormat's conversions and buffer bounds. Most tests are tables
 * pairing an input with its exact expected output.
 */
#include <gtest/gtest.h>

#include <cwchar>

#include "_src/QSTRINGS.h"

namespace {
using namespace QEL;
using namespace QEL::TOOLS::STRINGS;
using Pieces = std::vector<std::string>;

TEST(ParseString, SplitsAtEverySeparator) {
  struct Case {
    const char* text;
    char separator;
    bool drop;
    Pieces pieces;
  };
  // With drop true the separator is removed, with false it ends its piece; each separator splits,
  // so two in a row give an empty piece and a leading one an empty first piece, while a trailing
  // one and an empty text add none.
  const Case cases[] = {
      {"a,,b", ',', true, {"a", "", "b"}},
      {"a,,b", ',', false, {"a,", ",", "b"}},
      {"a,", ',', true, {"a"}},
      {"", ',', true, {}},
      {",a", ',', true, {"", "a"}},
      {"10  20", ' ', true, {"10", "", "20"}},
      {"C:/dir/file", '/', false, {"C:/", "dir/", "file"}},
      {"plain", ' ', true, {"plain"}},
  };
  for (const Case& c : cases) EXPECT_EQ(fParseString(c.text, c.separator, c.drop), c.pieces) << c.text;
}

TEST(ParseString, AppendsToExistingPieces) {
  Pieces pieces{"kept"};
  // The pointer form appends after what the vector already holds.
  fParseString("x y", ' ', &pieces, true);
  EXPECT_EQ(pieces, (Pieces{"kept", "x", "y"}));
}

TEST(StringToHex, ReadsHexText) {
  struct Case {
    const char* text;
    uint32_t value;
  };
  // A 0x or 0X prefix and leading whitespace are skipped, reading stops at the first non-hex
  // character, overflow stays at 0xFFFFFFFF, and no digits give 0.
  const Case cases[] = {
      {"FF00FF00", 0xFF00FF00u}, {"0xff00ff00", 0xFF00FF00u}, {"  FF00FF00", 0xFF00FF00u},
      {"0XaB", 0xABu},           {"xyz", 0u},                 {"", 0u},
      {"12g4", 0x12u},           {"1FFFFFFFF", 0xFFFFFFFFu},  {"0x", 0u},
      {"\t\n7f", 0x7Fu},
  };
  for (const Case& c : cases) EXPECT_EQ(fStringToHex(c.text), c.value) << c.text;
}

TEST(NumberText, MatchesStreamAndCForms) {
  // Floats come out with six significant digits as a default stream writes them, integers plain,
  // and hex lowercase without a prefix.
  EXPECT_EQ(fNumberToWString(1234567.f), L"1.23457e+06");
  EXPECT_EQ(fNumberToWString(1.5f), L"1.5");
  EXPECT_EQ(fNumberToWString(2.f), L"2");
  EXPECT_EQ(fNumberToWString(0.1f), L"0.1");
  EXPECT_EQ(fNumberToWString(0.00001f), L"1e-05");
  EXPECT_EQ(fNumberToWString(-17), L"-17");
  EXPECT_EQ(fNumberToWString(4000000000u), L"4000000000");
  EXPECT_EQ(fNumberToString(-305), "-305");
  EXPECT_EQ(fHexToWString(255), L"ff");
  EXPECT_EQ(fHexToWString(0), L"0");
  EXPECT_EQ(fHexToWString(0xDEADBEEFul), L"deadbeef");
}

TEST(NarrowWide, ByteByByteCopies) {
  // Each byte is widened alone; bytes from 0x80 up come out as 0xFF00 plus the byte.
  std::wstring wide = fStringToWString("A\xE9\x80\x7F");
  ASSERT_EQ(wide.size(), 4u);
  EXPECT_EQ(static_cast<uint32_t>(wide[0]), 0x41u);
  EXPECT_EQ(static_cast<uint32_t>(wide[1]), 0xFFE9u);
  EXPECT_EQ(static_cast<uint32_t>(wide[2]), 0xFF80u);
  EXPECT_EQ(static_cast<uint32_t>(wide[3]), 0x7Fu);
  EXPECT_EQ(fWStringToString(wide), "A\xE9\x80\x7F");
  // Narrowing keeps the low byte: 0x4142 gives 0x42.
  EXPECT_EQ(fWStringToString(L"\x4142"), "B");
}

TEST(Utf8, RoundTripAndReplacement) {
  std::wstring text = L"a\u00e9\u4e2d\U0001F600";
  std::string utf8 = fWStringToUtf8(text);
  EXPECT_EQ(utf8, "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
  EXPECT_EQ(fUtf8ToWString(utf8), text);
  // Each bad byte becomes U+FFFD and decoding goes on with the next byte.
  EXPECT_EQ(fUtf8ToWString("\xFF" "a"), L"\uFFFD" L"a");
  EXPECT_EQ(fUtf8ToWString("\xC3"), L"\uFFFD");             // cut short
  EXPECT_EQ(fUtf8ToWString("\xC0\xAF"), L"\uFFFD\uFFFD");   // overlong
  EXPECT_EQ(fUtf8ToWString("\xED\xA0\x80"), L"\uFFFD\uFFFD\uFFFD");  // surrogate
  // A lone surrogate is encoded as the replacement character.
  EXPECT_EQ(fWStringToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
}

TEST(Utf8, EachLengthAtItsEnds) {
  const struct {
    wchar_t code;
    const char* bytes;
  } cases[] = {{0x7F, "\x7F"},
               {0x80, "\xC2\x80"},
               {0x7FF, "\xDF\xBF"},
               {0x800, "\xE0\xA0\x80"},
               {0xFFFF, "\xEF\xBF\xBF"},
               {0x10000, "\xF0\x90\x80\x80"},
               {0x10FFFF, "\xF4\x8F\xBF\xBF"}};
  // The lowest and highest code point of each UTF-8 length, checked both ways.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    const std::wstring wide(1, c.code);
    EXPECT_EQ(fWStringToUtf8(wide), c.bytes);
    EXPECT_EQ(fUtf8ToWString(c.bytes), wide);
  }
}

TEST(TextEdits, SpacesSlashesReplacements) {
  // Only the space character counts, not tabs.
  EXPECT_EQ(fGetSpaseCount(" a b  c"), 4);
  EXPECT_EQ(fGetSpaseCount("\t"), 0);

  std::string path = "data\\tiles\\a.png";
  fReplaceSlash(path);
  EXPECT_EQ(path, "data/tiles/a.png");

  std::string text = "a-b-c";
  fReplaceStrings(text, "-", "--");  // the inserted text is not scanned again
  EXPECT_EQ(text, "a--b--c");
  text = "abcabc";
  // Every match is removed; an empty search text changes nothing.
  fReplaceStrings(text, "bc", "");
  EXPECT_EQ(text, "aa");
  text = "unchanged";
  fReplaceStrings(text, "", "x");
  EXPECT_EQ(text, "unchanged");
}

// Formats into a buffer of `size` that starts filled with '#', so untouched cells stay visible.
struct Formatted {
  int count;
  std::wstring text;
};
template <typename... Args>
Formatted Format(size_t size, const wchar_t* format, Args... args) {
  wchar_t buffer[64];
  std::wmemset(buffer, L'#', 64);
  // The return value counts the characters written, terminator excluded.
  int count = qStringFormat(buffer, size, format, args...);
  return {count, std::wstring(buffer)};
}

TEST(StringFormat, Conversions) {
  struct Case {
    Formatted got;
    int count;
    const wchar_t* text;
  };
  // Zero padding goes after the sign and width counts it; a short width never cuts; %s pads with
  // spaces even with 0 and ignores precision; %f defaults to six decimals; after an unknown letter
  // the % and width are dropped and the letter printed without taking an argument; a - flag is
  // unknown, so only its % goes; %% prints one %, and an unfinished % at the end is dropped.
  const Case cases[] = {
      {Format(64, L"%05d", 42), 5, L"00042"},
      {Format(64, L"%5d", 42), 5, L"   42"},
      {Format(64, L"%05d", -42), 5, L"-0042"},
      {Format(64, L"%5d|", -42), 6, L"  -42|"},
      {Format(64, L"%1d", -42), 3, L"-42"},
      {Format(64, L"%i/%ld", 7, 8), 3, L"7/8"},
      {Format(64, L"%d", -2147483647 - 1), 11, L"-2147483648"},
      {Format(64, L"%6s", L"abc"), 6, L"   abc"},
      {Format(64, L"%2s", L"abc"), 3, L"abc"},
      {Format(64, L"%06.1s", L"ab"), 6, L"    ab"},
      {Format(64, L"%.2f", 3.14159), 4, L"3.14"},
      {Format(64, L"%08.3f", -3.14159), 8, L"-003.142"},
      {Format(64, L"%f", 1.0), 8, L"1.000000"},
      {Format(64, L"%5x%d", 7), 2, L"x7"},
      {Format(64, L"%-5d", 7), 3, L"-5d"},
      {Format(64, L"100%%"), 4, L"100%"},
      {Format(64, L"end%"), 3, L"end"},
      {Format(64, L"end%05"), 3, L"end"},
      {Format(64, L"Score: %d, %s!", 12, L"Ann"), 15, L"Score: 12, Ann!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got.count, c.count) << c.text;
    EXPECT_EQ(c.got.text, c.text);
  }
}

TEST(StringFormat, StaysInsideTheBuffer) {
  wchar_t buffer[8];
  std::wmemset(buffer, L'#', 8);
  // Size 0 or a null format writes nothing and returns 0.
  EXPECT_EQ(qStringFormat(buffer, 0, L"abc"), 0);
  EXPECT_EQ(buffer[0], L'#');
  EXPECT_EQ(qStringFormat(buffer, 4, nullptr), 0);
  EXPECT_EQ(buffer[0], L'#');

  Formatted one = Format(1, L"abc");
  EXPECT_EQ(one.count, 0);
  // Size 1 leaves room only for the terminator.
  EXPECT_EQ(one.text, L"");

  wchar_t small[6];
  std::wmemset(small, L'#', 6);
  // Size 4 keeps three characters and the terminator; cell 4 is not touched.
  EXPECT_EQ(qStringFormat(small, 4, L"abcdefghij"), 3);
  EXPECT_EQ(std::wstring(small), L"abc");
  EXPECT_EQ(small[4], L'#');

  // Padding, numbers and floats are cut at the same place.
  EXPECT_EQ(Format(4, L"%10d", 5).text, L"   ");
  EXPECT_EQ(Format(4, L"%d", 123456).text, L"123");
  // Size 5 leaves four characters: x, 3, . and 0.
  EXPECT_EQ(Format(5, L"x%.6f", 3.0).text, L"x3.0");
  EXPECT_EQ(Format(3, L"%s", L"long").count, 2);
}

TEST(StringFormat, FloatResultIsCutTo31Characters) {
  Formatted wide = Format(64, L"%40.1f", 2.5);
  // Width 40 pads before the cut, so the 31 characters kept are all spaces and the digits are
  // lost.
  EXPECT_EQ(wide.count, 31);
  EXPECT_EQ(wide.text, std::wstring(31, L' '));
}

TEST(StringFormat, NullStringStopsWithZero) {
  Formatted got = Format(64, L"ab%sc", static_cast<const wchar_t*>(nullptr));
  // A null string argument ends formatting with a return of 0, while the text before it stays
  // written and terminated.
  EXPECT_EQ(got.count, 0);
  EXPECT_EQ(got.text, L"ab");
}

}  // namespace
