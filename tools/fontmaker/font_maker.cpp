/*
 * Renders chosen characters of an outline font with FreeType into one RGBA page and writes a
 * text-format description of that page. parseCommandLine turns the arguments into a Command whose
 * character set is Latin-1 plus any extras. makeFont checks the options and rasterises each
 * letter's fill and, when an outline width is set, its stroked border. It sizes each box around
 * the advance and the ink, shelf-packs the boxes tallest first into a power-of-two page and
 * composes fill over outline, with a fill-only page in the same boxes. describe writes the XML and
 * savePng writes a page; every error goes out as std::runtime_error through fail.
 */
#include "font_maker.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <SDL.h>
#include <SDL_image.h>
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace fontmaker {
namespace {

// The widest page tried; once doubling goes past it, makeFont gives up.
constexpr int kMaxPage = 4096;

// Every error becomes a runtime_error, so callers catch a single type.
[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

std::string codeName(char32_t code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(code));
  return buf;
}

// Any nonzero FreeType error becomes a message naming the step and the error number.
void check(FT_Error error, const char* what) {
  if (error) fail(std::string(what) + " failed (FreeType error " + std::to_string(error) + ")");
}

// These deleters let unique_ptr free FreeType objects on every way out, throws included.
struct LibraryDeleter { void operator()(FT_Library p) const { FT_Done_FreeType(p); } };
struct FaceDeleter { void operator()(FT_Face p) const { FT_Done_Face(p); } };
struct StrokerDeleter { void operator()(FT_Stroker p) const { FT_Stroker_Done(p); } };
struct GlyphDeleter { void operator()(FT_Glyph p) const { FT_Done_Glyph(p); } };
using LibraryPtr = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;
using StrokerPtr = std::unique_ptr<FT_StrokerRec_, StrokerDeleter>;
using GlyphPtr = std::unique_ptr<FT_GlyphRec_, GlyphDeleter>;

// Anti-aliased coverage in glyph space: x to the right of the pen, y down from the baseline.
struct Coverage {
  // left and top place the bitmap's top-left corner in glyph space; top is negative above the
  // baseline.
  int left = 0, top = 0, width = 0, rows = 0;
  std::vector<uint8_t> alpha;

  // Returns 0 outside the bitmap, so fill and outline of different extents can be read at the same
  // glyph coordinates.
  uint8_t at(int x, int y) const {
    x -= left;
    y -= top;
    if (x < 0 || y < 0 || x >= width || y >= rows) return 0;
    return alpha[static_cast<size_t>(y) * width + x];
  }
};

// Consumes `glyph` (an outline glyph) and rasterises it.
Coverage rasterise(GlyphPtr glyph) {
  // FT_Glyph_To_Bitmap with destroy set replaces the glyph handle in place; owned takes back
  // whatever g holds after the call, so it is freed even when check throws.
  FT_Glyph g = glyph.release();
  FT_Error error = FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1);
  GlyphPtr owned(g);
  check(error, "rendering a letter");
  const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(g);
  const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) fail("FreeType gave a letter that is not 8-bit grey");
  Coverage c;
  c.left = bitmapGlyph->left;
  // FreeType's top counts upward from the baseline, so it is negated to fit y growing down.
  c.top = -bitmapGlyph->top;
  c.width = static_cast<int>(bitmap.width);
  c.rows = static_cast<int>(bitmap.rows);
  c.alpha.resize(static_cast<size_t>(c.width) * c.rows);
  // A negative pitch means rows are stored bottom-up, and they are then read in reverse so alpha
  // is always top-down.
  const int pitch = std::abs(bitmap.pitch);
  for (int y = 0; y < c.rows; ++y) {
    const unsigned char* row = bitmap.pitch >= 0 ? bitmap.buffer + static_cast<size_t>(y) * pitch
                                                 : bitmap.buffer + static_cast<size_t>(c.rows - 1 - y) * pitch;
    std::copy(row, row + c.width, c.alpha.begin() + static_cast<ptrdiff_t>(y) * c.width);
  }
  return c;
}

