#pragma once
// What the robots share: their common state and the answers to messages 1 (step) and 39 (end event).
#include "_src/QCONSTS.h"
#include "_src/VORTAN.h"
#include "framework/bots/QBASE.h"

namespace QEL {

// Robots given a time and a speed derive a missing one from the distance to cover: time 0 gives
// distance / speed, speed 0 gives distance / time, both 0 give one second at the distance per second.
// True when a value was derived (the caller may then make its direction unit length).
inline bool fDeriveTimeAndSpeed(float distance, float& time, float& speed) {
  if (time != 0 && speed != 0) return false;
  if (time != 0) {
    speed = distance / time;
  } else if (speed != 0) {
    time = distance / speed;
  } else {
    time = 1;
    speed = distance;
  }
  return true;
}

// BOT is the robot class itself; it provides `int fUpdate()`, one step returning 0 or -113.
template <class BOT>
class QC_BOT : public QC_BASE {
 public:
  int fMessage(int message, float, float, float, unsigned long value) override {
    if (message == BASE_MESSAGE_UPDATE) return static_cast<BOT*>(this)->fUpdate();
    if (message == BASE_MESSAGE_SET_END_EVENT) m_endEvent = reinterpret_cast<QS_EVENT*>(value);
    return BASE_RESULT_CONTINUE;
  }

 protected:
  QC_BOT(const char* type, QS_EVENT* endEvent = nullptr) : m_endEvent(endEvent) {
    m_name = type;
    m_priority = sfMAX;
    m_renderLevel = 0;
  }

  // With 0, so the callback receives the event's default value; a null event fires nothing.
  void sFireEndEvent() const { QS_EVENT::fRun(m_endEvent, 0); }

  // A finished robot stepped again by a careless holder repeats its finish: the event goes out once.
  void sFireEndEventOnce() {
    if (m_endFired) return;
    m_endFired = true;
    sFireEndEvent();
  }

  QS_EVENT* m_endEvent;
  bool m_endFired = false;
};

}  // namespace QEL
