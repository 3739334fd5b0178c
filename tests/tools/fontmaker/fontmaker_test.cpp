/*
 * Tests the font maker, covering UTF-8 decoding, character sets, colour and command-line parsing,
 * the font made from a TrueType face, PNG saving, and the font that the command-line tool builds
 * at build time. The made-font checks run twice through one parameterised fixture: once plain, and
 * once with an outline, negative spacing and wider padding. Both fonts are made once and then
 * shared. Failures are checked by the message of the std::runtime_error each call throws, which
 * errorOf catches. The build-time font is rebuilt from its description and its two pages, so the
 * same page checks apply to the files the game reads.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>

#include "font_maker.h"
#include "support/test_support.h"

namespace fontmaker {
// gtest finds this PrintTo by argument-dependent lookup in the fontmaker namespace, so failed Rgba
// comparisons print as rgba(r,g,b,a). The int() casts make each channel print as a number.
void PrintTo(const Rgba& c, std::ostream* os) {
  *os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace fontmaker

namespace {
using namespace fontmaker;
using ::testing::HasSubstr;

// The face that the fonts below are made from, in a folder the build supplies.
const std::string kSans = std::string(QEL_DEJAVU_DIR) + "/DejaVuSans.ttf";

// Returns the message of the std::runtime_error that f throws, or "(no error)" when f returns
// normally, so a HasSubstr check fails visibly when nothing was thrown. Any other exception type
// passes on to gtest.
std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no error)";
}

// --- text and settings ------------------------------------------------------------------------------

TEST(FontMakerUtf8, DecodesWellFormedText) {
  // The input holds one sequence each of one, two, three and four bytes, and each one must become
  // the code point listed below it.
  EXPECT_EQ(decodeUtf8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
            (std::vector<char32_t>{0x41, 0xE9, 0x20AC, 0x1F600}));
  // Empty input gives an empty sequence, not an error.
  EXPECT_TRUE(decodeUtf8("").empty());
}

TEST(FontMakerUtf8, RejectsMalformedText) {
  for (const char* bad : {"\x80", "a\xC3", "\xE2\x82", "\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80",
                          "\xF4\x90\x80\x80", "\xFF", "\xC3\x41"}) {
    // Every string in the list must throw with "malformed UTF-8". The string is streamed after the
    // expectation so that a failure names it.
    EXPECT_THAT(errorOf([&] { decodeUtf8(bad); }), HasSubstr("malformed UTF-8")) << bad;
  }
}

TEST(FontMakerCharacterSet, Latin1PlusExtras) {
  // With no extras, the set is the 95 printable ASCII codes from the space to the tilde, plus the
  // 96 codes from 0xA0 to 0xFF, which makes 191.
  const std::vector<char32_t> base = characterSet({});
  ASSERT_EQ(base.size(), 95u + 96u);
  EXPECT_EQ(base.front(), U' ');
  EXPECT_EQ(base.back(), 0xFFu);
  EXPECT_TRUE(std::is_sorted(base.begin(), base.end()));
  // 0x7F and both ends of the 0x80 to 0x9F control range must be missing. binary_search depends on
  // the sort checked just above.
  for (char32_t c : {0x7Fu, 0x80u, 0x9Fu}) EXPECT_FALSE(std::binary_search(base.begin(), base.end(), c));
  // These are the codes on either side of the gap, plus one inside the upper block.
  for (char32_t c : {0x7Eu, 0xA0u, 0xA9u}) EXPECT_TRUE(std::binary_search(base.begin(), base.end(), c));

  // Control characters, byte-order marks and repeats fall away; new letters join in order.
  const std::vector<char32_t> more = characterSet({0x416, U'A', U'\n', U'\t', 0xFEFF, 0x85, 0x416, 0x20AC});
  // Only 0x416 and 0x20AC are new. 'A' is already in the set, the newline, tab, 0xFEFF and 0x85
  // are dropped, and the second 0x416 is a repeat, so the size grows by exactly 2.
  EXPECT_EQ(more.size(), base.size() + 2);
  EXPECT_TRUE(std::is_sorted(more.begin(), more.end()));
  // Both new codes are above 0xFF, so after sorting they come last, with 0x416 before 0x20AC.
  EXPECT_EQ(more[more.size() - 2], 0x416u);
  EXPECT_EQ(more.back(), 0x20ACu);

  // 0x1F600 is refused, and the message names it in U+ form.
  EXPECT_THAT(errorOf([] { characterSet({0x1F600}); }), HasSubstr("U+1F600"));
}

TEST(FontMakerColor, ParsesGameColours) {
  // Eight digits are read as alpha first, then red, green and blue, so "80102030" gives alpha 0x80
  // and RGB 0x10, 0x20, 0x30.
  EXPECT_EQ(parseColor("80102030"), (Rgba{0x10, 0x20, 0x30, 0x80}));
  // Six digits give an opaque colour, and upper or lower case does not matter.
  EXPECT_EQ(parseColor("a0B0c0"), (Rgba{0xA0, 0xB0, 0xC0, 0xFF}));
  // Rejected inputs: empty, five digits, seven digits, a non-hex digit, ten digits, a leading sign
  // and an inner space.
  for (const char* bad : {"", "12345", "1234567", "GG000000", "FF00000000", "+FF0000", "FF 000"}) {
    EXPECT_THAT(errorOf([&] { parseColor(bad); }), HasSubstr("bad colour")) << bad;
  }
}

TEST(FontMakerCommandLine, ReadsEverySetting) {
  qel_test::TempDir dir;
  // The chars file holds one encoded letter and a newline. characterSet drops the newline, and the
  // expectation below takes the letter as 0x416.
  const auto extra = dir.write("extra.txt", "\xD0\x96\n");
  // Every option is given once, with a fractional outline and a negative spacing, so that each
  // value is seen to land in its own field.
  const Command cmd = parseCommandLine({"--font", "f.ttf", "--size", "24", "--description", "o.fnt", "--page",
                                        "o_0.png", "--fill-page", "f_0.png", "--color", "FF112233", "--outline",
                                        "1.5", "--outline-color", "405060", "--spacing", "-8", "--padding", "3",
                                        "--chars", "\xE2\x82\xAC", "--chars-file", extra.string()});
  EXPECT_EQ(cmd.options.fontFile, "f.ttf");
  EXPECT_EQ(cmd.options.pixelSize, 24);
  EXPECT_EQ(cmd.description, "o.fnt");
  EXPECT_EQ(cmd.page, "o_0.png");
  EXPECT_EQ(cmd.fillPage, std::filesystem::path("f_0.png"));
  // --color is read in the same alpha-first order as parseColor: "FF112233" gives alpha 0xFF and
  // RGB 0x11, 0x22, 0x33.
  EXPECT_EQ(cmd.options.fill, (Rgba{0x11, 0x22, 0x33, 0xFF}));
  EXPECT_FLOAT_EQ(cmd.options.outlineWidth, 1.5f);
  EXPECT_EQ(cmd.options.outline, (Rgba{0x40, 0x50, 0x60, 0xFF}));
  EXPECT_EQ(cmd.options.spacing, -8);
  EXPECT_EQ(cmd.options.padding, 3);
  // --chars and --chars-file add to the same extras, and codes holds the whole sorted set, base
  // included, not just the extras.
  EXPECT_EQ(cmd.options.codes, characterSet({0x20AC, 0x416}));

  // With only the four required options, fillPage stays unset, the base set is used, padding is 2
  // and spacing is 0.
  const Command plain = parseCommandLine({"--font", "f.ttf", "--size", "9", "--description", "o", "--page", "p"});
  EXPECT_FALSE(plain.fillPage);
  EXPECT_EQ(plain.options.codes, characterSet({}));
  EXPECT_EQ(plain.options.padding, 2);
  EXPECT_EQ(plain.options.spacing, 0);
}

TEST(FontMakerCommandLine, RejectsBadArguments) {
  // The four required options. Each case below either leaves one of them out or appends arguments
  // to all four.
  const std::vector<std::string> ok = {"--font", "f.ttf", "--size", "9", "--description", "o", "--page", "p"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = ok;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  // Each case pairs arguments with a piece of the error that parseCommandLine must throw. The
  // first four each leave out one required option. The rest append a badly formed number, a final
  // option with no value, an unknown option, a bare word, bad UTF-8 or a chars file that cannot be
  // read.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--size", "9", "--description", "o", "--page", "p"}, "--font is required"},
      {{"--font", "f", "--description", "o", "--page", "p"}, "--size is required"},
      {{"--font", "f", "--size", "9", "--page", "p"}, "--description is required"},
      {{"--font", "f", "--size", "9", "--description", "o"}, "--page is required"},
      {with({"--size", "12px"}), "bad value for --size"},
      {with({"--outline", ""}), "bad value for --outline"},
      {with({"--spacing"}), "--spacing needs a value"},
      {with({"--bold", "1"}), "unknown option --bold"},
      {with({"stray"}), "unexpected argument"},
      {with({"--chars", "\xC3"}), "malformed UTF-8"},
      {with({"--chars-file", "/nonexistent/chars.txt"}), "cannot read"},
  };
  for (const auto& c : cases) EXPECT_THAT(errorOf([&] { parseCommandLine(c.args); }), HasSubstr(c.message));
}

// --- the made font ------------------------------------------------------------------------------------

std::map<char32_t, Letter> byCode(const Font& font) {
  // Indexes the letters by code. Looking up a missing code with operator[] gives a default Letter,
  // not an error.
  std::map<char32_t, Letter> m;
  for (const Letter& l : font.letters) m[l.code] = l;
  return m;
}

// True when the texel lies inside some letter's box, with the right and bottom edges excluded.
bool insideAnyBox(const Font& font, int x, int y) {
  for (const Letter& l : font.letters)
    if (x >= l.x && x < l.x + l.width && y >= l.y && y < l.y + l.height) return true;
  return false;
}

// The strongest alpha across one row of a letter's box, with the row counted from the top of the
// box.
uint8_t maxAlphaInRow(const Image& page, const Letter& l, int row) {
  uint8_t a = 0;
  for (int x = l.x; x < l.x + l.width; ++x) a = std::max(a, page.at(x, l.y + row).a);
  return a;
}

// Keeps the options next to the font made from them, so tests can check results against the
// settings used.
struct Made {
  Options options;
  Font font;
};

class FontMakerFont : public ::testing::TestWithParam<int> {
 protected:
  // Variant 0 keeps the Options defaults for outline, spacing and padding. Variant 1 adds a
  // 2-pixel outline, spacing -8 and padding 3.
  static Options settings(int variant) {
    Options o;
    o.fontFile = kSans;
    o.pixelSize = 20;
    o.fill = {0xF0, 0xE0, 0xD0, 0xFF};
    o.outline = {0x20, 0x30, 0x40, 0xFF};
    o.codes = decodeUtf8("AgnjÅ_\xD0\x96");  // A g n j Å _ Ж; the space is added
    if (variant == 1) {
      o.outlineWidth = 2;
      o.spacing = -8;
      o.padding = 3;
    }
    return o;
  }
  static const Made& made(int variant) {
    // A function-local static, so each font is made once on first use and then reused by every
    // test and every call with that parameter.
    static Made cache[2] = {{settings(0), makeFont(settings(0))}, {settings(1), makeFont(settings(1))}};
    return cache[variant];
  }
  const Options& options() const { return made(GetParam()).options; }
  const Font& font() const { return made(GetParam()).font; }
};

TEST_P(FontMakerFont, HoldsEveryRequestedLetterOnceInOrder) {
  std::vector<char32_t> codes;
  for (const Letter& l : font().letters) codes.push_back(l.code);
  // The order is by code point: first the space that makeFont adds, then 'A' 0x41, '_' 0x5F, the
  // lower-case letters, 0xC5 and 0x416. Each letter appears once.
  EXPECT_EQ(codes, (std::vector<char32_t>{U' ', U'A', U'_', U'g', U'j', U'n', 0xC5, 0x416}));
}

TEST_P(FontMakerFont, SpaceIsWideAndEmpty) {
  const Letter space = font().letters.front();
  ASSERT_EQ(space.code, U' ');
  EXPECT_GT(space.width, 0);
  EXPECT_EQ(space.height, 0);
  // The space has no ink rows, but its box spans its advance widened by -spacing. That is the
  // advance itself in the plain font and the advance plus 8 in the outlined one.
  EXPECT_EQ(space.width, space.xadvance - options().spacing);
}

TEST_P(FontMakerFont, BoxesStayInsideThePageAndApartByThePadding) {
  const Font& f = font();
  const int pad = options().padding;
  for (const Letter& l : f.letters) {
    // Every box keeps at least the padding from the page edges and from every other box. Two boxes
    // count as apart when the padding separates them on at least one axis.
    EXPECT_GE(l.x, pad);
    EXPECT_GE(l.y, pad);
    EXPECT_LE(l.x + l.width + pad, f.page.width);
    EXPECT_LE(l.y + l.height + pad, f.page.height);
  }
  for (size_t i = 0; i < f.letters.size(); ++i)
    for (size_t j = i + 1; j < f.letters.size(); ++j) {
      const Letter &a = f.letters[i], &b = f.letters[j];
      const bool apart = a.x + a.width + pad <= b.x || b.x + b.width + pad <= a.x ||
                         a.y + a.height + pad <= b.y || b.y + b.height + pad <= a.y;
      EXPECT_TRUE(apart) << "letters " << static_cast<unsigned>(a.code) << " and " << static_cast<unsigned>(b.code);
    }
  // The page is packed RGBA at 4 bytes per texel, and the fill page has the same size, so the
  // texels of the two pages match one to one.
  EXPECT_EQ(f.page.rgba.size(), static_cast<size_t>(f.page.width) * f.page.height * 4);
  EXPECT_EQ(f.fillPage.width, f.page.width);
  EXPECT_EQ(f.fillPage.height, f.page.height);
}

TEST_P(FontMakerFont, InkFillsTheBoxesAndNothingElse) {
  const Font& f = font();
  // The colour of a letter's outermost ink: the outline colour when there is an outline, otherwise
  // the fill colour.
  const Rgba background = options().outlineWidth > 0 ? options().outline : options().fill;
  for (int y = 0; y < f.page.height; ++y)
    for (int x = 0; x < f.page.width; ++x) {
      if (insideAnyBox(f, x, y)) continue;
      const Rgba p = f.page.at(x, y);
      ASSERT_EQ(p.a, 0) << x << "," << y;
      // Clean transparent texels: filtering next to a letter blends toward its own colour, not black.
      ASSERT_EQ(p, (Rgba{background.r, background.g, background.b, 0})) << x << "," << y;
      ASSERT_EQ(f.fillPage.at(x, y).a, 0) << x << "," << y;
    }
  for (const Letter& l : f.letters) {
    // The space has no rows to check.
    if (!l.height) continue;
    // Boxes are cut tight to the ink vertically.
    EXPECT_GT(maxAlphaInRow(f.page, l, 0), 0) << static_cast<unsigned>(l.code);
    EXPECT_GT(maxAlphaInRow(f.page, l, l.height - 1), 0) << static_cast<unsigned>(l.code);
  }
  const Letter a = byCode(f)[U'A'];
  // Some texel halfway down 'A' is fully opaque, so the solid strokes reach alpha 255.
  EXPECT_EQ(maxAlphaInRow(f.page, a, a.height / 2), 255);
}

TEST_P(FontMakerFont, LettersSitOnOneBaseline) {
  const Font& f = font();
  auto m = byCode(f);
  // An outline grows each glyph by ceil(outlineWidth) pixels below and above, as
  // OutlineWidensTheLine shows. The baseline checks therefore add 0 for the plain font and ceil(2)
  // = 2 for the outlined one.
  const int grow = static_cast<int>(std::ceil(options().outlineWidth));
  EXPECT_EQ(m[U'A'].yoffset + m[U'A'].height, f.base + grow);
  EXPECT_EQ(m[U'n'].yoffset + m[U'n'].height, f.base + grow);
  // 'A' and 'n' end on the baseline, 'g' goes below it, 'Å' starts above 'A', and the shorter 'n'
  // starts below 'A'.
  EXPECT_GT(m[U'g'].yoffset + m[U'g'].height, f.base + grow);
  EXPECT_LT(m[U'Å'].yoffset, m[U'A'].yoffset);
  EXPECT_GT(m[U'n'].yoffset, m[U'A'].yoffset);
  for (const Letter& l : f.letters) {
    // No box may start above the top of the line or end below its bottom.
    EXPECT_GE(l.yoffset, 0) << static_cast<unsigned>(l.code);
    EXPECT_LE(l.yoffset + l.height, f.lineHeight) << static_cast<unsigned>(l.code);
  }
}

TEST_P(FontMakerFont, BoxWidthAbsorbsTheSpacing) {
  const int spacing = options().spacing;
  // The spacing is split between the two sides. With -8, left is -4 and right is 8 + (-4) = 4, so
  // each box starts at least 4 pixels left of the pen and ends at least 4 pixels past the advance.
  // With -7, division toward zero gives left -3 and right 4. With 0, both are 0.
  const int left = spacing / 2, right = -spacing + spacing / 2;  // margins: -left and right pixels
  for (const Letter& l : font().letters) {
    EXPECT_LE(l.xoffset, left) << static_cast<unsigned>(l.code);
    EXPECT_GE(l.xoffset + l.width, l.xadvance + right) << static_cast<unsigned>(l.code);
  }
  // The exact box checks below apply only to the plain font.
  if (options().outlineWidth > 0) return;
  // 'n' keeps its ink inside its advance: its box is exactly the advance widened by -spacing.
  const Letter n = byCode(font())[U'n'];
  EXPECT_EQ(n.width, n.xadvance - spacing);
  EXPECT_EQ(n.xoffset, left);
  // The hook of 'j' hangs left of the pen in this face: the box grows to keep it.
  EXPECT_LT(byCode(font())[U'j'].xoffset, left);
}

TEST_P(FontMakerFont, PagesAreStraightAlpha) {
  const Font& f = font();
  // These are straight-alpha pages: the colour channels keep the full fill or outline colour
  // whatever the alpha is, instead of being scaled by it.
  const Rgba fill = options().fill, outline = options().outline;
  int fillOnly = 0, outlineOnly = 0, solidFill = 0;
  for (int y = 0; y < f.page.height; ++y)
    for (int x = 0; x < f.page.width; ++x) {
      const Rgba p = f.page.at(x, y), q = f.fillPage.at(x, y);
      // Every texel of the fill page, transparent ones included, holds the fill colour. Only its
      // alpha varies.
      ASSERT_EQ(q, (Rgba{fill.r, fill.g, fill.b, q.a})) << x << "," << y;
      // At every texel, the main page is at least as opaque as the fill page.
      ASSERT_GE(p.a, q.a) << x << "," << y;
      if (p.a > 0 && q.a == 0) ++outlineOnly;
      if (p.a == 255 && p == (Rgba{fill.r, fill.g, fill.b, 255})) ++solidFill;
      // Without an outline the two pages are identical. With one, texels inked only on the main
      // page are pure outline colour.
      if (options().outlineWidth == 0) {
        ASSERT_EQ(p, q) << x << "," << y;
      } else if (p.a > 0 && q.a == 0) {
        ASSERT_EQ(p, (Rgba{outline.r, outline.g, outline.b, p.a})) << x << "," << y;
      }
      if (q.a > 0) ++fillOnly;
    }
  EXPECT_GT(solidFill, 0);
  EXPECT_GT(fillOnly, 0);
  // The outline must form a real ring, with more outline-only texels than a quarter of the fill
  // texels.
  if (options().outlineWidth > 0) EXPECT_GT(outlineOnly, fillOnly / 4);
  else EXPECT_EQ(outlineOnly, 0);
}

TEST_P(FontMakerFont, SameSettingsGiveTheSameFont) {
  // Making the font again from the same options must give the same page bytes and the same
  // description, so the output is deterministic.
  const Font again = makeFont(options());
  EXPECT_EQ(again.page.rgba, font().page.rgba);
  EXPECT_EQ(again.fillPage.rgba, font().fillPage.rgba);
  EXPECT_EQ(describe(again, "p.png"), describe(font(), "p.png"));
}

TEST_P(FontMakerFont, DescriptionCarriesTheLetterTable) {
  const Font& f = font();
  // The page file name passed in is written into the description as given.
  const std::string xml = describe(f, "small_0.png");
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml.c_str()));
  const pugi::xml_node root = doc.child("font");
  ASSERT_TRUE(root);
  EXPECT_EQ(root.child("common").attribute("lineHeight").as_int(), f.lineHeight);
  EXPECT_EQ(root.child("common").attribute("scaleW").as_int(), f.page.width);
  EXPECT_EQ(root.child("common").attribute("scaleH").as_int(), f.page.height);
  EXPECT_STREQ(root.child("pages").child("page").attribute("file").value(), "small_0.png");
  const pugi::xml_node chars = root.child("chars");
  EXPECT_EQ(chars.attribute("count").as_uint(), f.letters.size());
  // The reader starts at the first child and then follows "char" siblings.
  ASSERT_STREQ(chars.first_child().name(), "char");
  size_t i = 0;
  // The walk follows the reader's path, and each char element must match the letter at the same
  // index, so the file keeps the letters in order.
  for (pugi::xml_node c = chars.first_child(); c; c = c.next_sibling("char"), ++i) {
    ASSERT_LT(i, f.letters.size());
    const Letter& l = f.letters[i];
    EXPECT_EQ(c.attribute("id").as_uint(), l.code);
    EXPECT_EQ(c.attribute("x").as_int(), l.x);
    EXPECT_EQ(c.attribute("y").as_int(), l.y);
    EXPECT_EQ(c.attribute("width").as_int(), l.width);
    EXPECT_EQ(c.attribute("height").as_int(), l.height);
    EXPECT_EQ(c.attribute("xoffset").as_int(), l.xoffset);
    EXPECT_EQ(c.attribute("yoffset").as_int(), l.yoffset);
    EXPECT_EQ(c.attribute("xadvance").as_int(), l.xadvance);
  }
  // The counts must also match, so no letter is missing from the file.
  EXPECT_EQ(i, f.letters.size());
}

// Runs every TEST_P twice: parameter 0 is named Plain and parameter 1 Outlined, matching the two
// cached variants.
INSTANTIATE_TEST_SUITE_P(PlainAndOutlined, FontMakerFont, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "Outlined" : "Plain"; });

TEST(FontMakerFontSettings, OutlineWidensTheLine) {
  Options o;
  o.fontFile = kSans;
  o.pixelSize = 16;
  o.codes = {U'H'};
  const Font plain = makeFont(o);
  o.outlineWidth = 1.5f;
  const Font outlined = makeFont(o);
  // A 1.5-pixel outline rounds up to 2 pixels added below and above. The line grows by 4 and the
  // baseline moves down by 2.
  EXPECT_EQ(outlined.lineHeight, plain.lineHeight + 4);
  EXPECT_EQ(outlined.base, plain.base + 2);
  // letters.back() is 'H', because the added space sorts before it.
  const Letter h0 = plain.letters.back(), h1 = outlined.letters.back();
  EXPECT_GE(h1.height, h0.height + 2);
  EXPECT_LE(h1.height, h0.height + 4);
}

// Each case changes one setting of a font that would otherwise be made. makeFont must throw a
// message naming the cause: a letter the face lacks, a code over 16 bits, an unreadable font file,
// a zero size, a positive spacing, a zero padding or a negative outline.
TEST(FontMakerFontSettings, RejectsWhatCannotBeMade) {
  Options good;
  good.fontFile = kSans;
  good.pixelSize = 16;
  const struct {
    std::function<void(Options&)> change;
    const char* message;
  } cases[] = {
      {[](Options& o) { o.codes = {0x4E00}; }, "has no letter U+4E00"},
      {[](Options& o) { o.codes = {0x1F600}; }, "U+1F600 is beyond 16 bits"},
      {[](Options& o) { o.fontFile = "/nonexistent/font.ttf"; }, "cannot read the font"},
      {[](Options& o) { o.pixelSize = 0; }, "size"},
      {[](Options& o) { o.spacing = 1; }, "spacing"},
      {[](Options& o) { o.padding = 0; }, "padding"},
      {[](Options& o) { o.outlineWidth = -1; }, "outline"},
  };
  for (const auto& c : cases) {
    Options o = good;
    c.change(o);
    EXPECT_THAT(errorOf([&] { makeFont(o); }), HasSubstr(c.message)) << c.message;
  }
}

// --- files ----------------------------------------------------------------------------------------------

Image loadPng(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) throw std::runtime_error("cannot load " + file.string());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  Image image;
  image.width = rgba->w;
  image.height = rgba->h;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    image.rgba.insert(image.rgba.end(), row, row + rgba->w * 4);
  }
  SDL_FreeSurface(rgba);
  return image;
}

TEST(FontMakerPng, KeepsEveryPixelAsWritten) {
  qel_test::TempDir dir;
  Options o;
  o.fontFile = kSans;
  o.pixelSize = 14;
  // A 1-pixel outline gives a page with partial alphas and two colours. Reading it back must
  // return every byte unchanged.
  o.outlineWidth = 1;
  o.codes = {U'W', U'e'};
  const Font f = makeFont(o);
  savePng(f.page, dir.path() / "page.png");
  const Image back = loadPng(dir.path() / "page.png");
  EXPECT_EQ(back.width, f.page.width);
  EXPECT_EQ(back.height, f.page.height);
  EXPECT_EQ(back.rgba, f.page.rgba);
  // Saving into a folder that does not exist throws "cannot write" instead of creating the folder.
  EXPECT_THAT(errorOf([&] { savePng(f.page, dir.path() / "missing" / "page.png"); }), HasSubstr("cannot write"));
}

// The font made by qel_make_font at build time through the command-line tool.
TEST(FontMakerTool, BuildFontHoldsLatin1AndTheGivenCharacters) {
  // The fixture folder holds bold.fnt and the two pages written by the command-line tool. The line
  // must be at least 18 pixels high.
  const std::filesystem::path dir = FONTMAKER_FIXTURE_DIR;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((dir / "bold.fnt").c_str()));
  const pugi::xml_node root = doc.child("font");
  const int lineHeight = root.child("common").attribute("lineHeight").as_int();
  EXPECT_GE(lineHeight, 18);

  std::vector<char32_t> extra = decodeUtf8("\xD0\x96\xD1\x8F\xE2\x82\xAC");  // Ж я €
  const auto fromFile = decodeUtf8(qel_test::readFile(FONTMAKER_EXTRA_CHARS_FILE));
  extra.insert(extra.end(), fromFile.begin(), fromFile.end());
  // The expected set is the three letters given to the tool plus those in its chars file, passed
  // through characterSet so that it is sorted and has no repeats.
  const std::vector<char32_t> wanted = characterSet(extra);
  // More than ten extras must be expected, so the file's letters must really have been read.
  ASSERT_GT(wanted.size(), characterSet({}).size() + 10);

  Font f;  // rebuilt from the files, so the checks above apply to what the game will read
  f.lineHeight = lineHeight;
  f.page = loadPng(dir / "bold_stroke_0.png");
  f.fillPage = loadPng(dir / "bold_0.png");
  EXPECT_EQ(f.page.width, root.child("common").attribute("scaleW").as_int());
  EXPECT_EQ(f.page.height, root.child("common").attribute("scaleH").as_int());
  EXPECT_STREQ(root.child("pages").child("page").attribute("file").value(), "bold_stroke_0.png");
  // Only the fields the page checks use are read here. Offsets and advances keep their default
  // values.
  for (pugi::xml_node c = root.child("chars").first_child(); c; c = c.next_sibling("char")) {
    Letter l;
    l.code = c.attribute("id").as_uint();
    l.x = c.attribute("x").as_int();
    l.y = c.attribute("y").as_int();
    l.width = c.attribute("width").as_int();
    l.height = c.attribute("height").as_int();
    f.letters.push_back(l);
  }
  std::vector<char32_t> codes;
  for (const Letter& l : f.letters) codes.push_back(l.code);
  EXPECT_EQ(codes, wanted);
  EXPECT_GT(byCode(f)[U' '].width, 0);

  // Outside every box both pages must be transparent. Everywhere, the fill page holds the fill
  // colour F0E0D0. The stroke page must have at least one opaque texel of the outline colour
  // 203040.
  int outlineTexels = 0;
  for (int y = 0; y < f.page.height; ++y)
    for (int x = 0; x < f.page.width; ++x) {
      const Rgba p = f.page.at(x, y), q = f.fillPage.at(x, y);
      if (!insideAnyBox(f, x, y)) {
        ASSERT_EQ(p.a, 0) << x << "," << y;
        ASSERT_EQ(q.a, 0) << x << "," << y;
      }
      ASSERT_EQ(q, (Rgba{0xF0, 0xE0, 0xD0, q.a})) << x << "," << y;
      if (p == (Rgba{0x20, 0x30, 0x40, 255})) ++outlineTexels;
    }
  EXPECT_GT(outlineTexels, 0);
}

TEST(FontMakerTool, FailsWithoutWritingOnAMissingLetter) {
  qel_test::TempDir dir;
  const std::filesystem::path fnt = dir.path() / "x.fnt";
  // Runs the tool with --chars naming a letter the face does not have. Paths are quoted for the
  // shell and the tool's error output is discarded.
  const std::string command = std::string("'") + FONTMAKER_TOOL + "' --font '" + kSans + "' --size 12 --description '" +
                              fnt.string() + "' --page '" + (dir.path() / "x.png").string() +
                              "' --chars '\xE4\xB8\x80' 2>/dev/null";
  // A nonzero exit and no .fnt file left behind: the tool fails before writing anything.
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(fnt));
}

}  // namespace
