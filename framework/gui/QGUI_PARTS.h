#pragma once
// What the tree widgets share beyond the widget base: the renderer's default texture for widgets made
// without one, handing a texture back to the resource loader, and firing a widget's hooks.
#include <cmath>

#include "_src/VORTAN.h"
#include "platform/QRENDER.h"

namespace QEL {

// The renderer's default texture; null when no renderer exists.
inline QS_TEXTURE* fGuiDefaultTexture() {
  return QC_RENDER::_context ? QC_RENDER::_context->fGetDefaultTexture() : nullptr;
}

// Gives one subscription of the texture back through _eResourceRelease.
inline void fGuiReleaseTexture(const QS_TEXTURE* texture) {
  QS_EVENT::fRun(_eResourceRelease, reinterpret_cast<EVENT_VALUE>(texture));
}

// Fires a hook with an object's address as the value; a null hook does nothing.
inline void fGuiFire(const QS_EVENT* hook, const void* self) {
  if (hook) QS_EVENT::fRun(hook, reinterpret_cast<EVENT_VALUE>(self));
}

// A position cut to a whole pixel toward zero, held within int (a transform chain can grow without
// bound); not-a-number gives 0.
inline int fGuiPixel(float v) {
  if (std::isnan(v)) return 0;
  constexpr float limit = 2147483520.0f;  // the largest float below INT_MAX
  return static_cast<int>(v < -limit ? -limit : (v > limit ? limit : v));
}

}  // namespace QEL
