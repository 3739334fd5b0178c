#pragma once
// Bitmap text: a page texture holding every letter and a description of where each letter lies on
// it. Letters are drawn one at a time through one sprite, so a whole text shares one texture.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "_src/QETEC.h"
#include "framework/PRIMITIVES/QSPRITE.h"

namespace pugi {
class xml_node;
}

namespace QEL {

struct QS_LETTER {
  int code = 0;
  float left = 0, top = 0, right = 0, bottom = 0;  // rectangle on the page in texture coordinates
  int width = 0, height = 0;                       // pixels
  int xOffset = 0;                                 // read, not applied
  int yOffset = 0;
};

class QC_FONT {
 public:
  // Hears every text that Render (and so fRender) draws: the font, the pen position as given (inside
  // fRenderInTransform relative to the transform) and the text as UTF-8. Empty unless set; tests see
  // through it what a screen shows.
  static inline std::function<void(const QC_FONT& font, float x, float y, const std::string& text)> _textDrawn;

  // Characters a widget's or a screen's own font buffers: more than any one text it draws.
  static constexpr int OWN_BUFFER = 600;

  // Reads the description ("common" with "lineHeight", "chars" with one "char" per letter) over the
  // caller's page texture, which the font never releases; text buffers of `bufferSize` characters.
  QC_FONT(const pugi::xml_node& description, QS_TEXTURE* page, int bufferSize);
  // Fonts cannot be read from a file: says so in a message box and leaves a font without letters.
  QC_FONT(const char* fileName, int size);
  ~QC_FONT();
  QC_FONT(const QC_FONT&) = delete;
  QC_FONT& operator=(const QC_FONT&) = delete;

  // 1, or -1 when the description holds no letter.
  int Load(const pugi::xml_node& description, QS_TEXTURE* page);
  // -1: not supported.
  int Load(const char* fileName);

  // Formats printf-style into the font's buffer (cut at its size) and draws the result.
  void fRender(float x, float y, const char* format, ...) __attribute__((format(printf, 4, 5)));
  void fRender(float x, float y, const wchar_t* format, ...);
  // Draws the text as it is, aligned by the font's hot spot; line feeds start new lines.
  void Render(float x, float y, const char* text);
  void Render(float x, float y, const wchar_t* text);
  // Draws the text as it is, placed by the transform and aligned by `spot` for this call only.
  void fRenderInTransform(const QS_TRANSFORM3* transform, QETEC::HOT_SPOT spot, const wchar_t* text);
  // Runs `draw` with the letters placed by the transform and aligned by `spot`: pens given to
  // fRenderLetter inside it are relative to the transform.
  void fRenderInTransform(const QS_TRANSFORM3* transform, QETEC::HOT_SPOT spot, const std::function<void()>& draw);
  // Draws one letter with its pen at (x, y); its width, or 0 when the font lacks it.
  int fRenderLetter(int code, float x, float y);

  void fSetColor(uint32_t argb);
  uint32_t fGetColor() const;
  // Scales the letters; wide text also advances by the scaled widths.
  void fSetSize(float factor);
  void fSetHotSpot(QETEC::HOT_SPOT spot) { m_hotSpot = spot; }
  QETEC::HOT_SPOT fGetHotSpot() const { return m_hotSpot; }
  int fGetLineHeight() const { return m_lineHeight; }
  int fGetLetterSpacing() const { return m_letterSpacing; }
  // Pixels added to every letter's advance.
  void fSetLetterSpacing(int spacing) { m_letterSpacing = spacing; }
  // How far text anchored on the middle row is raised: one line by the line height over this.
  void fSetVerticalCenterDivisor(float divisor) { m_middleDivisor = divisor; }
  float fGetVerticalCenterDivisor() const { return m_middleDivisor; }
  // Pixels a character that the wide estimate counts; 0 before a letter is loaded.
  int fGetEstimateWidth() const { return m_estimateWidth; }
  // Null when missing.
  const QS_LETTER* fGetLetter(int code) const;
  const QS_LETTER* fGetFirstLetter() const;
  // 0 when missing.
  int fGetLetterWidth(int code) const;
  // The page texture the letters are drawn from; null before a description is loaded.
  QS_TEXTURE* fGetPage() const { return m_sprite ? m_sprite->texture : nullptr; }

  // Width of the first line in pixels, unscaled; a missing letter adds only the spacing.
  int GetLineLen(const char* text) const;
  // An estimate, not a measure: 20 pixels a character of the whole text.
  int GetLineLen(const wchar_t* text) const;
  // Width of the first line in pixels, scaled as wide text is drawn.
  int fGetLineLenPix(const wchar_t* text) const;
  int GetLinesCount(const char* text) const;
  int GetLinesCount(const wchar_t* text) const;
  // Characters before the first line feed.
  int GetStringLen(const char* text) const;
  // Where the hot spot moves a text from its pen position.
  int GetSpeshalOffsetX(const char* text) const;
  int GetSpeshalOffsetX(const wchar_t* text) const;
  int GetSpeshalOffsetY(const char* text) const;
  int GetSpeshalOffsetY(const wchar_t* text) const;

 private:
  int sOffsetX(int lineLength) const;
  int sOffsetY(int lines, bool wide) const;
  float sScaleX() const;

  std::unique_ptr<QC_SPRITE> m_sprite;
  int m_letterCount = 0;
  int m_letterSpacing = 0;
  int m_lineHeight = 0;
  int m_estimateWidth = 0;
  std::map<int, QS_LETTER> m_letters;
  std::vector<char> m_text;
  std::vector<wchar_t> m_wideText;
  int m_pageWidth = 0;
  int m_pageHeight = 0;
  QETEC::HOT_SPOT m_hotSpot = QETEC::TOP_LEFT;
  float m_middleDivisor = 4.0f;
  int m_bufferSize = 0;
};

}  // namespace QEL
