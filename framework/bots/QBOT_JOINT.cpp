/*
 * Implements three robots that tie a follower node to a leader. The follow robot closes a share of
 * the gap each step; the rigid joint keeps the offset measured when the delay ends; the distance
 * joint keeps the distance so measured while the angle follows the follower's own motion. A time
 * of 0 runs each without end.
 */
#include "framework/bots/QBOT_JOINT.h"

#include <cmath>

namespace QEL {

QC_BOT_FOLLOW::QC_BOT_FOLLOW(QS_TRANSFORM3* follower, QS_TRANSFORM3* leader, float rate, float time,
                             bool stopWhenClose, float delay)
    : QC_BOT("bot_follow"),
      m_follower(follower),
      m_leader(leader),
      m_rate(rate),
      m_delayLeft(delay),
      m_timeLeft(time),
      m_forever(time == 0),
      m_stopWhenClose(stopWhenClose) {}

int QC_BOT_FOLLOW::fUpdate() {
  const float dt = sfDt;
  if (m_delayLeft > 0) {
    m_delayLeft -= dt;
    return BASE_RESULT_CONTINUE;
  }
  if (m_timeLeft > 0 || m_forever) {
    const QS_VECTOR3 gap = m_leader->position - m_follower->position;
    // The share is dt times rate: rate 2 at dt 0.1 closes 20% of the gap per step, and a product
    // of 1 lands on the leader.
    m_step = gap * (dt * m_rate);
    m_follower->fMove(m_step.x, m_step.y, m_step.z);
    // The gap is the one before this move; once it is under 1, the time is cleared below 0 and the
    // next step finishes.
    if (m_stopWhenClose && gap.fLength() < 1) {
      m_timeLeft = 0;
      m_forever = false;
    }
    m_timeLeft -= dt;
    return BASE_RESULT_CONTINUE;
  }
  sFireEndEventOnce();
  return BASE_RESULT_FINISHED;
}

QC_BOT_RIGID_JOINT::QC_BOT_RIGID_JOINT(QS_TRANSFORM3* follower, QS_TRANSFORM3* leader, float time, float delay)
    : QC_BOT("bot_rigid_joint"),
      m_follower(follower),
      m_leader(leader),
      m_delayLeft(delay),
      m_timeLeft(time),
      m_forever(time == 0),
      m_offset(follower->position - leader->position) {}

int QC_BOT_RIGID_JOINT::fUpdate() {
  const float dt = sfDt;
  if (m_delayLeft > 0) {
    m_delayLeft -= dt;
    // Measured again every delay step, so the kept offset is the one at the end of the delay.
    m_offset = m_follower->position - m_leader->position;
    return BASE_RESULT_CONTINUE;
  }
  if (m_timeLeft > 0 || m_forever) {
    m_follower->fSetPos(m_leader->position + m_offset);
    m_timeLeft -= dt;
    return BASE_RESULT_CONTINUE;
  }
  sFireEndEventOnce();
  return BASE_RESULT_FINISHED;
}

QC_BOT_DISTANCE_JOINT::QC_BOT_DISTANCE_JOINT(QS_TRANSFORM3* follower, QS_TRANSFORM3* leader, float time,
                                             float delay)
    : QC_BOT("bot_distance_joint"),
      m_follower(follower),
      m_leader(leader),
      m_delayLeft(delay),
      m_timeLeft(time),
      m_forever(time == 0) {
  sMeasure();
}

void QC_BOT_DISTANCE_JOINT::sMeasure() {
  m_difference = m_follower->fGetPosPoint() - m_leader->fGetPosPoint();
  m_polar = QS_VECTOR2(m_difference.fLength(), fGetAngle(m_difference.x, m_difference.y));
}

int QC_BOT_DISTANCE_JOINT::fUpdate() {
  const float dt = sfDt;
  if (m_delayLeft > 0) {
    m_delayLeft -= dt;
    sMeasure();
    return BASE_RESULT_CONTINUE;
  }
  if (m_timeLeft > 0 || m_forever) {
    // The radius is held, but the angle is read from where the follower now is, so it can swing
    // around the leader; z is set to 0.
    m_angle = fGetAngle(m_follower->position.x - m_leader->position.x, m_follower->position.y - m_leader->position.y);
    m_offset = QS_VECTOR2(m_polar.x * std::cos(m_angle), m_polar.x * std::sin(m_angle));
    m_follower->fSetPos(m_leader->position.x + m_offset.x, m_leader->position.y + m_offset.y, 0);
    m_timeLeft -= dt;
    return BASE_RESULT_CONTINUE;
  }
  sFireEndEventOnce();
  return BASE_RESULT_FINISHED;
}

float QC_BOT_DISTANCE_JOINT::fGetAngle(float x, float y) {
  // x = 1, y = -1 takes atan(-1) and adds 2 * sfPI; x = -1, y = 1 adds sfPI to atan(-1); points on
  // the y axis get fixed values, and the origin gets 0.
  if (x > 0) return std::atan(y / x) + (y < 0 ? 2 * sfPI : 0);
  if (x < 0) return std::atan(y / x) + sfPI;
  if (y > 0) return sfPI / 2;
  if (y < 0) return 3 * sfPI / 2;
  return 0;
}

}  // namespace QEL
