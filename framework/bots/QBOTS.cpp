#include "framework/bots/QBOTS.h"

#include "framework/bots/QBOT_BLOB.h"
#include "framework/bots/QBOT_FLOAT.h"

namespace QEL {

QC_BASE* QC_BOTS::fSleep(float* target, QS_EVENT* endEvent, float time, float value) {
  return new QC_BOT_SLEEP(target, endEvent, time, value);
}

QC_BASE* QC_BOTS::fChangeFloat(float* target, float amount, float time, float speed, float delay) {
  return new QC_BOT_CHANGE_FLOAT(target, amount, time, speed, delay);
}

QC_BASE* QC_BOTS::fBlob(QS_TRANSFORM3* target, float duration, float amplitude, float frequency, float decay,
                        float startScale, float endScale, float delay, bool loop) {
  return new QC_BOT_BLOB(target, duration, amplitude, frequency, decay, startScale, endScale, delay, loop);
}

}  // namespace QEL
