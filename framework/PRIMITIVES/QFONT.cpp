/*
 * Reads a bitmap-font description into a map from character code to each letter's pixel size and
 * its rectangle on the page in texture coordinates, then draws text one letter at a time through a
 * single sprite over that page. Render walks the text, restarts the pen at each line feed and
 * moves every line by the hot-spot offsets from GetSpeshalOffsetX and GetSpeshalOffsetY. Narrow
 * text advances by unscaled widths; wide text advances by widths times the sprite's x scale.
 * fRender formats into the font's own buffers before drawing, and fRenderInTransform lends the
 * letters a placement and a hot spot for one call. Load must have found letters before anything is
 * drawn.
 */
#include "framework/PRIMITIVES/QFONT.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "_src/QSTRINGS.h"
#include "platform/QAPP.h"
#include "platform/QRENDER.h"

namespace QEL {

namespace {

// Narrow bytes are signed character codes: bytes from 0x80 up match no letter.
int NarrowCode(char c) { return static_cast<signed char>(c); }
int WideCode(wchar_t c) { return static_cast<int>(c); }

// Letters lie on a page, which is a picture: no number in a description can sensibly exceed its
// largest side. Clamping them there keeps the sums and products that place letters and lines in range.
int ReadNumber(const pugi::xml_attribute& attribute) {
  // A missing or non-numeric attribute reads as 0, pugixml's default for as_int.
  return std::clamp(attribute.as_int(), -QI_IMAGE_MAX_SIDE, QI_IMAGE_MAX_SIDE);
}

// A measure over a long text, held within int (and negatable).
int Saturated(int64_t value) {
  // The lower limit is -INT_MAX rather than INT_MIN, so negating a result cannot overflow, as
  // sOffsetX does with a line length.
  constexpr int64_t limit = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp<int64_t>(value, -limit, limit));
}
int Saturated(float value) {
  constexpr float limit = 2147483520.0f;  // the largest float below INT_MAX
  // Both limits are exact floats inside int's range, so a clamped finite value converts without
  // leaving that range.
  return static_cast<int>(std::clamp(value, -limit, limit));
}

template <typename C>
int LinesCount(const C* text) {
  // A null text counts as one line, like an empty one; "a\nb" gives 2, and a trailing line feed
  // adds an empty line.
  if (!text) return 1;
  int lines = 1;
  for (const C* p = text; *p; ++p) lines += *p == C('\n');
  return lines;
}

}  // namespace

// Both text buffers hold at least one character, so data() is a writable string even for a buffer
// size of 0 or less. The Load result is not checked: a description without letters leaves a font
// that draws nothing.
QC_FONT::QC_FONT(const pugi::xml_node& description, QS_TEXTURE* page, int bufferSize)
    : m_text(static_cast<size_t>(std::max(bufferSize, 1)), '\0'),
      m_wideText(static_cast<size_t>(std::max(bufferSize, 1)), L'\0'),
      m_bufferSize(std::max(bufferSize, 0)) {
  Load(description, page);
}

// The size argument is unused and the buffers hold only the terminator, so fRender on this font
// formats to an empty text.
QC_FONT::QC_FONT(const char* fileName, int) : m_text(1, '\0'), m_wideText(1, L'\0') {
  Load(fileName);
  QC_APP::fShowMessageBox(__FILE__, "Bad way creation font", nullptr);
}

QC_FONT::~QC_FONT() = default;

