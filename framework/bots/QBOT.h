#pragma once
// What the robots share: their common state and the answers to messages 1 (step) and 39 (end event).
#include "_src/QCONSTS.h"
#include "_src/VORTAN.h"
#include "framework/bots/QBASE.h"

namespace QEL {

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

  QS_EVENT* m_endEvent;
};

}  // namespace QEL
