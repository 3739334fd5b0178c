#pragma once
// A label of one wide text in a bitmap font, placed by its own transform and anchored by a hot spot.
// Its size follows its text and font; it reports nothing.
#include <memory>
#include <string>

#include "_src/QETEC.h"
#include "framework/PRIMITIVES/QFONT.h"
#include "framework/gui/QGUI_OBJECT.h"

namespace pugi {
class xml_node;
}

namespace QEL {

struct QS_TEXTURE;

class QC_GUI_WLABEL : public QC_GUI_OBJECT {
 public:
  // Kept for whoever made the label (the GUI description loader keeps the font's name here).
  std::string fontName;

  // No font: it draws nothing and measures 0 by 0.
  explicit QC_GUI_WLABEL(int id);
  // The font stays the caller's.
  QC_GUI_WLABEL(int id, QC_FONT* font, const std::wstring& text);
  // Builds and owns a font from the description over the page texture.
  QC_GUI_WLABEL(int id, const pugi::xml_node& fontDescription, QS_TEXTURE* fontTexture, const std::wstring& text);

  void OnRender() override;
  // The pixel width of the text's first line.
  float fGetWidth() const override;
  // One line, whatever the text holds.
  float fGetHeight() const override;

  // The caller's font from now on; a font the label built goes at once.
  void fSetFont(QC_FONT* font);
  QC_FONT* fGetFont() const { return m_font; }
  void fSetText(const std::wstring& text) { m_text = text; }
  std::wstring fGetText() const { return m_text; }
  void fSetAlignment(QETEC::HOT_SPOT alignment) { m_alignment = alignment; }
  QETEC::HOT_SPOT fGetAlignment() const { return m_alignment; }
  void fSetTextId(int id) { m_textId = id; }
  int fGetTextId() const { return m_textId; }

 private:
  std::wstring m_text;
  QC_FONT* m_font = nullptr;
  QETEC::HOT_SPOT m_alignment = QETEC::CENTER;
  std::unique_ptr<QC_FONT> m_ownFont;
  int m_textId = 0;
};

}  // namespace QEL