int QC_FONT::Load(const pugi::xml_node& description, QS_TEXTURE* page) {
  m_lineHeight = ReadNumber(description.child("common").attribute("lineHeight"));
  m_letterSpacing = 0;
  // The sprite is made first because the page's size is read from it.
  m_sprite = std::make_unique<QC_SPRITE>(page);
  m_pageWidth = m_sprite->textureWidth;
  m_pageHeight = m_sprite->textureHeight;

  m_letters.clear();
  m_letterCount = 0;
  // A page side of 0 becomes 1 so the divisions below stay finite. With a 256-pixel-wide page, x
  // 64 and width 32 give left 0.25 and right 0.375.
  const float pageWidth = m_pageWidth > 0 ? static_cast<float>(m_pageWidth) : 1.0f;
  const float pageHeight = m_pageHeight > 0 ? static_cast<float>(m_pageHeight) : 1.0f;
  // The first child is taken whatever its name; only siblings named "char" follow it.
  for (pugi::xml_node c = description.child("chars").first_child(); c; c = c.next_sibling("char")) {
    QS_LETTER letter;
    // The code is kept as read, unclamped, because it is a key rather than a measure.
    letter.code = c.attribute("id").as_int();
    const int x = ReadNumber(c.attribute("x")), y = ReadNumber(c.attribute("y"));
    letter.width = ReadNumber(c.attribute("width"));
    letter.height = ReadNumber(c.attribute("height"));
    letter.xOffset = ReadNumber(c.attribute("xoffset"));
    letter.yOffset = ReadNumber(c.attribute("yoffset"));
    letter.left = static_cast<float>(x) / pageWidth;
    letter.top = static_cast<float>(y) / pageHeight;
    letter.right = static_cast<float>(x + letter.width) / pageWidth;
    letter.bottom = static_cast<float>(y + letter.height) / pageHeight;
    // A repeated id replaces the earlier letter in the map, yet the count still grows for each
    // element read.
    m_letters[letter.code] = letter;
    ++m_letterCount;
  }

  // The map is ordered, so the first letter is the one with the smallest code.
  const QS_LETTER* first = fGetFirstLetter();
  if (!first) return -1;
  // Every letter is placed by the centre of the first one's box.
  m_sprite->textureWidth = first->width;
  m_sprite->textureHeight = first->height;
  // The estimate width and the text hot spot are set only once a letter exists; a failed load
  // leaves them as they were.
  m_estimateWidth = 20;
  m_sprite->fCalculateHotSpotE(QETEC::CENTER, 0, 0);
  m_hotSpot = QETEC::TOP_LEFT;
  return 1;
}

int QC_FONT::Load(const char*) { return -1; }

void QC_FONT::fRender(float x, float y, const char* format, ...) {
  if (!format) return;
  // At most buffer size - 4 characters.
  const int room = std::max(m_bufferSize - 3, 1);
  va_list args;
  va_start(args, format);
  // vsnprintf writes at most room - 1 characters and a terminator into m_text, which holds
  // bufferSize. A buffer size of 3 or less gives an empty text.
  std::vsnprintf(m_text.data(), static_cast<size_t>(room), format, args);
  va_end(args);
  Render(x, y, m_text.data());
}

void QC_FONT::fRender(float x, float y, const wchar_t* format, ...) {
  if (!format) return;
  // The buffer is emptied first, so that an empty text is drawn rather than the previous one
  // should the formatter write nothing.
  m_wideText[0] = L'\0';
  va_list args;
  va_start(args, format);
  qStringFormatV(m_wideText.data(), m_wideText.size(), format, args);
  va_end(args);
  Render(x, y, m_wideText.data());
}

void QC_FONT::Render(float x, float y, const char* text) {
  if (!text) return;
  // The hook gets the pen as passed, before any hot-spot offset.
  if (_textDrawn) _textDrawn(*this, x, y, text);
  // The x offset depends on each line's own width, because GetLineLen stops at a line feed, so it
  // is recomputed after every line feed. The y offset depends on the line count of the whole text
  // and is computed once. Example: with TOP_RIGHT, "ab\nc", widths 10, 12 and 8, and spacing 0,
  // 'a' goes at x - 22, 'b' at x - 12 and 'c' at x - 8 one line lower.
  int dx = GetSpeshalOffsetX(text);
  const int dy = GetSpeshalOffsetY(text);
  int64_t line = 0, pen = 0;
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') {
      dx = GetSpeshalOffsetX(p + 1);
      ++line;
      pen = 0;
      continue;
    }
    // The advance stays unscaled for narrow text.
    const int w = fRenderLetter(NarrowCode(*p), x + static_cast<float>(pen + dx),
                                y + static_cast<float>(line * m_lineHeight + dy));
    // A missing letter gives width 0 but still adds the spacing, just as GetLineLen counts it, so
    // the offsets match what is drawn.
    pen += w + m_letterSpacing;
  }
}

