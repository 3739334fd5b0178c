#pragma once
// Robots over one float: the sleep robot writes a value when its time runs out, the change-float
// robot changes the float at a steady speed for a time.
#include "framework/bots/QBOT.h"

namespace QEL {

class QC_BOT_SLEEP : public QC_BOT<QC_BOT_SLEEP> {
 public:
  // `target` and `endEvent` may be null; neither is owned.
  QC_BOT_SLEEP(float* target, QS_EVENT* endEvent, float time, float value);

  // Finishes in the step where the time left reaches 0: writes the value, fires the end event.
  int fUpdate();

 private:
  float* m_target;
  float m_value;
  float m_timeLeft;
};

class QC_BOT_CHANGE_FLOAT : public QC_BOT<QC_BOT_CHANGE_FLOAT> {
 public:
  // `target` must not be null and is not owned. When time or speed is 0 the missing one comes from
  // the amount; both 0 give one second.
  QC_BOT_CHANGE_FLOAT(float* target, float amount, float time, float speed, float delay);

  // The step in which the time runs out changes nothing, so the total may fall short of the amount
  // by up to one step; the target is never snapped to a final value.
  int fUpdate();

  float fGetSpeed() const { return m_speed; }
  float fGetTimeLeft() const { return m_timeLeft; }

 private:
  float* m_target;
  float m_speed;
  float m_timeLeft;
  float m_amount;
  float m_delayLeft;
};

}  // namespace QEL
