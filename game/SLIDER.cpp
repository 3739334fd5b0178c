/*
 * Couples a progress bar, which holds the value in percent, with a knob sprite drawn on it; the
 * slider owns both and deletes them. Changing the percent or the position goes from bar to knob
 * through sPlaceKnob, while a drag goes the other way: fUpdate moves the knob under the mouse and
 * writes the percent back from where it stands.
 */
#include "game/SLIDER.h"

#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/gui/QPROGRESS.h"
#include "platform/QINPUT.h"
#include "platform/QVKEYS.h"

using namespace QEL;

namespace {
constexpr int BAR_ID = 34;
}

SLIDER::SLIDER(QS_TEXTURE* bar_picture, QS_TEXTURE* knob_picture)
    : bar(new QC_GUI_PROGRESS_BAR(BAR_ID, bar_picture)), knob(new QC_SPRITE(knob_picture)) {}

SLIDER::~SLIDER() {
  delete bar;
  delete knob;
}

// The arguments are ignored: the knob placement and the drag both count in percent of 100.
void SLIDER::fSetMinMax(float, float) { bar->fSetMinMax(0, 100); }

float SLIDER::sWidth() const { return bar->fGetSize().x; }

// The bar's position is its centre, so its left edge lies half a width to the left.
float SLIDER::sLeft() const { return bar->fGetPos().x - sWidth() / 2; }

void SLIDER::sPlaceKnob() {
  // Example: bar centre 400, width 200, percent 25 gives left 300 and the knob at 350.
  knob->fSetPos(sLeft() + sWidth() * bar->fGetPercent() / 100, bar->fGetPos().y, 0);
}

void SLIDER::fSetPercent(float percent) {
  bar->fSetPercent(percent);
  sPlaceKnob();
}

float SLIDER::fPercentGet() const { return bar->fPercentGet(); }

QS_VECTOR2 SLIDER::fGetPos() const { return bar->fGetPos(); }

void SLIDER::fSetPos(float x, float y) {
  bar->fSetPos(x, y, 0);
  sPlaceKnob();
}

int SLIDER::fUpdate() {
  if (qcINPUT->fKeyUp(QVK_LBUTTON)) {
    // The release ends the drag where the previous update left the knob.
    const bool ended = dragging;
    dragging = false;
    if (ended) return 1;
  }
  const QS_VECTOR2 at = knob->fGetPos();
  const float width = knob->fGetWidth();
  const float height = knob->fGetHeight();
  // A press starts a drag only inside the knob's frame, which is centred on the knob's position.
  if (qcINPUT->fKeyDown(QVK_LBUTTON) && qcINPUT->fIsMouseInFrame(at.x - width / 2, at.y - height / 2, width, height))
    dragging = true;
  if (!dragging) return 0;

  const float left = sLeft();
  const float right = left + sWidth();
  float x = static_cast<float>(qcINPUT->fGetMousePosX());
  // Both clamps keep the whole knob on the bar and cut to whole pixels; with left 300 and a knob
  // 20 wide, x stays at least 310.
  if (x < left + width / 2) x = static_cast<float>(static_cast<int>(left + width / 2));
  if (x > right - width / 2) x = static_cast<float>(static_cast<int>(right - width / 2));
  knob->fSetPos(x, at.y, 0);
  // The percent is measured from the bar's left edge to the knob's centre and cut to a whole
  // number: x 310, left 300, width 200 gives 5.
  bar->fSetPercent(static_cast<float>(static_cast<int>((x - left) / sWidth() * 100)));
  return 1;
}

void SLIDER::fRender() {
  bar->fRender();
  knob->fRender();
}
