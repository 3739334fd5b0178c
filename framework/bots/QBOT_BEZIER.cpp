/*
 * Implements the Bezier move robots through a CRTP base whose steps reach the derived robot's
 * sOnStart and sCurvePoint by a static cast. fInit runs at construction or when the delay ends.
 * Each later step advances the curve parameter by dt over the time, then moves the node by the
 * difference of the curve points at the old and the new parameter.
 */
#include "framework/bots/QBOT_BEZIER.h"

#include "_src/QMATH.h"

namespace QEL {

template <class BOT>
QC_BEZIER_MOVE<BOT>::QC_BEZIER_MOVE(const char* type, QS_TRANSFORM3* node, const QS_VECTOR3& end, float time,
                                    float speed, float delay)
    : QC_BOT<BOT>(type), m_node(node), m_end(end), m_time(time), m_speed(speed), m_delayLeft(delay) {}

template <class BOT>
void QC_BEZIER_MOVE<BOT>::fInit() {
  // Read at fInit, not at construction, so a delayed move starts from wherever the node stands
  // when the delay ends.
  m_start = m_node->position;
  m_chord = m_end - m_start;
  static_cast<BOT*>(this)->sOnStart();
  fDeriveTimeAndSpeed(m_chord.fLength(), m_time, m_speed);
  m_timeLeft = m_time;
}

template <class BOT>
int QC_BEZIER_MOVE<BOT>::fUpdate() {
  const float dt = sfDt;
  if (m_delayLeft > 0) {
    m_delayLeft -= dt;
    // The step that ends the delay only initialises; the node first moves in the next step.
    if (m_delayLeft <= 0) fInit();
    return BASE_RESULT_CONTINUE;
  }
  // time left > 0 implies a positive time: the division below is safe.
  if (m_timeLeft > 0) {
    const BOT& bot = *static_cast<const BOT*>(this);
    // With time 1 and dt 0.3 the steps run at time left 1, 0.7, 0.4 and 0.1, so the fourth step
    // takes the parameter to 1.2, beyond the curve's end.
    const float next = m_curvePosition + dt / m_time;
    m_step = bot.sCurvePoint(next) - bot.sCurvePoint(m_curvePosition);
    m_node->fMove(m_step.x, m_step.y, m_step.z);
    m_curvePosition = next;
    m_timeLeft -= dt;
    return BASE_RESULT_CONTINUE;
  }
  if constexpr (BOT::kSnapsToEnd) m_node->fSetPos(m_end);
  this->sFireEndEventOnce();
  return BASE_RESULT_FINISHED;
}

// The member definitions live in this file, so only these three robots can use them.
template class QC_BEZIER_MOVE<QC_BOT_MOVE_QUADBEZIER>;
template class QC_BEZIER_MOVE<QC_BOT_MOVE_CUBEBEZIER>;
template class QC_BEZIER_MOVE<QC_BOT_MOVE_BEZIER>;

QC_BOT_MOVE_QUADBEZIER::QC_BOT_MOVE_QUADBEZIER(QS_TRANSFORM3* node, const QS_VECTOR3& control,
                                               const QS_VECTOR3& end, float time, float speed, float delay)
    : QC_BEZIER_MOVE("bot_move_quadbezier", node, end, time, speed, delay), m_control(control) {
  // Called from the derived constructor, not the base one, so the robot's own points are set
  // before fInit can reach sOnStart.
  sBegin();
}

QS_VECTOR3 QC_BOT_MOVE_QUADBEZIER::sCurvePoint(float t) const {
  return TOOLS::MATH::fQuadBezier(m_start, m_control, m_end, t);
}

QC_BOT_MOVE_CUBEBEZIER::QC_BOT_MOVE_CUBEBEZIER(QS_TRANSFORM3* node, const QS_VECTOR3& control1,
                                               const QS_VECTOR3& control2, const QS_VECTOR3& end, float time,
                                               float speed, float delay)
    : QC_BEZIER_MOVE("bot_move_cubebezier", node, end, time, speed, delay),
      m_control1(control1),
      m_control2(control2) {
  sBegin();
}

QS_VECTOR3 QC_BOT_MOVE_CUBEBEZIER::sCurvePoint(float t) const {
  return TOOLS::MATH::fCubeBezier(m_start, m_control1, m_control2, m_end, t);
}

QC_BOT_MOVE_BEZIER::QC_BOT_MOVE_BEZIER(QS_TRANSFORM3* node, const std::vector<QS_VECTOR3>& controls,
                                       const QS_VECTOR3& end, float time, float speed, float delay)
    : QC_BEZIER_MOVE("bot_move_bezier", node, end, time, speed, delay), m_points(controls) {
  sBegin();
}

void QC_BOT_MOVE_BEZIER::sOnStart() {
  // Two control points give four points and a cubic curve; calling fInit again would add another
  // start and end.
  m_points.insert(m_points.begin(), m_start);
  m_points.push_back(m_end);
}

QS_VECTOR3 QC_BOT_MOVE_BEZIER::sCurvePoint(float t) const { return TOOLS::MATH::fBezier(m_points, t); }

}  // namespace QEL
