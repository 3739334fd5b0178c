#pragma once
// A wobble of a node's scale: the scale rises from a start to an end value, then swings about the end
// value with a dying sine, once or in a loop with a wait before each run.
#include "_src/QMATRIX.h"
#include "framework/bots/QBOT.h"

namespace QEL {

class QC_BOT_BLOB : public QC_BOT<QC_BOT_BLOB> {
 public:
  // `target` must not be null and is not owned; a duration of 0 runs one step at the end of the run
  // (t = 1). Sets the target's scale to (start, start, 0) at once.
  QC_BOT_BLOB(QS_TRANSFORM3* target, float duration, float amplitude, float frequency, float decay,
              float startScale, float endScale, float delay, bool loop);

  // 0 while running; -113 in each step after a run without loop, leaving the scale as it was. The
  // end event of message 39 is kept and never fired.
  int fUpdate();

 private:
  float m_duration;
  float m_frequency;
  float m_amplitude;
  float m_decay;
  float m_startScale;
  float m_endScale;
  float m_delay;
  bool m_loop;
  bool m_reached = false;
  QS_TRANSFORM3* m_target;
  float m_elapsed = 0;
  float m_delayLeft;
};

}  // namespace QEL
