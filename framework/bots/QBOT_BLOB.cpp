/*
 * Drives the blob robot: after the delay the scale climbs in a line from the start scale. Once it
 * reaches the end scale, each step adds TOOLS::MATH::fDecay's value to the end scale until the
 * duration has passed.
 */
#include "framework/bots/QBOT_BLOB.h"

#include "_src/QMATH.h"

namespace QEL {

QC_BOT_BLOB::QC_BOT_BLOB(QS_TRANSFORM3* target, float duration, float amplitude, float frequency, float decay,
                         float startScale, float endScale, float delay, bool loop)
    : QC_BOT("bot_blob"),
      m_duration(duration),
      m_frequency(frequency),
      m_amplitude(amplitude),
      m_decay(decay),
      m_startScale(startScale),
      m_endScale(endScale),
      m_delay(delay),
      m_loop(loop),
      m_target(target),
      m_delayLeft(delay) {
  m_target->fSetScale(m_startScale, m_startScale, 0);
}

int QC_BOT_BLOB::fUpdate() {
  const float dt = sfDt;
  if (m_delayLeft > 0) {
    m_delayLeft -= dt;
    return BASE_RESULT_CONTINUE;
  }
  if (m_elapsed <= m_duration) {
    // A run of no duration is one step at its end.
    const float t = m_duration > 0 ? m_elapsed / m_duration : 1;
    float s;
    if (m_reached) {
      s = m_endScale + TOOLS::MATH::fDecay(t, m_frequency, m_amplitude, m_decay);
    } else {
      // The rise may pass the end scale; it is drawn as computed.
      s = m_startScale + (m_endScale - m_startScale) * t * m_frequency;
      if (s >= m_endScale) m_reached = true;
    }
    m_target->fSetScale(s, s, 0);
    m_elapsed += dt;
    return BASE_RESULT_CONTINUE;
  }
  if (!m_loop) return BASE_RESULT_FINISHED;
  // A loop waits the full delay again before the climb restarts.
  m_reached = false;
  m_elapsed = 0;
  m_delayLeft = m_delay;
  m_target->fSetScale(m_startScale, m_startScale, 0);
  return BASE_RESULT_CONTINUE;
}

}  // namespace QEL
