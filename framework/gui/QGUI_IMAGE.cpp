/*
 * Image and label widgets for the tree: the image draws a sprite centred on its transform and
 * reports a press over its hit rectangle; the label draws its text through a bitmap font it
 * borrows or builds. Both hand textures back through fGuiReleaseTexture when destroyed.
 */
#include "framework/gui/QGUI_IMAGE.h"

#include <pugixml.hpp>

#include "framework/gui/QGUI_PARTS.h"

namespace QEL {

namespace {
constexpr int KIND_LABEL = 8;
constexpr int KIND_IMAGE = 9;
}  // namespace

// The sprite keeps the texture's own size; the hit rectangle copies that size once, here.
QC_GUI_IMAGE::QC_GUI_IMAGE(int id, QS_TEXTURE* texture) : QC_GUI_OBJECT(id) {
  m_kind = KIND_IMAGE;
  m_sprite = std::make_unique<QC_SPRITE>(texture, m_transform.get());
  m_sprite->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  m_hit = std::make_unique<QC_UI>(UI_RECTANGLE, m_transform.get(), m_sprite->fGetWidth(), m_sprite->fGetHeight(),
                                  0.0f, nullptr);
}

QC_GUI_IMAGE::~QC_GUI_IMAGE() { fGuiReleaseTexture(m_sprite->texture); }

GUI_MESSAGE* QC_GUI_IMAGE::OnKeyDown() {
  sClearEvent();
  if (m_mouse.fOver(*m_hit)) m_message.second = GUI_EVENT_DOWN;
  return sResult();
}

void QC_GUI_IMAGE::OnRender() { m_sprite->fRenderInAbsolutePos(false, false, false); }

void QC_GUI_IMAGE::fSetSize(int width, int height) {
  m_sprite->fSetSize(static_cast<float>(width), static_cast<float>(height));
  m_sprite->fCalculateHotSpot(QETEC::CENTER, 0, 0);
}

void QC_GUI_IMAGE::fSetTexture(QS_TEXTURE* texture) {
  // The old texture is released first; the sprite then takes the new texture and its size and is
  // re-centred.
  fGuiReleaseTexture(m_sprite->texture);
  m_sprite->fTexInit(texture);
  m_sprite->fCalculateHotSpot(QETEC::CENTER, 0, 0);
}

// ---- QC_GUI_LABEL

QC_GUI_LABEL::QC_GUI_LABEL(int id, QC_FONT* font, const char* text) : QC_GUI_OBJECT(id), m_text(text), m_font(font) {
  m_kind = KIND_LABEL;
}

QC_GUI_LABEL::QC_GUI_LABEL(int id, const pugi::xml_node& fontDescription, QS_TEXTURE* fontTexture, const char* text)
    : QC_GUI_OBJECT(id), m_text(text), m_ownFont(std::make_unique<QC_FONT>(fontDescription, fontTexture, QC_FONT::OWN_BUFFER)) {
  m_kind = KIND_LABEL;
  m_font = m_ownFont.get();
  m_font->fSetHotSpot(QETEC::CENTER);
}

QC_GUI_LABEL::~QC_GUI_LABEL() {
  // The page texture is released for a borrowed font too.
  if (m_font) fGuiReleaseTexture(m_font->fGetPage());
}

void QC_GUI_LABEL::OnRender() {
  if (!m_font || !m_text) return;
  // The absolute position already holds the whole parent chain, so the letters are placed from it
  // alone and never also hung under the label's transform.
  const QS_TRANSFORM3 placement = m_transform->fGetAbsoluteTransform(false, false, false);
  m_font->Render(static_cast<float>(fGuiPixel(placement.position.x)),
                 static_cast<float>(fGuiPixel(placement.position.y)), m_text);
}

void QC_GUI_LABEL::fSetFont(QC_FONT* font) {
  if (!font) return;
  // Switching to another font destroys a font the label built; passing that same font again keeps
  // it.
  if (font != m_ownFont.get()) m_ownFont.reset();
  m_font = font;
  m_font->fSetHotSpot(QETEC::CENTER);
}

void QC_GUI_LABEL::fSetFont(pugi::xml_node* description, QS_TEXTURE* texture) {
  if (m_font && description) m_font->Load(*description, texture);
}

void QC_GUI_LABEL::fSetSize(float size) {
  if (m_font) m_font->fSetSize(size);
}

void QC_GUI_LABEL::fSetSpot(QETEC::HOT_SPOT spot) {
  if (m_font) m_font->fSetHotSpot(spot);
}

}  // namespace QEL