// Stroking consumes the glyph it gets, so the border is made from a copy and the original stays
// for the fill.
GlyphPtr copyGlyph(FT_Glyph glyph) {
  FT_Glyph copy = nullptr;
  check(FT_Glyph_Copy(glyph, &copy), "copying a letter");
  return GlyphPtr(copy);
}

// The box is in glyph space; height stays 0 for a letter without ink, such as the space.
struct Shape {
  char32_t code = 0;
  int advance = 0;
  Coverage fill, outline;
  int boxLeft = 0, boxTop = 0, width = 0, height = 0;  // glyph space
};

// Ink rectangle of both layers: [x0, x1) x [y0, y1); empty when x0 >= x1.
struct Bounds { int x0 = 0, y0 = 0, x1 = 0, y1 = 0; };

// Extends b to take in each nonzero coverage pixel; an empty b becomes the first such pixel's 1 x
// 1 box.
void growBounds(Bounds& b, const Coverage& c) {
  for (int y = 0; y < c.rows; ++y)
    for (int x = 0; x < c.width; ++x) {
      if (!c.alpha[static_cast<size_t>(y) * c.width + x]) continue;
      const int gx = c.left + x, gy = c.top + y;
      if (b.x0 >= b.x1) {
        b = {gx, gy, gx + 1, gy + 1};
      } else {
        b.x0 = std::min(b.x0, gx);
        b.y0 = std::min(b.y0, gy);
        b.x1 = std::max(b.x1, gx + 1);
        b.y1 = std::max(b.y1, gy + 1);
      }
    }
}

// Shelf packing into a page `width` wide; returns the height used, or -1 when a box is too wide.
int pack(const std::vector<Shape>& shapes, const std::vector<size_t>& order, int width, int padding,
         std::vector<Letter>& letters) {
  // Places boxes left to right with padding around and between them. A box that would cross the
  // right edge starts a new shelf below the tallest box so far. With width 64 and padding 2,
  // 20-wide boxes land at x 2, 24 and 46 needs 68, so the third opens a new shelf.
  int x = padding, y = padding, shelf = 0;
  for (size_t i : order) {
    const Shape& s = shapes[i];
    // A box wider than the page less both paddings can never fit; -1 makes the caller double the
    // width.
    if (padding + s.width + padding > width) return -1;
    if (x + s.width + padding > width) {
      y += shelf + padding;
      x = padding;
      shelf = 0;
    }
    letters[i].x = x;
    letters[i].y = y;
    x += s.width + padding;
    shelf = std::max(shelf, s.height);
  }
  // The height used includes the bottom padding.
  return y + shelf + padding;
}

// Gives the smallest power of two not below v: 100 gives 128, and v of 1 or less gives 1.
int nextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Fill over outline in straight alpha; pixels without ink keep the page's background colour.
void compose(uint8_t* px, uint8_t fillCoverage, uint8_t outlineCoverage, const Rgba& fill, const Rgba& outline) {
  // Source-over with the fill on top: a = fa + oa(1 - fa). The colour weights are divided by a, so
  // the result is straight alpha. A full opaque fill gives the fill colour alone; fa 0.5 over oa 1
  // gives a 1 with half of each colour.
  const float fa = fillCoverage / 255.0f * (fill.a / 255.0f);
  const float oa = outlineCoverage / 255.0f * (outline.a / 255.0f);
  const float a = fa + oa * (1.0f - fa);
  // A pixel without ink keeps blankPage's background colour and alpha 0.
  if (a <= 0.0f) return;
  const float wf = fa / a, wo = oa * (1.0f - fa) / a;
  px[0] = toByte((fill.r * wf + outline.r * wo) / 255.0f);
  px[1] = toByte((fill.g * wf + outline.g * wo) / 255.0f);
  px[2] = toByte((fill.b * wf + outline.b * wo) / 255.0f);
  px[3] = toByte(a);
}

