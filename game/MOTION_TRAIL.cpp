/*
 * Records where a tile's first sprite has been and draws every attached sprite again at each
 * recorded point. Start clears both the points and the sprites, so AddSprite has to come after it.
 * Update adds and drops points once per interval, and Render fades and shrinks the copies from
 * newest to oldest.
 */
#include "game/MOTION_TRAIL.h"

#include "framework/PRIMITIVES/QSPRITE.h"
#include "game/MAHJONG_CONSTS.h"

using namespace QEL;

void MOTION_TRAIL::Start(float collectTime, float interval, int maximumPoints) {
  m_multiply = MAHJONG_CONSTS::GetInstance()->blend_multiply;
  m_tickTimer = m_elapsed = 0;
  m_interval = interval;
  m_maximum = maximumPoints;
  m_points.clear();
  m_collectTime = collectTime;
  m_sprites.clear();
}

void MOTION_TRAIL::Update(float dt) {
  if (m_sprites.empty()) return;
  // dt accumulates until it reaches the interval, and the tick adds the accumulated time rather
  // than dt. With an interval of 0.05 and dt of 0.02, the timer reads 0.02, 0.04, 0.06, and the
  // fourth call ticks with 0.06.
  if (m_interval > m_tickTimer) {
    m_tickTimer += dt;
    return;
  }
  m_elapsed += m_tickTimer;
  m_tickTimer = 0;
  if (m_elapsed < m_collectTime) m_points.push_front(m_sprites.front()->fGetPos());
  // While collecting, a push that reaches the maximum is undone by a pop, so at most maximumPoints
  // - 1 points are kept. After collectTime only pops remain, and the trail empties one point per
  // tick.
  if ((int(m_points.size()) >= m_maximum || m_elapsed >= m_collectTime) && !m_points.empty()) m_points.pop_back();
}

void MOTION_TRAIL::Render() {
  if (m_sprites.empty()) return;
  const float n = float(m_points.size());
  int i = 0;
  for (const QS_VECTOR2& point : m_points) {
    ++i;
    // i runs from 1 to n, so the newest point is nearly opaque and the oldest fully transparent.
    // With n = 4, alpha is 191, 127, 63, 0 and scale is 0.9, 0.8, 0.7, 0.6.
    const float alpha = (1 - i / n) * 255;
    const float scale = 1 - i / (2.5f * n);
    for (QC_SPRITE* sprite : m_sprites) {
      if (m_multiply) sprite->fSetBlendMultiply();
      sprite->fSetColor(uint32_t(alpha) << 24 | 0xFFFFFFu);
      sprite->fRender(point, 0, scale, scale);
      // Colour, scale and blend are put back after each copy so the shared sprite draws normally
      // elsewhere.
      sprite->fSetColor(0xFFFFFFFFu);
      sprite->fSetScale(1, 1, 1);
      if (m_multiply) sprite->fSetBlendNormal();
    }
  }
}
