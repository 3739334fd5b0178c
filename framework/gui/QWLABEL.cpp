/*
 * Draws one wide text line, with a font either borrowed from the caller or built and owned from a
 * font description, and measures itself by that font.
 */
#include "framework/gui/QWLABEL.h"

#include <pugixml.hpp>

namespace QEL {

namespace {
constexpr int KIND_WLABEL = 13;
}  // namespace

QC_GUI_WLABEL::QC_GUI_WLABEL(int id) : QC_GUI_OBJECT(id) { m_kind = KIND_WLABEL; }

QC_GUI_WLABEL::QC_GUI_WLABEL(int id, QC_FONT* font, const std::wstring& text)
    : QC_GUI_OBJECT(id), m_text(text), m_font(font) {
  m_kind = KIND_WLABEL;
}

QC_GUI_WLABEL::QC_GUI_WLABEL(int id, const pugi::xml_node& fontDescription, QS_TEXTURE* fontTexture,
                             const std::wstring& text)
    : QC_GUI_OBJECT(id),
      m_text(text),
      m_ownFont(std::make_unique<QC_FONT>(fontDescription, fontTexture, QC_FONT::OWN_BUFFER)) {
  m_kind = KIND_WLABEL;
  // m_font is set in the body because it is declared, and so initialised, before m_ownFont.
  m_font = m_ownFont.get();
}

void QC_GUI_WLABEL::OnRender() {
  if (m_font) m_font->fRenderInTransform(m_transform.get(), m_alignment, m_text.c_str());
}

float QC_GUI_WLABEL::fGetWidth() const {
  return m_font ? static_cast<float>(m_font->fGetLineLenPix(m_text.c_str())) : 0.0f;
}

float QC_GUI_WLABEL::fGetHeight() const { return m_font ? static_cast<float>(m_font->fGetLineHeight()) : 0.0f; }

void QC_GUI_WLABEL::fSetFont(QC_FONT* font) {
  // Any font the label built is destroyed unless that same font is passed back.
  if (font != m_ownFont.get()) m_ownFont.reset();
  m_font = font;
}

}  // namespace QEL
