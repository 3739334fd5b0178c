#pragma once
// A scroll bar drawn from a strip of twelve pieces (the sliders' pieces). It lays its pieces out once,
// when it is made, from its two anchors at the widget's origin; it holds no value and takes no input.
#include <memory>

#include "_src/QVECTOR.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/gui/QGUI_INPUT.h"
#include "framework/gui/QGUI_OBJECT.h"
#include "framework/gui/QUI.h"

namespace QEL {

struct QS_TEXTURE;

class QC_GUI_SCROLL_BAR12 : public QC_GUI_OBJECT {
 public:
  QC_GUI_SCROLL_BAR12(int id, QS_TEXTURE* texture);
  // Gives the strip back to the loader.
  ~QC_GUI_SCROLL_BAR12() override;

  void fInit(QS_TEXTURE* texture);
  // The pieces, then a red centre, green and blue corner markers for each element's hit shape.
  void OnRender() override;

  QC_SPRITE* fGetTrackSprite() const { return m_trackSprite.get(); }
  QC_SPRITE* fGetDecSprite() const { return m_decSprite.get(); }
  QS_TEXTURE* fGetTexture() const { return m_texture; }

 private:
  QS_TEXTURE* m_texture = nullptr;
  int m_decState = 0, m_incState = 0, m_rollerState = 0;
  std::unique_ptr<QC_SPRITE> m_decSprite, m_incSprite, m_rollerSprite;
  std::unique_ptr<QC_SPRITE> m_startCapSprite, m_endCapSprite, m_trackSprite;
  QS_VECTOR2 m_unitStep;
  QS_VECTOR2 m_offset;
  QS_VECTOR2 m_direction;
  std::unique_ptr<QS_TRANSFORM3> m_decTransform, m_incTransform, m_rollerTransform;
  std::unique_ptr<QC_UI> m_decShape, m_incShape, m_rollerShape;
  QS_MOUSE_POINTERS m_mouse;
};

}  // namespace QEL
