#pragma once
// The options panel's volume control: a progress bar showing the level and a knob dragged along it
// with the left mouse button, in whole percent from 0 to 100.
#include "_src/QVECTOR.h"

namespace QEL {
class QC_GUI_PROGRESS_BAR;
class QC_SPRITE;
struct QS_TEXTURE;
}  // namespace QEL

class SLIDER {
 public:
  // The bar (a two-frame strip: background and fill) and the knob, not placed yet.
  SLIDER(QEL::QS_TEXTURE* bar_picture, QEL::QS_TEXTURE* knob_picture);
  ~SLIDER();
  SLIDER(const SLIDER&) = delete;
  SLIDER& operator=(const SLIDER&) = delete;

  // The range is always 0 to 100, whatever is passed.
  void fSetMinMax(float, float);
  // Clamped to 0..100; the knob's centre goes to that spot of the bar, from its left to its right edge.
  void fSetPercent(float percent);
  // 0 to 1.
  float fPercentGet() const;
  QEL::QS_VECTOR2 fGetPos() const;
  // Moves the bar's centre there and the knob with it.
  void fSetPos(float x, float y);
  // 1 while the knob is dragged and in the update of the release that ends the drag, else 0. A drag
  // keeps the whole knob on the bar.
  int fUpdate();
  void fRender();

  QEL::QC_GUI_PROGRESS_BAR* bar = nullptr;
  QEL::QC_SPRITE* knob = nullptr;
  bool dragging = false;

 private:
  // The bar's left edge and width.
  float sLeft() const;
  float sWidth() const;
  void sPlaceKnob();
};
