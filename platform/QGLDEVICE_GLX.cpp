/*
 * Reports whether the current GLX context supports GLX_MESA_copy_sub_buffer, and copies given
 * areas of its back buffer to the visible window.
 */
#include "platform/QGLDEVICE_GLX.h"

#include <epoxy/glx.h>

namespace QEL {

bool fGlxCanShowPart() {
  Display* display = glXGetCurrentDisplay();
  if (!display || !glXGetCurrentDrawable()) return false;
  return epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer");
}

// With height 600, an area whose top is 100 and bottom is 200 is copied from y 400, spanning 100
// rows.
void fGlxShowPart(const std::vector<QS_SCISSOR>& areas, int height) {
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable window = glXGetCurrentDrawable();
  // With no current GLX display or drawable, nothing is copied.
  if (!display || !window) return;
  // GLX counts rows from the bottom.
  for (const QS_SCISSOR& a : areas)
    glXCopySubBufferMESA(display, window, a.left, height - a.bottom, a.right - a.left, a.bottom - a.top);
}

}  // namespace QEL