// Transparent pixels carry `background`'s colour so that filtering at glyph edges does not darken them.
Image blankPage(int width, int height, const Rgba& background) {
  Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = background.r;
    image.rgba[i + 1] = background.g;
    image.rgba[i + 2] = background.b;
    image.rgba[i + 3] = 0;
  }
  return image;
}

// Spacing may only be zero or negative, and padding at least 1, so packed boxes never touch.
void validate(const Options& o) {
  if (o.pixelSize < 1 || o.pixelSize > 512) fail("the size must be 1 to 512 pixels");
  if (!std::isfinite(o.outlineWidth) || o.outlineWidth < 0 || o.outlineWidth > 64)
    fail("the outline width must be 0 to 64 pixels");
  if (o.spacing > 0 || o.spacing < -256) fail("the spacing must be 0 to -256 pixels");
  if (o.padding < 1 || o.padding > 64) fail("the padding must be 1 to 64 pixels");
}

}  // namespace

// x and y are taken to lie inside the image.
Rgba Image::at(int x, int y) const {
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

Font makeFont(const Options& options) {
  validate(options);
  std::vector<char32_t> codes = options.codes;
  // The space is always added; sorting and unique drop duplicates and leave the codes ascending.
  codes.push_back(U' ');
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());

  FT_Library rawLibrary = nullptr;
  check(FT_Init_FreeType(&rawLibrary), "starting FreeType");
  LibraryPtr library(rawLibrary);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(library.get(), options.fontFile.c_str(), 0, &rawFace))
    fail("cannot read the font " + options.fontFile.string());
  FacePtr face(rawFace);
  // Only outline fonts are taken, since the stroker and the outline rendering below need outlines.
  if (!FT_IS_SCALABLE(face.get())) fail("the font " + options.fontFile.string() + " has no outlines");
  check(FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE), "selecting the font's Unicode table");
  check(FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(options.pixelSize)), "setting the size");

  StrokerPtr stroker;
  if (options.outlineWidth > 0) {
    FT_Stroker raw = nullptr;
    check(FT_Stroker_New(library.get(), &raw), "making the stroker");
    stroker.reset(raw);
    // FreeType takes the width in 26.6 fixed point, 64 units a pixel: 2.5 pixels gives 160.
    FT_Stroker_Set(raw, static_cast<FT_Fixed>(std::lround(options.outlineWidth * 64)), FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
  }

  const FT_Size_Metrics& m = face->size->metrics;
  // The stroke widens the ink by up to the outline width, so the baseline and line height grow by
  // its ceiling: 1.5 gives 2.
  const int grow = static_cast<int>(std::ceil(options.outlineWidth));
  const int ascender = static_cast<int>(std::ceil(m.ascender / 64.0));
  // Size metrics are 26.6 values, and the descender is negative below the baseline, so it is
  // negated.
  const int descender = static_cast<int>(std::ceil(-m.descender / 64.0));
  Font font;
  font.faceName = std::string(face->family_name ? face->family_name : "") +
                  (face->style_name ? std::string(" ") + face->style_name : "");
  font.pixelSize = options.pixelSize;
  font.outlineWidth = options.outlineWidth;
  font.base = ascender + grow;
  // Takes the larger of the font's line height and ascender plus descender, plus the outline
  // growth above and below.
  font.lineHeight = std::max(static_cast<int>(std::lround(m.height / 64.0)), ascender + descender) + 2 * grow;

  // Splits the negative spacing into margins: -5 gives 2 on the left and 3 on the right.
  const int marginLeft = -options.spacing / 2, marginRight = -options.spacing - marginLeft;
  std::vector<Shape> shapes;
  shapes.reserve(codes.size());
  for (char32_t code : codes) {
    // The game's text holds 16-bit characters only.
    if (code > 0xFFFF) fail("letter " + codeName(code) + " is beyond 16 bits");
    const FT_UInt index = FT_Get_Char_Index(face.get(), code);
    if (!index) fail("the font " + options.fontFile.string() + " has no letter " + codeName(code));
    // FT_LOAD_NO_BITMAP skips embedded bitmaps, so the glyph is loaded as an outline that can be
    // stroked.
    check(FT_Load_Glyph(face.get(), index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP), "loading a letter");
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) fail("letter " + codeName(code) + " is not an outline");
    FT_Glyph raw = nullptr;
    check(FT_Get_Glyph(face->glyph, &raw), "taking a letter");
    GlyphPtr glyph(raw);

    Shape s;
    s.code = code;
    // Rounds the 26.6 advance to the nearest pixel: 650 plus 32 is 682, shifted right by 6 is 10.
    s.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    // A glyph without contours keeps both coverages empty, so the box below has height 0.
    const bool hasContours = face->glyph->outline.n_contours > 0;
    if (hasContours) {
      if (stroker) {
        FT_Glyph g = copyGlyph(glyph.get()).release();
        const FT_Error error = FT_Glyph_StrokeBorder(&g, stroker.get(), 0, 1);
        GlyphPtr border(g);
        check(error, "outlining a letter");
        s.outline = rasterise(std::move(border));
      }
      s.fill = rasterise(std::move(glyph));
    }
    Bounds ink;
    growBounds(ink, s.fill);
    growBounds(ink, s.outline);
    // The reader advances by the box width, so the box spans the advance (plus the spacing margins)
    // and grows only where ink would otherwise be cut.
    int left = -marginLeft, right = s.advance + marginRight;
    // Ink widens the box only where it goes past the advance: an advance of 10 with margins 2 and
    // 3 gives -2 to 13, and ink from -1 to 12 leaves it 15 wide.
    if (ink.x0 < ink.x1) {
      left = std::min(left, ink.x0);
      right = std::max(right, ink.x1);
      s.boxTop = ink.y0;
      s.height = ink.y1 - ink.y0;
    }
    // A space that the spacing would squeeze to nothing gets a quarter of the pixel size, at least
    // 1: 8 pixels at size 32.
    if (code == U' ' && right - left < 1) right = left + std::max(1, options.pixelSize / 4);
    s.boxLeft = left;
    s.width = std::max(0, right - left);
    shapes.push_back(std::move(s));
  }

  std::vector<size_t> order(shapes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts tallest first, then widest, then by code, so equal inputs always pack the same way.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const Shape &x = shapes[a], &y = shapes[b];
    if (x.height != y.height) return x.height > y.height;
    if (x.width != y.width) return x.width > y.width;
    return x.code < y.code;
  });
  std::vector<Letter> letters(shapes.size());
  int pageWidth = 64, pageHeight = 0;
  // The width doubles from 64 until the packed height fits within it; the height is then rounded
  // up to a power of two.
  for (;; pageWidth *= 2) {
    if (pageWidth > kMaxPage) fail("the letters do not fit a page of " + std::to_string(kMaxPage) + " pixels");
    const int used = pack(shapes, order, pageWidth, options.padding, letters);
    if (used >= 0 && used <= pageWidth) {
      pageHeight = nextPowerOfTwo(used);
      break;
    }
  }

  // Transparent pixels carry the colour at the ink's outer edge: the outline colour when there is
  // an outline, otherwise the fill.
  font.page = blankPage(pageWidth, pageHeight, options.outlineWidth > 0 ? options.outline : options.fill);
  font.fillPage = blankPage(pageWidth, pageHeight, options.fill);
  for (size_t i = 0; i < shapes.size(); ++i) {
    const Shape& s = shapes[i];
    Letter& l = letters[i];
    l.code = s.code;
    l.width = s.width;
    l.height = s.height;
    l.xoffset = s.boxLeft;
    // yoffset counts from the line's top: base 22 and boxTop -15 give 7. Letters without ink get
    // 0.
    l.yoffset = s.height ? font.base + s.boxTop : 0;
    l.xadvance = s.advance;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        const int gx = s.boxLeft + x, gy = s.boxTop + y;
        const size_t offset = (static_cast<size_t>(l.y + y) * pageWidth + (l.x + x)) * 4;
        compose(&font.page.rgba[offset], s.fill.at(gx, gy), s.outline.at(gx, gy), options.fill, options.outline);
        // The fill page gets zero outline coverage in the same boxes, so one description serves
        // both pages.
        compose(&font.fillPage.rgba[offset], s.fill.at(gx, gy), 0, options.fill, options.outline);
      }
  }
  font.letters = std::move(letters);
  return font;
}

