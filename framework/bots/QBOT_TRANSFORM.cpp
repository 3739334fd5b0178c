/*
 * Turns, scales and swings values over time, each robot stepped by sfDt per update. Rotate and
 * scale count down a delay, then add direction x speed x dt each step; only scale snaps to its
 * target at the end. The swing sums a cosine into a float. The switch lerps its node from a copied
 * start pose to one of two stored poses, with its update level as the running flag.
 */
#include "framework/bots/QBOT_TRANSFORM.h"

#include <cmath>

#include "_src/QMATH.h"

namespace QEL {

QC_BOT_ROTATE_ON::QC_BOT_ROTATE_ON(QS_TRANSFORM3* node, float time, float speed, float rx, float ry, float rz,
                                   float delay)
    : QC_BOT("bot_rotate"), m_node(node), m_direction(rx, ry, rz), m_timeLeft(time), m_speed(speed),
      m_delayLeft(delay) {
  if (fDeriveTimeAndSpeed(m_direction.fLength(), m_timeLeft, m_speed)) m_direction.fNormalize();
}

int QC_BOT_ROTATE_ON::fUpdate() {
  const float dt = sfDt;
  // The direction is fixed at construction, so nothing is measured when the delay ends; the update
  // in which it ends does not turn.
  if (m_delayLeft > 0) {
    m_delayLeft -= dt;
    return BASE_RESULT_CONTINUE;
  }
  if (m_timeLeft > 0) {
    const QS_VECTOR3 turn = m_direction * (dt * m_speed);
    m_node->fRotate(turn.x, turn.y, turn.z);
    m_timeLeft -= dt;
    return BASE_RESULT_CONTINUE;
  }
  sFireEndEventOnce();
  return BASE_RESULT_FINISHED;
}

QC_BOT_ROTATE_TO::QC_BOT_ROTATE_TO(QS_TRANSFORM3* node, float time, float speed, float rx, float ry, float rz,
                                   float delay)
    : QC_BOT_ROTATE_ON(node, time, speed, rx - node->rotation.x, ry - node->rotation.y, rz - node->rotation.z,
                       delay) {}

QC_BOT_SCALE::QC_BOT_SCALE(QS_TRANSFORM3* node, float time, float speed, float x, float y, float z, float delay)
    : QC_BOT("bot_scale"), m_node(node), m_timeLeft(time), m_speed(speed), m_target(x, y, z), m_delayLeft(delay) {
  if (m_delayLeft <= 0) fInit();
}

void QC_BOT_SCALE::fInit() {
  m_direction = m_target - m_node->scale;
  // Example: scale 1 to 3 with neither given keeps the change of 2 unnormalised, so dt 0.25 adds
  // 0.5 per step for four steps before the snap.
  if (m_timeLeft == 0 && m_speed == 0) {
    // The whole change at full length in one second.
    m_timeLeft = 1;
    m_speed = 1;
  } else if (fDeriveTimeAndSpeed(m_direction.fLength(), m_timeLeft, m_speed)) {
    m_direction.fNormalize();
  }
}

int QC_BOT_SCALE::fUpdate() {
  const float dt = sfDt;
  if (m_delayLeft > 0) {
    m_delayLeft -= dt;
    if (m_delayLeft <= 0) fInit();
    return BASE_RESULT_CONTINUE;
  }
  if (m_timeLeft > 0) {
    const QS_VECTOR3 change = m_direction * (m_speed * dt);
    m_node->fAddScale(change.x, change.y, change.z);
    m_timeLeft -= dt;
    return BASE_RESULT_CONTINUE;
  }
  m_node->fSetScale(m_target.x, m_target.y, m_target.z);
  sFireEndEventOnce();
  return BASE_RESULT_FINISHED;
}

// A negative elapsed time is the delay still to wait. The rate is the slope factor of amplitude x
// sin(t / period factor); a period factor of 0 gives a rate of 0, so nothing is divided by 0.
QC_BOT_SWING::QC_BOT_SWING(float* target, float amplitude, float phase, float periodFactor, float delay)
    : QC_BOT("bot_swing"),
      m_target(target),
      m_amplitude(amplitude),
      m_phase(phase),
      m_periodFactor(periodFactor),
      m_elapsed(-delay),
      m_rate(periodFactor != 0 ? amplitude / periodFactor : 0) {}

int QC_BOT_SWING::fMessage(int message, float, float, float, unsigned long) {
  return message == BASE_MESSAGE_UPDATE ? fUpdate() : BASE_RESULT_CONTINUE;
}

int QC_BOT_SWING::fUpdate() {
  const float dt = sfDt;
  if (m_periodFactor == 0) return BASE_RESULT_CONTINUE;
  // With a delay of 0, elapsed starts at 0, not below it, so this branch and its phase jump are
  // skipped and the swing starts from elapsed 0.
  if (m_elapsed < 0) {
    m_elapsed += dt;
    if (m_elapsed < 0) return BASE_RESULT_CONTINUE;
    m_elapsed = m_phase;
    *m_target += m_phase / m_periodFactor * m_amplitude * 0.85f;
    return BASE_RESULT_CONTINUE;
  }
  // Each step adds rate x cos(elapsed / period factor) x dt, the slope of amplitude x sin(elapsed
  // / period factor), so the float tracks that sine step by step.
  m_elapsed += dt;
  *m_target += std::cos(m_elapsed / m_periodFactor) * m_rate * dt;
  return BASE_RESULT_CONTINUE;
}

QC_BOT_SWITCH::QC_BOT_SWITCH(QS_TRANSFORM3* node, float switchTime, QS_TRANSFORM3 poseA, QS_TRANSFORM3 poseB,
                             float delay)
    : QC_BOT("bot_switch"),
      m_node(node),
      m_poseA(poseA),
      m_poseB(poseB),
      m_goal(&m_poseA),
      m_switchTime(switchTime),
      m_duration(switchTime),
      m_delay(delay),
      m_delayLeft(delay) {
  m_updateLevel = 0;
  m_renderLevel = 0;
}

void QC_BOT_SWITCH::fSwitch(bool towardB) {
  m_goal = towardB ? &m_poseB : &m_poseA;
  // The start pose's parent stays as it is.
  m_startPose.hot = m_node->hot;
  m_startPose.rotation = m_node->rotation;
  m_startPose.scale = m_node->scale;
  m_startPose.position = m_node->position;
  // This is read before the level is set to 1. With a switch time of 2, turning back after 0.5
  // takes 0.5. Turning back while still in the delay gives 0, and the switch ends on the first
  // step after the delay.
  m_duration = fIsRunning() ? m_elapsed : m_switchTime;
  m_elapsed = 0;
  m_delayLeft = m_delay;
  m_updateLevel = 1;
}

void QC_BOT_SWITCH::fSwitch() { fSwitch(m_goal != &m_poseB); }

int QC_BOT_SWITCH::fUpdate() {
  if (!fIsRunning()) return BASE_RESULT_CONTINUE;
  const float dt = sfDt;
  if (m_delayLeft > 0) {
    m_delayLeft -= dt;
    return BASE_RESULT_CONTINUE;
  }
  m_elapsed += dt;
  // A duration of 0 ends on the first step after the delay, so the division below never sees it.
  if (m_elapsed >= m_duration) {
    m_updateLevel = 0;
    TOOLS::MATH::fLerp(m_node, &m_startPose, m_goal, 1);
    sFireEndEvent();
  } else {
    TOOLS::MATH::fLerp(m_node, &m_startPose, m_goal, m_elapsed / m_duration);
  }
  return BASE_RESULT_CONTINUE;
}

}  // namespace QEL
