#pragma once
// Robots that turn or scale a node, swing a float, or animate a node between two poses.
#include "_src/QMATRIX.h"
#include "framework/bots/QBOT.h"

namespace QEL {

// Turns a node by (rx, ry, rz). Given both a time and a speed it turns by the angles x speed per
// second for that time; otherwise the angles are covered once.
class QC_BOT_ROTATE_ON : public QC_BOT<QC_BOT_ROTATE_ON> {
 public:
  QC_BOT_ROTATE_ON(QS_TRANSFORM3* node, float time, float speed, float rx, float ry, float rz, float delay);

  // The rotation is never set to a final value: the node ends where its steps brought it.
  int fUpdate();

  QS_VECTOR3 fGetDirection() const { return m_direction; }
  float fGetTimeLeft() const { return m_timeLeft; }
  float fGetSpeed() const { return m_speed; }

 private:
  QS_TRANSFORM3* m_node;
  QS_VECTOR3 m_direction;
  float m_timeLeft;
  float m_speed;
  float m_delayLeft;
};

// Turns a node to (rx, ry, rz), measured from its rotation at construction even when a delay follows.
class QC_BOT_ROTATE_TO : public QC_BOT_ROTATE_ON {
 public:
  QC_BOT_ROTATE_TO(QS_TRANSFORM3* node, float time, float speed, float rx, float ry, float rz, float delay);
};

class QC_BOT_SCALE : public QC_BOT<QC_BOT_SCALE> {
 public:
  QC_BOT_SCALE(QS_TRANSFORM3* node, float time, float speed, float x, float y, float z, float delay);

  // Sets the target scale exactly in the step after the time is used up, then finishes.
  int fUpdate();
  // Measures the change from the node's scale now. Without time and speed the change takes a second.
  void fInit();

 private:
  QS_TRANSFORM3* m_node;
  QS_VECTOR3 m_direction;
  float m_timeLeft;
  float m_speed;
  QS_VECTOR3 m_target;
  float m_delayLeft;
};

// Swings a float about its starting value by `amplitude`, one full swing every 2 pi x period factor
// seconds, for ever. When the delay ends the float jumps by the part of the swing the phase counts as
// done (at 0.85 of it). Answers only message 1.
class QC_BOT_SWING : public QC_BOT<QC_BOT_SWING> {
 public:
  QC_BOT_SWING(float* target, float amplitude, float phase, float periodFactor, float delay);

  int fMessage(int message, float a, float b, float c, unsigned long value) override;
  // Always 0. A period factor of 0 has no swing: the float is left alone.
  int fUpdate();

 private:
  float* m_target;
  float m_amplitude;
  float m_phase;
  float m_periodFactor;
  float m_elapsed;
  float m_rate;
};

// Animates a node between two poses of its own, one switch at a time. Never finishes; its update level
// is its running flag (0 idle, 1 switching), so the object manager steps it only while it switches.
class QC_BOT_SWITCH : public QC_BOT<QC_BOT_SWITCH> {
 public:
  QC_BOT_SWITCH(QS_TRANSFORM3* node, float switchTime, QS_TRANSFORM3 poseA, QS_TRANSFORM3 poseB, float delay);

  // Heads for pose B (true) or A (false) from the node's current pose; a switch that turns back a
  // running one takes as long as the part already done.
  void fSwitch(bool towardB);
  // Heads for the pose that is not the current goal.
  void fSwitch();

  // Always 0; the end event fires each time a switch reaches its pose.
  int fUpdate();

  bool fIsRunning() const { return m_updateLevel == 1; }

 private:
  QS_TRANSFORM3* m_node;
  QS_TRANSFORM3 m_poseA;
  QS_TRANSFORM3 m_poseB;
  QS_TRANSFORM3 m_startPose;
  const QS_TRANSFORM3* m_goal;
  float m_switchTime;
  float m_elapsed = 0;
  float m_duration;
  float m_delay;
  float m_delayLeft;
};

}  // namespace QEL
