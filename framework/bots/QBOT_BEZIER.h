#pragma once
// Robots that carry a node from where it stands to an end point along a Bezier curve. Each step moves
// the node by the difference of two curve points, so other moves of the node in the same frame add up
// with the curve.
#include <vector>

#include "_src/QMATRIX.h"
#include "framework/bots/QBOT.h"

namespace QEL {

// What the three curves share. BOT gives `QS_VECTOR3 sCurvePoint(float t) const`, may hide
// `sOnStart()` to take the start point in, and says with kSnapsToEnd whether it puts the node
// exactly on the end point when it finishes.
template <class BOT>
class QC_BEZIER_MOVE : public QC_BOT<BOT> {
 public:
  // 0 while waiting or moving; -113 once the time is used up.
  int fUpdate();
  // Takes the node's position as the start of the curve and fills in a missing time or speed; the
  // speed only serves that: the curve is run through in `time` seconds whatever its length.
  void fInit();

  float fGetTime() const { return m_time; }
  float fGetCurvePosition() const { return m_curvePosition; }

 protected:
  QC_BEZIER_MOVE(const char* type, QS_TRANSFORM3* node, const QS_VECTOR3& end, float time, float speed,
                 float delay);
  // Called by each robot's constructor once its own points are in place.
  void sBegin() {
    if (m_delayLeft <= 0) fInit();
  }
  void sOnStart() {}

  QS_TRANSFORM3* m_node;
  QS_VECTOR3 m_end;
  float m_time;
  float m_speed;
  float m_delayLeft;
  QS_VECTOR3 m_start;
  QS_VECTOR3 m_chord;
  QS_VECTOR3 m_step;
  float m_curvePosition = 0;
  float m_timeLeft = 0;
};

class QC_BOT_MOVE_QUADBEZIER : public QC_BEZIER_MOVE<QC_BOT_MOVE_QUADBEZIER> {
 public:
  QC_BOT_MOVE_QUADBEZIER(QS_TRANSFORM3* node, const QS_VECTOR3& control, const QS_VECTOR3& end, float time,
                         float speed, float delay);
  QS_VECTOR3 sCurvePoint(float t) const;
  static constexpr bool kSnapsToEnd = true;

 private:
  QS_VECTOR3 m_control;
};

// Ends where its last step leaves the node, which may lie a little beyond the end point.
class QC_BOT_MOVE_CUBEBEZIER : public QC_BEZIER_MOVE<QC_BOT_MOVE_CUBEBEZIER> {
 public:
  QC_BOT_MOVE_CUBEBEZIER(QS_TRANSFORM3* node, const QS_VECTOR3& control1, const QS_VECTOR3& control2,
                         const QS_VECTOR3& end, float time, float speed, float delay);
  QS_VECTOR3 sCurvePoint(float t) const;
  static constexpr bool kSnapsToEnd = false;

 private:
  QS_VECTOR3 m_control1;
  QS_VECTOR3 m_control2;
};

// Any number of control points (none gives a straight line); ends where its last step leaves the node.
class QC_BOT_MOVE_BEZIER : public QC_BEZIER_MOVE<QC_BOT_MOVE_BEZIER> {
 public:
  QC_BOT_MOVE_BEZIER(QS_TRANSFORM3* node, const std::vector<QS_VECTOR3>& controls, const QS_VECTOR3& end, float time,
                     float speed, float delay);
  QS_VECTOR3 sCurvePoint(float t) const;
  void sOnStart();
  static constexpr bool kSnapsToEnd = false;

  // The whole curve once the move has started: start, controls, end.
  const std::vector<QS_VECTOR3>& fGetPoints() const { return m_points; }

 private:
  std::vector<QS_VECTOR3> m_points;
};

}  // namespace QEL
