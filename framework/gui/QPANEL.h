#pragma once
// A tree widget showing a texture as its background that tracks the mouse over it, reports presses and
// clicks and, while movable, follows a drag with the left button; its children move with it.
#include <memory>

#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/gui/QGUI_INPUT.h"
#include "framework/gui/QGUI_OBJECT.h"
#include "framework/gui/QUI.h"

namespace QEL {

struct QS_TEXTURE;

class QC_GUI_PANEL : public QC_GUI_OBJECT {
 public:
  // Fired at each drag step with the panel; null until set.
  QS_EVENT* eventDrag = nullptr;

  // On the renderer's default texture.
  explicit QC_GUI_PANEL(int id);
  // Takes over one subscription of the texture, which goes back to the loader with the panel.
  QC_GUI_PANEL(int id, QS_TEXTURE* texture);
  ~QC_GUI_PANEL() override;

  // Enter (3) and leave (4); while grabbed and movable, a drag step (9) instead.
  GUI_MESSAGE* OnMouseMove() override;
  // A left press over it grabs it: 7. A left press elsewhere takes its focus away.
  GUI_MESSAGE* OnKeyDown() override;
  // A left release anywhere ends the grab; over the focused panel it reports 8.
  GUI_MESSAGE* OnKeyUp() override;
  void OnRender() override;
  void fSetSize(int width, int height) override;
  float fGetWidth() const override { return m_sprite->fGetWidth(); }
  float fGetHeight() const override { return m_sprite->fGetHeight(); }

  // Shows the texture at its own size.
  void fSetTexture(QS_TEXTURE* texture);
  void fSetMovable(bool movable) { m_movable = movable; }
  bool fIsMovable() const { return m_movable; }
  bool fIsGrabbed() const { return m_grabbed; }
  bool fIsHovered() const { return m_hovered; }
  QC_SPRITE* fGetSprite() const { return m_sprite.get(); }
  const QC_UI* fGetHitShape() const { return m_hit.get(); }

 private:
  bool m_hovered = false;
  bool m_grabbed = false;
  int m_width = 0;
  int m_height = 0;
  QS_MOUSE_POINTERS m_mouse;
  int m_grabX = 0;
  int m_grabY = 0;
  std::unique_ptr<QC_SPRITE> m_sprite;
  std::unique_ptr<QC_UI> m_hit;
  bool m_movable = true;
};

}  // namespace QEL
