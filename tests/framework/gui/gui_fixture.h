#pragma once
// Widgets over the recording renderer with scripted input. One frame goes as in the shell: the key
// states age, this frame's input events arrive, then the widgets are polled.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "framework/PRIMITIVES/drawing/recorded_frame.h"
#include "framework/gui/QGUI_OBJECT.h"
#include "platform/QINPUT.h"
#include "platform/QVKEYS.h"
#include "support/scripted_keys.h"

namespace qel_test {

class GuiTest : public RecordedFrame {
 protected:
  // Ages the key states: what went down or up in the previous frame is no longer news.
  void nextFrame() { input.fUpdate(); }
  void moveTo(int x, int y) { input.fEventMouseMove(x, y); }
  void press(int key) { pressKey(input, key); }
  void release(int key) { input.fEventKeyUp(key); }

  // The code a widget reported, 0 for none.
  static int code(const QEL::GUI_MESSAGE* m) { return m ? static_cast<int>(m->second) : 0; }
  // One frame: the mouse to (x, y), these key changes, then the codes of key down, key up and mouse move.
  std::vector<int> poll(QEL::QC_GUI_OBJECT& w, int x, int y, std::initializer_list<int> down = {},
                        std::initializer_list<int> up = {}) {
    nextFrame();
    moveTo(x, y);
    for (int key : down) press(key);
    for (int key : up) release(key);
    return {code(w.fKeyDown()), code(w.fKeyUp()), code(w.fMouseMove())};
  }

  // The quad whose corners start at v[first] spans (left, top) to (right, bottom).
  static void expectQuad(const std::vector<QEL::QS_VERTEX3>& v, size_t first, float left, float top, float right,
                         float bottom) {
    ASSERT_LE(first + 4, v.size());
    EXPECT_EQ(v[first].x, left);
    EXPECT_EQ(v[first].y, top);
    EXPECT_EQ(v[first + 2].x, right);
    EXPECT_EQ(v[first + 2].y, bottom);
  }

  // Made before any widget, which takes pointers into it.
  QEL::QC_INPUT input;
};

}  // namespace qel_test