std::string describe(const Font& font, const std::string& pageFile) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("font");
  pugi::xml_node info = root.append_child("info");
  info.append_attribute("face") = font.faceName.c_str();
  info.append_attribute("size") = font.pixelSize;
  char outline[32];
  // to_chars writes the shortest form of the float, and one byte is kept back for the terminator.
  const auto written = std::to_chars(outline, outline + sizeof outline - 1, font.outlineWidth);
  *written.ptr = '\0';
  info.append_attribute("outline") = outline;
  pugi::xml_node common = root.append_child("common");
  common.append_attribute("lineHeight") = font.lineHeight;
  common.append_attribute("base") = font.base;
  common.append_attribute("scaleW") = font.page.width;
  common.append_attribute("scaleH") = font.page.height;
  common.append_attribute("pages") = 1;
  pugi::xml_node page = root.append_child("pages").append_child("page");
  page.append_attribute("id") = 0;
  page.append_attribute("file") = pageFile.c_str();
  // The reader walks "char" siblings from the first child on: nothing else may stand inside "chars".
  pugi::xml_node chars = root.append_child("chars");
  chars.append_attribute("count") = static_cast<unsigned>(font.letters.size());
  for (const Letter& l : font.letters) {
    pugi::xml_node c = chars.append_child("char");
    c.append_attribute("id") = static_cast<unsigned>(l.code);
    c.append_attribute("x") = l.x;
    c.append_attribute("y") = l.y;
    c.append_attribute("width") = l.width;
    c.append_attribute("height") = l.height;
    c.append_attribute("xoffset") = l.xoffset;
    c.append_attribute("yoffset") = l.yoffset;
    c.append_attribute("xadvance") = l.xadvance;
    c.append_attribute("page") = 0;
  }
  std::ostringstream out;
  // Writes UTF-8 with two-space indentation.
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