void QC_FONT::Render(float x, float y, const wchar_t* text) {
  if (!text) return;
  // Wide text reaches the hook converted to UTF-8.
  if (_textDrawn) _textDrawn(*this, x, y, TOOLS::STRINGS::fWStringToUtf8(text));
  int dx = GetSpeshalOffsetX(text);
  const int dy = GetSpeshalOffsetY(text);
  int64_t line = 0;
  float pen = 0;
  for (const wchar_t* p = text; *p; ++p) {
    if (*p == L'\n') {
      dx = GetSpeshalOffsetX(p + 1);
      ++line;
      pen = 0;
      continue;
    }
    // Truncating puts every letter on a whole-number x, although scaled advances are fractional.
    const int w = fRenderLetter(WideCode(*p), std::trunc(static_cast<float>(dx) + x + pen),
                                y + static_cast<float>(line * m_lineHeight + dy));
    // Only letters drawn with a width move the pen, scaled like the letters themselves.
    // fGetLineLenPix skips the same letters, so right and centre alignment agree with the drawing.
    if (w != 0) pen += sScaleX() * static_cast<float>(w + m_letterSpacing);
  }
}

void QC_FONT::fRenderInTransform(const QS_TRANSFORM3* transform, QETEC::HOT_SPOT spot, const wchar_t* text) {
  fRenderInTransform(transform, spot, [&] { Render(0, 0, text); });
}

void QC_FONT::fRenderInTransform(const QS_TRANSFORM3* transform, QETEC::HOT_SPOT spot,
                                 const std::function<void()>& draw) {
  // Nothing is drawn unless the font has a sprite whose own transform can hang on the placement.
  if (!transform || !m_sprite || !m_sprite->transform) return;
  // The absolute form already holds the whole chain; left linked to the chain, drawing the letters
  // through it would add every parent a second time.
  QS_TRANSFORM3 placement = transform->fGetAbsoluteTransform(false, false, false);
  // The placement lives on this stack frame. The letters' transform points to it only while draw
  // runs and has no parent afterwards, so any parent it had before the call is dropped too.
  placement.parent = nullptr;
  QS_TRANSFORM3* letters = m_sprite->transform;
  letters->parent = &placement;
  // The font's own hot spot is put back after drawing, so `spot` applies to this call only.
  const QETEC::HOT_SPOT kept = m_hotSpot;
  m_hotSpot = spot;
  draw();
  m_hotSpot = kept;
  letters->parent = nullptr;
}

int QC_FONT::fRenderLetter(int code, float x, float y) {
  const QS_LETTER* letter = fGetLetter(code);
  if (!letter || !m_sprite) return 0;
  // The vertical letter offset is scaled with the letter, and the horizontal one is not applied.
  // The width returned is unscaled, so each caller scales it as it needs.
  const float scaleY = m_sprite->transform ? m_sprite->transform->scale.y : 1.0f;
  m_sprite->CheatRender4Font(x, y + scaleY * static_cast<float>(letter->yOffset), letter->left, letter->top,
                             letter->right, letter->bottom, static_cast<float>(letter->width),
                             static_cast<float>(letter->height));
  return letter->width;
}

void QC_FONT::fSetColor(uint32_t argb) {
  if (m_sprite) m_sprite->fSetColor(argb);
}

uint32_t QC_FONT::fGetColor() const { return m_sprite ? m_sprite->fGetColor(0) : 0; }

void QC_FONT::fSetSize(float factor) {
  if (m_sprite && m_sprite->transform) m_sprite->transform->fSetScale(factor, factor, factor);
}

const QS_LETTER* QC_FONT::fGetLetter(int code) const {
  auto it = m_letters.find(code);
  return it == m_letters.end() ? nullptr : &it->second;
}

const QS_LETTER* QC_FONT::fGetFirstLetter() const { return m_letters.empty() ? nullptr : &m_letters.begin()->second; }

int QC_FONT::fGetLetterWidth(int code) const {
  const QS_LETTER* letter = fGetLetter(code);
  return letter ? letter->width : 0;
}

