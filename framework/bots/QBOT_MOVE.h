#pragma once
// Robots that move a transform node in straight lines: to a point, on by an offset, or back and forth
// between two points.
#include <memory>

#include "_src/QMATRIX.h"
#include "framework/bots/QBOT.h"

namespace QEL {

class QC_BOT_MOVE : public QC_BOT<QC_BOT_MOVE> {
 public:
  // `node` must not be null and is not owned. The move starts at once, or when the delay has run out,
  // from where the node stands then.
  QC_BOT_MOVE(QS_TRANSFORM3* node, float time, float speed, float x, float y, float z, float delay);

  // The step after the one that uses up the time puts the node exactly on the target and finishes.
  int fUpdate();
  // Measures the way from the node to the target and fills in a missing time or speed.
  void fInit();

  QS_VECTOR3 fGetDirection() const { return m_direction; }
  float fGetTimeLeft() const { return m_timeLeft; }
  float fGetSpeed() const { return m_speed; }

 private:
  QS_TRANSFORM3* m_node;
  QS_VECTOR3 m_target;
  QS_VECTOR3 m_direction;
  float m_timeLeft;
  float m_speed;
  float m_delayLeft;
};

// Pushes a node on by (dx, dy) over its time. Unlike the other robots it keeps the base object's
// name, priority and render level, answers only message 1 and has no end event; the delay and the
// z offset are taken and not used.
class QC_BOT_MOVE_ON : public QC_BASE {
 public:
  QC_BOT_MOVE_ON(QS_TRANSFORM3* node, float time, float speed, float dx, float dy, float dz, float delay);

  int fMessage(int message, float a, float b, float c, unsigned long value) override;
  // Finishes once the time left drops below 0, wherever the node is; no snap.
  int fUpdate();

 private:
  QS_TRANSFORM3* m_node;
  QS_VECTOR3 m_offset;
  float m_timeLeft;
  float m_speed;
  float m_time;
  float m_delay;
};

// Drives a node between A and B with one move robot per leg, for as long as it lives: the first leg
// goes from wherever the node is to B. Message 27 stops it.
class QC_BOT_MOVE_LOOP : public QC_BOT<QC_BOT_MOVE_LOOP> {
 public:
  QC_BOT_MOVE_LOOP(QS_TRANSFORM3* node, float time, float speed, float ax, float ay, float az, float bx, float by,
                   float bz, float delay);

  int fMessage(int message, float a, float b, float c, unsigned long value) override;
  // 0 while looping; -113 once stopped.
  int fUpdate();
  // Ends the current leg where the node stands and fires the end event; nothing once stopped.
  void fStop();

 private:
  void sNewLeg(const QS_VECTOR3& target);

  QS_TRANSFORM3* m_node;
  std::unique_ptr<QC_BOT_MOVE> m_leg;
  QS_VECTOR3 m_a;
  QS_VECTOR3 m_b;
  float m_time;
  float m_speed;
  float m_delay;
};

}  // namespace QEL
