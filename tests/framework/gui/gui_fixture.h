#pragma once
// Widgets over the recording renderer with scripted input. One frame goes as in the shell: the key
// states age, this frame's input events arrive, then the widgets are polled.
#include <gtest/gtest.h>

#include "framework/PRIMITIVES/drawing/recorded_frame.h"
#include "platform/QINPUT.h"
#include "platform/QVKEYS.h"

namespace qel_test {

class GuiTest : public RecordedFrame {
 protected:
  // Ages the key states: what went down or up in the previous frame is no longer news.
  void nextFrame() { input.fUpdate(); }
  void moveTo(int x, int y) { input.fEventMouseMove(x, y); }
  void press(int key) { input.fEventKeyDown(key); }
  void release(int key) { input.fEventKeyUp(key); }

  // Made before any widget, which takes pointers into it.
  QEL::QC_INPUT input;
};

}  // namespace qel_test
