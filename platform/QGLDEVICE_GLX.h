#pragma once
// Showing part of a window's back buffer without a swap: GLX_MESA_copy_sub_buffer through libepoxy's GLX
// side. Kept apart from the device because Xlib's headers define macros that would leak into it.
#include <vector>

#include "platform/QRENDER_DEVICE.h"

namespace QEL {

// True when the current context is a GLX one whose windows can show part of their back buffer.
bool fGlxCanShowPart();
// Copies each area of the current window's back buffer, `height` pixels high, to what the window shows.
void fGlxShowPart(const std::vector<QS_SCISSOR>& areas, int height);

}  // namespace QEL