void savePng(const Image& image, const std::filesystem::path& file) {
  // The surface wraps the image's bytes in place, so it is freed before returning; RGBA32 matches
  // the byte order of rgba.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
      SDL_PIXELFORMAT_RGBA32);
  if (!surface) fail(std::string("cannot make the page: ") + SDL_GetError());
  const int result = IMG_SavePNG(surface, file.c_str());
  SDL_FreeSurface(surface);
  if (result != 0) fail("cannot write " + file.string() + ": " + IMG_GetError());
}

// The lead byte sets the sequence length, and each continuation byte adds 6 bits. Overlong forms,
// values above 0x10FFFF and surrogates are rejected: C3 A9 gives 0x03, then 0xC0 | 0x29 = 0xE9,
// which passes 0x80.
std::vector<char32_t> decodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  size_t i = 0;
  auto bad = [&]() { fail("malformed UTF-8 at byte " + std::to_string(i)); };
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t code = 0, least = 0;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, code = lead & 0x07, least = 0x10000;
    } else {
      bad();
    }
    // All continuation bytes must lie before the end of the text; a sequence cut short at the end
    // fails here.
    if (extra && i + extra >= text.size()) bad();
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) bad();
      code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) bad();
    out.push_back(code);
    i += 1 + extra;
  }
  return out;
}

