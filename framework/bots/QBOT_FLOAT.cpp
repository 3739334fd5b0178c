/*
 * Implements the sleep and change-float robots, each stepped with the frame time sfDt.
 */
#include "framework/bots/QBOT_FLOAT.h"

namespace QEL {

QC_BOT_SLEEP::QC_BOT_SLEEP(float* target, QS_EVENT* endEvent, float time, float value)
    : QC_BOT("bot_sleep", endEvent), m_target(target), m_value(value), m_timeLeft(time) {}

int QC_BOT_SLEEP::fUpdate() {
  // Lowered before the test, so a time of 0 or less finishes in the first step.
  m_timeLeft -= sfDt;
  if (m_timeLeft > 0) return BASE_RESULT_CONTINUE;
  if (m_target) *m_target = m_value;
  sFireEndEvent();
  return BASE_RESULT_FINISHED;
}

QC_BOT_CHANGE_FLOAT::QC_BOT_CHANGE_FLOAT(float* target, float amount, float time, float speed, float delay)
    : QC_BOT("bot_blink_change_float"),
      m_target(target),
      m_speed(speed),
      m_timeLeft(time),
      m_amount(amount),
      m_delayLeft(delay) {
  // Derived at construction, before any delay, from the amount as given.
  fDeriveTimeAndSpeed(m_amount, m_timeLeft, m_speed);
}

int QC_BOT_CHANGE_FLOAT::fUpdate() {
  const float dt = sfDt;
  if (m_delayLeft > 0) {
    m_delayLeft -= dt;
    return BASE_RESULT_CONTINUE;
  }
  // Lowered only while positive, so the finishing steps leave it as it is.
  if (m_timeLeft > 0) m_timeLeft -= dt;
  if (m_timeLeft > 0) {
    *m_target += m_speed * dt;
    return BASE_RESULT_CONTINUE;
  }
  sFireEndEvent();
  return BASE_RESULT_FINISHED;
}

}  // namespace QEL
