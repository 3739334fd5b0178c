#pragma once
// Buttons and a check box as nodes of a widget tree. They report through the widget message and fire
// the widget hooks (enter, leave, down, up) with the widget itself. QC_GUI_BUTTON5 and
// QC_GUI_CHECKBOX5 draw from a strip of five frames, one per QETEC::BTNSTATE; QC_GUI_BUTTON2 from a
// strip of two (up, down).
#include <memory>

#include "_src/QETEC.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/gui/QGUI_INPUT.h"
#include "framework/gui/QGUI_OBJECT.h"
#include "framework/gui/QUI.h"

namespace QEL {

struct QS_TEXTURE;

// A sprite centred on the widget's transform with a rectangle hit shape over it; the texture goes
// back to the loader with the widget.
class QC_GUI_SPRITE_WIDGET : public QC_GUI_OBJECT {
 public:
  ~QC_GUI_SPRITE_WIDGET() override;
  void OnRender() override;
  float fGetWidth() const override { return m_sprite->fGetWidth(); }
  float fGetHeight() const override { return m_sprite->fGetHeight(); }

  QC_SPRITE* fGetSprite() const { return m_sprite.get(); }
  const QC_UI* fGetHitShape() const { return m_hit.get(); }

 protected:
  // A null texture gives the renderer's default one. The sprite is `width` by the texture's height.
  QC_GUI_SPRITE_WIDGET(int id, int kind, QS_TEXTURE* texture, float width, float hitWidth);
  bool sOver() const { return m_mouse.fOver(*m_hit); }
  void sShowFrame(int columns, int frame) { m_sprite->fSetFrame(columns, 1, frame); }

  std::unique_ptr<QC_SPRITE> m_sprite;
  std::unique_ptr<QC_UI> m_hit;
  QS_MOUSE_POINTERS m_mouse;
};

class QC_GUI_BUTTON5 : public QC_GUI_SPRITE_WIDGET {
 public:
  explicit QC_GUI_BUTTON5(int id);
  QC_GUI_BUTTON5(int id, QS_TEXTURE* texture);

  // Enter (3) and leave (4); entering focuses the button, leaving unfocuses it.
  GUI_MESSAGE* OnMouseMove() override;
  // A left press on the focused, hovered button: 7.
  GUI_MESSAGE* OnKeyDown() override;
  // The release of that press, wherever the mouse is: 8.
  GUI_MESSAGE* OnKeyUp() override;

  // Selected and inactive buttons ignore the mouse until fUnSelect.
  void fSelect();
  void fUnSelect();
  void fSetNotActive();
  void UpdateFrame() { sShowFrame(5, m_state); }
  QETEC::BTNSTATE fGetState() const { return m_state; }

 private:
  bool m_leftPressed = false;
  QETEC::BTNSTATE m_state = QETEC::BTNSTATE_NORMAL;
};

// Down while the left button holds it and the mouse stays over it.
class QC_GUI_BUTTON2 : public QC_GUI_SPRITE_WIDGET {
 public:
  // Fired on press and release with the button itself; null until set.
  QS_EVENT* pressHook = nullptr;
  QS_EVENT* releaseHook = nullptr;

  QC_GUI_BUTTON2(int id, QS_TEXTURE* texture);

  // A left press over it: 7. The release, or the mouse leaving while it is held: 8.
  GUI_MESSAGE* OnUpdate() override;

  void fDownFunc();
  void fUpFunc();
  int fGetState() const { return m_state; }

 private:
  int m_state = 0;  // 0 up, 2 down
};

class QC_GUI_CHECKBOX5 : public QC_GUI_SPRITE_WIDGET {
 public:
  explicit QC_GUI_CHECKBOX5(int id);
  QC_GUI_CHECKBOX5(int id, QS_TEXTURE* texture);

  GUI_MESSAGE* OnMouseMove() override;
  GUI_MESSAGE* OnKeyDown() override;
  // A completed click checks an unchecked box and unchecks a checked one: 8.
  GUI_MESSAGE* OnKeyUp() override;
  // Checked: the background frame by hover and press, then the check mark (frame 3) over it.
  void OnRender() override;
  void fSetSize(int width, int height) override;

  QETEC::BTNSTATE fGetState() const { return m_state; }
  bool fIsChecked() const { return m_state == QETEC::BTNSTATE_SELECTED; }

 private:
  bool m_hovered = false;  // kept only while checked
  bool m_leftPressed = false;
  QETEC::BTNSTATE m_state = QETEC::BTNSTATE_NORMAL;
};

}  // namespace QEL
