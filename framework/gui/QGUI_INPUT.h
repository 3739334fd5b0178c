#pragma once
// How widgets read the input state: the mouse position through pointers taken when the widget is
// made, key and button changes of this update from the current input state.
#include "framework/gui/QUI.h"
#include "platform/QINPUT.h"

namespace QEL {

struct QS_MOUSE_POINTERS {
  // The input state's mouse position; both null when no input state exists yet.
  const int* x = nullptr;
  const int* y = nullptr;

  QS_MOUSE_POINTERS() {
    if (const QC_INPUT* input = QC_INPUT::_context) {
      x = &input->fGetMouse().position.x;
      y = &input->fGetMouse().position.y;
    }
  }

  // Whether the mouse is over the shape.
  bool fOver(const QC_UI& shape) const {
    return x && y && shape.fTestPoint(static_cast<float>(*x), static_cast<float>(*y));
  }
};

// Whether `key` (a virtual-key code; mouse buttons 1, 2, 4) went down, or up, in this update.
inline bool fWentDown(int key) { return QC_INPUT::_context && QC_INPUT::_context->fKeyDown(key); }
inline bool fWentUp(int key) { return QC_INPUT::_context && QC_INPUT::_context->fKeyUp(key); }

}  // namespace QEL
