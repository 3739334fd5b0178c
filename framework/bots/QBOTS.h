#pragma once
// Factories of the robots. Each makes the robot on the heap with its arguments passed on unchanged;
// the caller owns it, steps it (message 1) and deletes it, normally once a step returned -113.
#include "_src/QMATRIX.h"
#include "_src/VORTAN.h"
#include "framework/bots/QBASE.h"

namespace QEL {

class QC_BOTS {
 public:
  static QC_BASE* fSleep(float* target, QS_EVENT* endEvent, float time, float value);
  static QC_BASE* fChangeFloat(float* target, float amount, float time, float speed, float delay);
  static QC_BASE* fBlob(QS_TRANSFORM3* target, float duration, float amplitude, float frequency, float decay,
                        float startScale, float endScale, float delay, bool loop);
};

}  // namespace QEL
