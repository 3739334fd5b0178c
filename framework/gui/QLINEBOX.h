#pragma once
// One-line text input: a background, a typing area inside it, the text in a bitmap font and a blinking
// caret. A left click in the typing area focuses it; while focused it takes the keys of the input state.
// The width of the typing area bounds what can be typed.
#include <memory>
#include <string>

#include "_src/QETEC.h"
#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/gui/QGUI_INPUT.h"
#include "framework/gui/QGUI_OBJECT.h"
#include "framework/gui/QUI.h"

namespace pugi {
class xml_node;
}

namespace QEL {

struct QS_TEXTURE;

class QC_GUI_LINEBOX : public QC_GUI_OBJECT {
 public:
  // Kept for whoever made the box (the GUI description loader keeps the font's name here).
  std::string fontName;

  // The font is borrowed and may be null: the box then draws no text and measures every text as 0
  // pixels wide. The input state must exist first and outlive the box.
  QC_GUI_LINEBOX(int id, QS_TEXTURE* background, QC_FONT* font);
  // Makes and owns a font from the description over the page texture.
  QC_GUI_LINEBOX(int id, QS_TEXTURE* background, const pugi::xml_node& fontDescription,
                 QS_TEXTURE* fontTexture);
  // Fires _eResourceRelease with the background's texture.
  ~QC_GUI_LINEBOX() override;

  // Reports 7 on the left click that focuses it and 10 when a character is typed.
  GUI_MESSAGE* OnKeyDown() override;
  // Blinks the caret while focused.
  GUI_MESSAGE* OnUpdate() override;
  // With permanent focus: takes the focus and reports 11 every time.
  GUI_MESSAGE* OnMouseMove() override;
  void OnRender() override;
  float fGetWidth() const override { return m_background->fGetWidth(); }
  float fGetHeight() const override { return m_background->fGetHeight(); }

  // The column of the hot spot places the text at the left, the centre or the right of the typing
  // area, always on its middle row; stores 3, 4 or 5.
  void fSetAlignment(QETEC::HOT_SPOT alignment);
  QETEC::HOT_SPOT fGetAlignment() const { return m_alignment; }
  // Margins of the typing area inside the background, in pixels.
  void fSetInputArea(float left, float top, float right, float bottom);
  void fSetMargin(float margin) { fSetInputArea(margin, margin, margin, margin); }

  // Refused, changing nothing, when longer than the max length or wider than the typing area; the
  // forbidden characters are not looked at. The caret goes to 0.
  void fSetText(const std::wstring& text);
  std::wstring fGetText() const { return m_text; }
  bool fIsEmpty() const { return m_text.empty(); }
  void fClear();
  // 0 means no limit.
  void fSetMaxLen(int length);
  int fGetMaxLen() const { return m_maxLength; }
  void fSetForbiddenSymbols(const std::wstring& symbols) { m_forbidden = symbols; }
  std::wstring fGetForbiddenSymbols() const { return m_forbidden; }
  // False for a forbidden character and for one the font has no letter for.
  bool fIsAcceptableSymbol(wchar_t c) const;
  // Borrowed; a font the box made itself is released.
  void fSetFont(QC_FONT* font);
  QC_FONT* fGetFont() const { return m_font; }

  void fSetCarryBlinkTime(float seconds);
  float fGetCarryBlinkTime() const { return m_blinkTime; }
  void fSetCarryVisible(bool visible) { m_caretVisible = visible; }
  bool fGetCarryVisible() const { return m_caretVisible; }
  // Clamped to the text.
  void fSetCarryPosition(int position);
  int fGetCarryPosition() const { return m_caret; }
  // Shows the caret and restarts its blink.
  void resetStateOfCarry();
  void fSetPermanentFocus(bool permanent) { m_permanentFocus = permanent; }

  const QC_UI* fGetInputArea() const { return m_area.get(); }
  QS_TRANSFORM3* fGetTextTransform() const { return m_textTransform.get(); }
  QC_SPRITE* fGetBackground() const { return m_background.get(); }

  // Draws the text with the caret before character `caret`, pens relative to the font's placement.
  void renderText(int caret);
  void renderTextInTransform(QS_TRANSFORM3* transform, QETEC::HOT_SPOT spot, int caret);

 private:
  void init(QS_TEXTURE* background, QC_FONT* font);
  // Pixel width of a text in the font; 0 without a font.
  int sTextWidth(const std::wstring& text) const;
  // Compared unsigned, so a negative max length limits nothing.
  bool sWithinMaxLen(size_t length) const;
  void sType(int key);

  std::wstring m_text;
  std::wstring m_forbidden;
  std::unique_ptr<QS_TRANSFORM3> m_areaTransform;
  std::unique_ptr<QC_UI> m_area;
  QC_FONT* m_font = nullptr;
  std::unique_ptr<QC_SPRITE> m_background;
  QS_MOUSE_POINTERS m_mouse;
  std::unique_ptr<QS_TRANSFORM3> m_textTransform;
  QETEC::HOT_SPOT m_alignment = QETEC::MIDDLE_LEFT;
  int m_caret = 0;
  int m_maxLength = 0;
  bool m_caretVisible = true;
  bool m_permanentFocus = false;
  float m_blinkTime = 0;
  float m_blinkTimer = 0;
  std::unique_ptr<QC_FONT> m_ownFont;
  float m_marginLeft = 0, m_marginTop = 0, m_marginRight = 0, m_marginBottom = 0;
};

}  // namespace QEL