// Always holds printable ASCII and 0xA0 to 0xFF. Extras drop control characters and the byte-order
// mark and fail above 16 bits; the result is sorted with no duplicates.
std::vector<char32_t> characterSet(const std::vector<char32_t>& extra) {
  std::vector<char32_t> codes;
  for (char32_t c = 0x20; c <= 0x7E; ++c) codes.push_back(c);
  for (char32_t c = 0xA0; c <= 0xFF; ++c) codes.push_back(c);
  for (char32_t c : extra) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFEFF) continue;
    if (c > 0xFFFF) fail("character " + codeName(c) + " is beyond 16 bits; the game's text cannot hold it");
    codes.push_back(c);
  }
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

// The whole text must be 6 or 8 hex digits; 6 digits get full alpha, so FF8000 gives r 255, g 128,
// b 0, a 255.
Rgba parseColor(std::string_view text) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if ((text.size() != 6 && text.size() != 8) || error != std::errc() || end != text.data() + text.size())
    fail("bad colour \"" + std::string(text) + "\" (want AARRGGBB or RRGGBB)");
  if (text.size() == 6) value |= 0xFF000000u;
  return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value),
          static_cast<uint8_t>(value >> 24)};
}

namespace {

template <typename T>
T number(const std::string& option, const std::string& text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    fail("bad value for " + option + ": \"" + text + "\"");
  return value;
}

std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) fail("cannot read " + file.string());
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

// Every option takes the next argument as its value; a repeated option overrides the earlier one,
// except that characters from --chars and --chars-file add up.
Command parseCommandLine(const std::vector<std::string>& args) {
  Command cmd;
  std::vector<char32_t> extra;
  bool haveFont = false, haveSize = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option.rfind("--", 0) != 0) fail("unexpected argument \"" + option + "\"");
    if (i + 1 >= args.size()) fail(option + " needs a value");
    const std::string& value = args[++i];
    if (option == "--font") {
      cmd.options.fontFile = value;
      haveFont = true;
    } else if (option == "--size") {
      cmd.options.pixelSize = number<int>(option, value);
      haveSize = true;
    } else if (option == "--description") {
      cmd.description = value;
    } else if (option == "--page") {
      cmd.page = value;
    } else if (option == "--fill-page") {
      cmd.fillPage = value;
    } else if (option == "--color") {
      cmd.options.fill = parseColor(value);
    } else if (option == "--outline") {
      cmd.options.outlineWidth = number<float>(option, value);
    } else if (option == "--outline-color") {
      cmd.options.outline = parseColor(value);
    } else if (option == "--spacing") {
      cmd.options.spacing = number<int>(option, value);
    } else if (option == "--padding") {
      cmd.options.padding = number<int>(option, value);
    } else if (option == "--chars") {
      const auto codes = decodeUtf8(value);
      extra.insert(extra.end(), codes.begin(), codes.end());
    } else if (option == "--chars-file") {
      const auto codes = decodeUtf8(readText(value));
      extra.insert(extra.end(), codes.begin(), codes.end());
    } else {
      fail("unknown option " + option);
    }
  }
  if (!haveFont) fail("--font is required");
  if (!haveSize) fail("--size is required");
  if (cmd.description.empty()) fail("--description is required");
  if (cmd.page.empty()) fail("--page is required");
  // The character set is built once, after every option has been read.
  cmd.options.codes = characterSet(extra);
  return cmd;
}

const char* const kUsage =
    "usage: qel_fontmaker --font FILE.ttf --size PIXELS --description OUT.fnt --page OUT.png\n"
    "         [--fill-page OUT.png] [--color AARRGGBB] [--outline PIXELS] [--outline-color AARRGGBB]\n"
    "         [--spacing PIXELS] [--padding PIXELS] [--chars UTF8] [--chars-file FILE]\n"
    "Renders Latin-1 and the extra characters into one page and its font description.\n"
    "--fill-page also writes the letters without outline into the same boxes.\n"
    "--spacing is the (negative) letter spacing the font is drawn with; boxes widen to absorb it.\n";

}  // namespace fontmaker