float QC_FONT::sScaleX() const { return m_sprite && m_sprite->transform ? m_sprite->transform->scale.x : 1.0f; }

int QC_FONT::GetLineLen(const char* text) const {
  if (!text) return 0;
  int64_t total = 0;
  // Spacing, which may be negative, is added for every character, missing ones included; the
  // 64-bit sum is then saturated into int.
  for (const char* p = text; *p && *p != '\n'; ++p) total += fGetLetterWidth(NarrowCode(*p)) + m_letterSpacing;
  return Saturated(total);
}

int QC_FONT::GetLineLen(const wchar_t* text) const {
  // Every character up to the terminator counts, line feeds and later lines included. After a
  // load, five characters with spacing 2 estimate 5 × 22 = 110.
  if (!text || m_letters.empty()) return 0;
  int64_t length = 0;
  while (text[length]) ++length;
  return Saturated(length * (m_estimateWidth + m_letterSpacing));
}

int QC_FONT::fGetLineLenPix(const wchar_t* text) const {
  if (!text || m_letters.empty()) return 0;
  int total = 0;
  for (const wchar_t* p = text; *p && *p != L'\n'; ++p) {
    const int w = fGetLetterWidth(WideCode(*p));
    // The sum is saturated at every step, so a very long line stays within int.
    if (w > 0) total = Saturated(static_cast<float>(total) + sScaleX() * static_cast<float>(w + m_letterSpacing));
  }
  return total;
}

int QC_FONT::GetLinesCount(const char* text) const { return LinesCount(text); }
int QC_FONT::GetLinesCount(const wchar_t* text) const { return LinesCount(text); }

int QC_FONT::GetStringLen(const char* text) const {
  if (!text) return 0;
  int length = 0;
  while (text[length] && text[length] != '\n') ++length;
  return length;
}

// Centred spots move left by half the width, rounded toward zero, so a width of 15 gives -7. Right
// spots move by the whole width; left-hand spots do not move.
int QC_FONT::sOffsetX(int lineLength) const {
  switch (m_hotSpot) {
    case QETEC::TOP_CENTER:
    case QETEC::CENTER:
    case QETEC::BOTTOM_CENTER:
      return -(lineLength / 2);
    case QETEC::TOP_RIGHT:
    case QETEC::MIDDLE_RIGHT:
    case QETEC::BOTTOM_RIGHT:
      return -lineLength;
    default:
      return 0;
  }
}

// Narrow text is aligned by its unscaled width and wide text by its scaled one, each matching how
// Render advances that kind.
int QC_FONT::GetSpeshalOffsetX(const char* text) const { return sOffsetX(GetLineLen(text)); }
int QC_FONT::GetSpeshalOffsetX(const wchar_t* text) const { return sOffsetX(fGetLineLenPix(text)); }

// For narrow text at CENTER, two lines of height 30 with divisor 4 give -15. Wide text gives -30
// for two lines and -7 for one (30 / 4 = 7.5, truncated). TOP_CENTER moves down by half the
// height; TOP_LEFT, TOP_RIGHT and the bottom spots get 0.
int QC_FONT::sOffsetY(int lines, bool wide) const {
  const int height = Saturated(int64_t{lines} * m_lineHeight);
  switch (m_hotSpot) {
    case QETEC::TOP_CENTER:
      return height / 2;
    case QETEC::MIDDLE_LEFT:
    case QETEC::CENTER:
    case QETEC::MIDDLE_RIGHT:
      if (!wide) return static_cast<int>(-(static_cast<float>(height) / m_middleDivisor));
      return lines == 1 ? static_cast<int>(-(static_cast<float>(m_lineHeight) / m_middleDivisor)) : -(height / 2);
    default:
      return 0;
  }
}

int QC_FONT::GetSpeshalOffsetY(const char* text) const { return sOffsetY(GetLinesCount(text), false); }
int QC_FONT::GetSpeshalOffsetY(const wchar_t* text) const { return sOffsetY(GetLinesCount(text), true); }

}  // namespace QEL
