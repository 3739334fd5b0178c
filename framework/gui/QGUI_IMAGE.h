#pragma once
// Passive tree widgets: an image centred on the widget's transform that reports a press while the
// mouse lies over it, and a label drawing one line of narrow text with a bitmap font.
#include <memory>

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

class QC_GUI_IMAGE : public QC_GUI_OBJECT {
 public:
  // Takes over one subscription of the texture, which goes back to the loader with the image.
  QC_GUI_IMAGE(int id, QS_TEXTURE* texture);
  ~QC_GUI_IMAGE() override;

  // 7 whenever the mouse lies over the image; no button is read.
  GUI_MESSAGE* OnKeyDown() override;
  void OnRender() override;
  // The sprite only: the hit rectangle keeps the size it had when the image was made.
  void fSetSize(int width, int height) override;
  float fGetWidth() const override { return m_sprite->fGetWidth(); }
  float fGetHeight() const override { return m_sprite->fGetHeight(); }

  // Gives the old texture back and shows the new one at its own size.
  void fSetTexture(QS_TEXTURE* texture);
  QC_SPRITE* fGetSprite() const { return m_sprite.get(); }
  const QC_UI* fGetHitShape() const { return m_hit.get(); }

 private:
  std::unique_ptr<QC_SPRITE> m_sprite;
  std::unique_ptr<QC_UI> m_hit;
  QS_MOUSE_POINTERS m_mouse;
};

class QC_GUI_LABEL : public QC_GUI_OBJECT {
 public:
  // The text is the caller's and must outlive the label; the font is borrowed and may be null.
  QC_GUI_LABEL(int id, QC_FONT* font, const char* text);
  // Builds a centred font of its own from the description over the page texture.
  QC_GUI_LABEL(int id, const pugi::xml_node& fontDescription, QS_TEXTURE* fontTexture, const char* text);
  // Gives the font's page texture back to the loader; the font itself is not destroyed here unless
  // the label built it.
  ~QC_GUI_LABEL() override;

  // The text at the truncated absolute position, aligned by the font's hot spot, drawn literally.
  void OnRender() override;

  void fSetFont(QC_FONT* font);
  // Reloads the label's font; nothing without one.
  void fSetFont(pugi::xml_node* description, QS_TEXTURE* texture);
  // Text scale.
  void fSetSize(float size);
  void fSetSpot(QETEC::HOT_SPOT spot);
  QC_FONT* fGetFont() const { return m_font; }
  void fSetText(const char* text) { m_text = text; }
  const char* fGetText() const { return m_text; }

 private:
  const char* m_text = nullptr;
  QC_FONT* m_font = nullptr;
  std::unique_ptr<QC_FONT> m_ownFont;
};

}  // namespace QEL
