/*
 * Moves transform nodes in straight lines, one sfDt step per update. The point mover measures its
 * way when its delay ends and snaps onto the target after its time. The loop runs one point mover
 * per leg and swaps in a new one toward the other end. The offset mover splits its offset evenly
 * over its time.
 */
#include "framework/bots/QBOT_MOVE.h"

namespace QEL {

QC_BOT_MOVE::QC_BOT_MOVE(QS_TRANSFORM3* node, float time, float speed, float x, float y, float z, float delay)
    : QC_BOT("bot_move"), m_node(node), m_target(x, y, z), m_timeLeft(time), m_speed(speed), m_delayLeft(delay) {
  // A negative delay counts as none: skipping the start would leave the robot without a direction.
  if (m_delayLeft <= 0) fInit();
}

void QC_BOT_MOVE::fInit() {
  m_direction = m_target - m_node->position;
  // Only when this returns true is the way made unit length, so that speed x dt is the distance of
  // one step.
  if (fDeriveTimeAndSpeed(m_direction.fLength(), m_timeLeft, m_speed)) m_direction.fNormalize();
}

int QC_BOT_MOVE::fUpdate() {
  const float dt = sfDt;
  if (m_delayLeft > 0) {
    m_delayLeft -= dt;
    if (m_delayLeft <= 0) fInit();
    return BASE_RESULT_CONTINUE;
  }
  if (m_timeLeft > 0) {
    // With a unit direction, speed 5 and dt 0.5, each step moves 2.5; a time of 2 gives four
    // steps, and the fifth update snaps onto the target.
    const QS_VECTOR3 step = m_direction * (m_speed * dt);
    m_node->fMove(step.x, step.y, step.z);
    m_timeLeft -= dt;
    return BASE_RESULT_CONTINUE;
  }
  m_node->fSetPos(m_target);
  sFireEndEventOnce();
  return BASE_RESULT_FINISHED;
}

QC_BOT_MOVE_ON::QC_BOT_MOVE_ON(QS_TRANSFORM3* node, float time, float speed, float dx, float dy, float, float delay)
    : m_node(node), m_offset(dx, dy, 0), m_timeLeft(time), m_speed(speed), m_delay(delay) {
  fDeriveTimeAndSpeed(m_offset.fLength(), m_timeLeft, m_speed);
  m_time = m_timeLeft;
}

int QC_BOT_MOVE_ON::fMessage(int message, float, float, float, unsigned long) {
  return message == BASE_MESSAGE_UPDATE ? fUpdate() : BASE_RESULT_CONTINUE;
}

int QC_BOT_MOVE_ON::fUpdate() {
  const float dt = sfDt;
  // Time is taken first: with time 2 and dt 0.5 the moves come at 1.5, 1, 0.5 and 0 left, four
  // quarters of the offset, and -0.5 finishes.
  m_timeLeft -= dt;
  if (m_timeLeft < 0) return BASE_RESULT_FINISHED;
  // A zero offset with a speed gives a time of 0: there is nothing to move then.
  if (m_time > 0) m_node->fMove(m_offset.x * dt / m_time, m_offset.y * dt / m_time, 0);
  return BASE_RESULT_CONTINUE;
}

QC_BOT_MOVE_LOOP::QC_BOT_MOVE_LOOP(QS_TRANSFORM3* node, float time, float speed, float ax, float ay, float az,
                                   float bx, float by, float bz, float delay)
    : QC_BOT("bot_move_loop"),
      m_node(node),
      m_a(ax, ay, az),
      m_b(bx, by, bz),
      m_time(time),
      m_speed(speed),
      m_delay(delay) {
  sNewLeg(m_b);
}

int QC_BOT_MOVE_LOOP::fMessage(int message, float a, float b, float c, unsigned long value) {
  if (message == BASE_MESSAGE_STOP) {
    fStop();
    return BASE_RESULT_CONTINUE;
  }
  return QC_BOT::fMessage(message, a, b, c, value);
}

void QC_BOT_MOVE_LOOP::sNewLeg(const QS_VECTOR3& target) {
  // Replacing the pointer destroys the finished leg; each new leg waits out the same delay and
  // measures from where the node stands.
  m_leg = std::make_unique<QC_BOT_MOVE>(m_node, m_time, m_speed, target.x, target.y, target.z, m_delay);
}

int QC_BOT_MOVE_LOOP::fUpdate() {
  if (!m_leg) return BASE_RESULT_FINISHED;
  if (m_leg->fUpdate() == BASE_RESULT_FINISHED) {
    // A finished leg has put the node exactly on its target, so the exact comparison alternates.
    sNewLeg(m_node->position == m_a ? m_b : m_a);
  }
  return BASE_RESULT_CONTINUE;
}

void QC_BOT_MOVE_LOOP::fStop() {
  if (!m_leg) return;
  // With the leg gone, fUpdate returns finished from now on.
  m_leg.reset();
  sFireEndEvent();
}

}  // namespace QEL
