#pragma once
// Stand-alone button and check box, outside any widget tree: the owner calls fUpdate and fRender once a
// frame. Both draw from a texture of five equal frames in one row, one per QETEC::BTNSTATE.
#include <memory>

#include "_src/QETEC.h"
#include "_src/QMATRIX.h"
#include "_src/QVECTOR.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/gui/QGUI_INPUT.h"
#include "framework/gui/QUI.h"

namespace QEL {

class QS_EVENT;
struct QS_TEXTURE;

// What fUpdate returns in the update that completes a click of either mouse button.
constexpr int BUTTON_CLICKED = -102;

// What the auto controls fire, with 0; each null until set.
struct QS_AUTO_HOOKS {
  QS_EVENT* enter = nullptr;
  QS_EVENT* leave = nullptr;
  QS_EVENT* down = nullptr;
  QS_EVENT* leftClick = nullptr;
  QS_EVENT* rightClick = nullptr;
};

class QC_AUTOBUTTON5 {
 public:
  QS_AUTO_HOOKS hooks;

  // A given transform is shared, not owned, and receives the sprite's hot point; without one the
  // button makes its own. A width of 0 is a fifth of the texture, a height of 0 the texture's height;
  // a circle given no height is as high as it is wide. The input state must exist first and outlive
  // the button.
  QC_AUTOBUTTON5(QS_TEXTURE* texture, QS_TRANSFORM3* transform, UI_TYPE type, float width, float height);
  // The texture comes from the renderer's file loader; the button never releases it.
  QC_AUTOBUTTON5(const char* textureFile, QS_TRANSFORM3* transform, UI_TYPE type, float width, float height);
  ~QC_AUTOBUTTON5();
  QC_AUTOBUTTON5(const QC_AUTOBUTTON5&) = delete;
  QC_AUTOBUTTON5& operator=(const QC_AUTOBUTTON5&) = delete;

  void fInitByTexture(QS_TEXTURE* texture, QS_TRANSFORM3* transform, UI_TYPE type, float width, float height);

  // BUTTON_CLICKED on the update where a press that began on the button is released over it;
  // entering with the left button going down gives 2, entering otherwise 1; else 0. Selected and
  // inactive buttons ignore the mouse.
  int fUpdate();
  // Back to normal; these four leave the held buttons as they are.
  void fActivate();
  void fSelect();
  void fUnSelect();
  void fSetNotActive();
  void UpdateFrame();

  // Draws the current frame with the transform's parent chain applied.
  void fRender();
  void fSetPos(float x, float y);
  QS_VECTOR2 fGetPos() const;
  // Resizes the sprite and the hit shape (a circle's radius is half the width) and re-anchors the
  // sprite at `spot`.
  void fSetSize(int width, int height, QETEC::HOT_SPOT spot);
  void fSetParentTransform(QS_TRANSFORM3* parent);
  QC_SPRITE* fGetSprite() const { return m_sprite.get(); }
  const QC_UI* fGetHitShape() const { return m_hit.get(); }
  QS_TRANSFORM3* fGetTransform() const { return m_transform; }
  QETEC::BTNSTATE fGetState() const { return m_state; }
  // Whole pixels, cut toward zero.
  int fGetWidth() const;
  int fGetHeight() const;

 private:
  void sLeave();
  void sPress(bool& held);
  // Ends a press of one button: BUTTON_CLICKED, the click hook unless the other button is held.
  int sClick(bool& held, bool otherHeld, QS_EVENT* click);

  bool m_leftHeld = false;
  bool m_rightHeld = false;
  QETEC::BTNSTATE m_state = QETEC::BTNSTATE_NORMAL;
  std::unique_ptr<QC_SPRITE> m_sprite;
  std::unique_ptr<QC_UI> m_hit;
  QS_TRANSFORM3* m_transform = nullptr;
  QS_MOUSE_POINTERS m_mouse;
  std::unique_ptr<QS_TRANSFORM3> m_ownTransform;
};

class QC_AUTOCHECKBOX5 {
 public:
  QS_AUTO_HOOKS hooks;

  // A box of a fifth of the texture's width by its height, centred on its own transform. The input
  // state must exist first and outlive the box.
  explicit QC_AUTOCHECKBOX5(QS_TEXTURE* texture);
  // The sprite loads the file itself.
  explicit QC_AUTOCHECKBOX5(const char* textureFile);
  QC_AUTOCHECKBOX5(const QC_AUTOCHECKBOX5&) = delete;
  QC_AUTOCHECKBOX5& operator=(const QC_AUTOCHECKBOX5&) = delete;

  // BUTTON_CLICKED on the update where a press that began on the box is released: the box turns
  // checked, or unchecked when it was checked and the other button is not held. Else 0.
  int fUpdate();
  // A checked box draws its background frame (away, hovered, hovered and held) and the check mark
  // over it.
  void fRender();

  bool fIsChecked() const { return m_state == QETEC::BTNSTATE_SELECTED; }
  bool fGetIsSelected() const { return fIsChecked(); }
  // Shows that state's frame at once; fires nothing.
  void fSetState(QETEC::BTNSTATE state);
  QETEC::BTNSTATE fGetState() const { return m_state; }
  void fSetPos(float x, float y);
  QS_VECTOR2 fGetPos() const;
  QC_SPRITE* fGetSprite() const { return m_sprite.get(); }
  QS_TRANSFORM3* fGetTransform() const { return m_transform.get(); }

 private:
  void sInit();
  // Holds each button that went down over the box and fires down; `press` also makes the state 2.
  void sTakePresses(bool press);
  // What states 1 and 2 do: leave, or take presses while over.
  void sHover(bool over);
  // Ends a press of one button in state 2 or 3.
  int sRelease(bool& held, bool otherHeld, QS_EVENT* click);

  bool m_hovered = false;
  bool m_leftHeld = false;
  bool m_rightHeld = false;
  QETEC::BTNSTATE m_state = QETEC::BTNSTATE_NORMAL;
  std::unique_ptr<QS_TRANSFORM3> m_transform;
  std::unique_ptr<QC_SPRITE> m_sprite;
  std::unique_ptr<QC_UI> m_hit;
  QS_MOUSE_POINTERS m_mouse;
};

}  // namespace QEL
