#include "game/TWEEN_ROBOTS.h"

#include "_src/QMATH.h"
#include "framework/PRIMITIVES/QSPRITE.h"

using namespace QEL;

void FADE_IN_OUT_ROBOT::Start(QC_SPRITE* target, float length, bool in) {
  sprite = target;
  duration = length;
  fade_in = in;
  elapsed = 0;
  active = true;
  sSetAlpha(in ? 0 : 255);
}

void FADE_IN_OUT_ROBOT::Update(float dt) {
  if (!active || !sprite) return;
  elapsed += dt;
  // A frame that alone covers the whole fade, or a fade of no length, ends it.
  if (dt >= duration || elapsed >= duration) return Stop();
  const float t = elapsed / duration;
  sSetAlpha(static_cast<unsigned>((fade_in ? t : 1.0f - t) * 255.0f));
}

void FADE_IN_OUT_ROBOT::Stop() {
  active = false;
  if (sprite) sSetAlpha(fade_in ? 255 : 0);
}

void FADE_IN_OUT_ROBOT::sSetAlpha(unsigned alpha) {
  // Corner 0's colour goes to all four corners: the others' own colours are not kept.
  const uint32_t rgb = sprite->fGetColor(0) & 0x00FFFFFFu;
  sprite->fSetColor((alpha << 24) | rgb);
}

QS_VECTOR2 QUAD_BEZIER_ROBOT::Update(QS_VECTOR2 start, float* elapsed, bool* running, float dt) {
  if (!*running) return QS_VECTOR2();
  if (dt >= duration) {
    // A frame that alone covers the whole path lands on its end; the flag turns off in the next update,
    // or at once for a path of no length.
    if (*elapsed >= duration) *running = false;
    *elapsed = duration;
    return end;
  }
  if (duration > *elapsed) {
    *elapsed += dt;
  } else {
    *elapsed = duration;
    *running = false;
  }
  if (*elapsed >= duration) {
    *elapsed = duration;
    return end;
  }
  return TOOLS::MATH::fQuadBezier(start, control, end, *elapsed / duration);
}
