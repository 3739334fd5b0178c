#pragma once
// Robots that tie a follower node to a leader node: chasing it, at a fixed offset, or at a fixed
// distance while swinging about it. Each holds for its time, or for ever when the time is 0.
#include "_src/QMATRIX.h"
#include "framework/bots/QBOT.h"

namespace QEL {

// Closes `rate` of the gap per second without overshooting while rate x step < 1. With stopWhenClose
// it finishes in the step after one that began less than a unit away.
class QC_BOT_FOLLOW : public QC_BOT<QC_BOT_FOLLOW> {
 public:
  QC_BOT_FOLLOW(QS_TRANSFORM3* follower, QS_TRANSFORM3* leader, float rate, float time, bool stopWhenClose,
                float delay);
  int fUpdate();

 private:
  QS_TRANSFORM3* m_follower;
  QS_TRANSFORM3* m_leader;
  float m_rate;
  float m_delayLeft;
  float m_timeLeft;
  bool m_forever;
  bool m_stopWhenClose;
  QS_VECTOR3 m_step;
};

// Keeps the follower at the offset it had from the leader when the joint took hold (the last step of
// the delay, or construction).
class QC_BOT_RIGID_JOINT : public QC_BOT<QC_BOT_RIGID_JOINT> {
 public:
  QC_BOT_RIGID_JOINT(QS_TRANSFORM3* follower, QS_TRANSFORM3* leader, float time, float delay);
  int fUpdate();

 private:
  QS_TRANSFORM3* m_follower;
  QS_TRANSFORM3* m_leader;
  float m_delayLeft;
  float m_timeLeft;
  bool m_forever;
  QS_VECTOR3 m_offset;
};

// Keeps the follower's direction from the leader but pulls or pushes it back to the distance it had
// when the joint took hold, in x and y; the follower's z becomes 0.
class QC_BOT_DISTANCE_JOINT : public QC_BOT<QC_BOT_DISTANCE_JOINT> {
 public:
  QC_BOT_DISTANCE_JOINT(QS_TRANSFORM3* follower, QS_TRANSFORM3* leader, float time, float delay);
  int fUpdate();

  // Direction of (x, y) in [0, 2 pi); 0 for the zero vector.
  static float fGetAngle(float x, float y);

 private:
  void sMeasure();

  QS_TRANSFORM3* m_follower;
  QS_TRANSFORM3* m_leader;
  float m_delayLeft;
  float m_timeLeft;
  bool m_forever;
  QS_VECTOR2 m_difference;
  QS_VECTOR2 m_offset;
  QS_VECTOR2 m_polar;  // distance, angle
  float m_angle = 0;
};

}  // namespace QEL
