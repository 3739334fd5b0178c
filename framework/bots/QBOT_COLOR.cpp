/*
 * Implements the colour robots. QC_BOT_COLOR blends each channel from the colour taken at fInit by
 * elapsed over time. QC_BLINK's fUpdate handles the delay, the overall time and the pause between
 * series, and calls the derived sSegmentStep for the rest. The lazy blinker idles until fPlay or
 * one of its wrappers sets plays, then alternates fade, hold and a flip of its state.
 */
#include "framework/bots/QBOT_COLOR.h"

#include <algorithm>

#include "_src/QTIMER.h"

namespace QEL {

namespace {

// Keeps only the low byte of `alpha`: 300 becomes 44 and -1 becomes 255.
QS_COLOR withAlpha(QS_COLOR colour, int alpha) {
  colour.a = static_cast<uint8_t>(alpha);
  return colour;
}

}  // namespace

QC_BOT_COLOR::QC_BOT_COLOR(QS_RASTER* raster, float time, QS_COLOR target, float delay)
    : QC_BOT("bot_color"), m_raster(raster), m_target(target), m_time(time), m_timeLeft(time), m_delayLeft(delay) {
  // Without a delay the start colour is the raster's colour at construction.
  if (m_delayLeft <= 0) fInit();
}

void QC_BOT_COLOR::fInit() {
  m_start = m_raster->fGetColor();
  // Differences are signed: a red going from 200 to 50 stores -150.
  m_red = m_target.r - m_start.r;
  m_green = m_target.g - m_start.g;
  m_blue = m_target.b - m_start.b;
  m_alpha = m_target.a - m_start.a;
}

int QC_BOT_COLOR::fUpdate() {
  const float dt = sfDt;
  if (m_delayLeft > 0) {
    m_delayLeft -= dt;
    if (m_delayLeft <= 0) fInit();
    return BASE_RESULT_CONTINUE;
  }
  // time left > 0 implies a positive time.
  if (m_timeLeft > 0) {
    // k runs from 0 to below 1: with time 1 and dt 0.4 the steps write k = 0, 0.4 and 0.8, and the
    // fourth step writes the target.
    const float k = m_elapsed / m_time;
    auto channel = [k](uint8_t start, int32_t difference) {
      return static_cast<uint8_t>(static_cast<int32_t>(static_cast<float>(start) + static_cast<float>(difference) * k));
    };
    m_raster->fSetColor(QS_COLOR(channel(m_start.a, m_alpha), channel(m_start.r, m_red),
                                 channel(m_start.g, m_green), channel(m_start.b, m_blue)));
    m_elapsed += dt;
    m_timeLeft -= dt;
    return BASE_RESULT_CONTINUE;
  }
  m_raster->fSetColor(m_target);
  sFireEndEventOnce();
  return BASE_RESULT_FINISHED;
}

template <class BOT>
QC_BLINK<BOT>::QC_BLINK(const char* type, QS_RASTER* raster, int lowestAlpha, int highestAlpha, float shortest,
                        float longest, int segmentsPerSeries, float pause, bool forever, float time, float delay)
    : QC_BOT<BOT>(type),
      m_raster(raster),
      m_lowest(lowestAlpha),
      m_highest(highestAlpha),
      m_shortest(shortest),
      m_longest(longest),
      m_segmentsPerSeries(segmentsPerSeries),
      m_pause(pause),
      m_timeLeft(time),
      m_forever(forever),
      m_delayLeft(delay),
      m_pauseLeft(pause),
      m_working(raster->fGetColor()) {}

template <class BOT>
int QC_BLINK<BOT>::sRandomLevel() const {
  QC_RANDOM* random = QC_RANDOM::_context;
  // Without a random context every level is the lowest and every length the shortest.
  return random ? random->fRandomI(m_lowest, m_highest) : m_lowest;
}

template <class BOT>
float QC_BLINK<BOT>::sRandomLength() const {
  QC_RANDOM* random = QC_RANDOM::_context;
  return random ? random->fRandomF(m_shortest, m_longest) : m_shortest;
}

template <class BOT>
void QC_BLINK<BOT>::sWriteAlpha(int alpha) {
  // Reads the raster each time, so colour changes made elsewhere keep their red, green and blue;
  // m_working remembers what was last written.
  m_working = withAlpha(m_raster->fGetColor(), alpha);
  m_raster->fSetColor(m_working);
}

template <class BOT>
int QC_BLINK<BOT>::fUpdate() {
  const float dt = sfDt;
  if (m_delayLeft > 0) {
    m_delayLeft -= dt;
    return BASE_RESULT_CONTINUE;
  }
  if (m_timeLeft <= 0 && !m_forever && m_segmentsPerSeries != 0) {
    // The red, green and blue here are those of the last alpha write, or of construction if none
    // happened.
    m_raster->fSetColor(withAlpha(m_working, 255));
    this->sFireEndEventOnce();
    return BASE_RESULT_FINISHED;
  }
  // A pause spends the overall time too; the step in which it has run out resets the count and
  // runs a segment step at once.
  if (m_segmentsPerSeries != 0 && m_segmentCount >= m_segmentsPerSeries) {
    if (m_pauseLeft > 0) {
      m_pauseLeft -= dt;
      m_timeLeft -= dt;
      return BASE_RESULT_CONTINUE;
    }
    m_segmentCount = 0;
    m_pauseLeft = m_pause;
  }
  static_cast<BOT*>(this)->sSegmentStep(dt);
  m_timeLeft -= dt;
  // Lowered after the segment step, so the derived step sees a segment's end in the step after its
  // time ran out.
  m_segmentLeft -= dt;
  return BASE_RESULT_CONTINUE;
}

template class QC_BLINK<QC_BOT_BLINK_ANALOG>;
template class QC_BLINK<QC_BOT_BLINK_PULSE>;

// The first ramp starts from the raster's alpha at construction.
QC_BOT_BLINK_ANALOG::QC_BOT_BLINK_ANALOG(QS_RASTER* raster, int lowestAlpha, int highestAlpha, float shortest,
                                         float longest, int segmentsPerSeries, float pause, bool forever, float time,
                                         float delay)
    : QC_BLINK("bot_blink_analog", raster, lowestAlpha, highestAlpha, shortest, longest, segmentsPerSeries, pause,
               forever, time, delay),
      m_fromAlpha(raster->fGetColor().a),
      m_toAlpha(m_fromAlpha),
      m_alpha(m_fromAlpha) {}

void QC_BOT_BLINK_ANALOG::sSegmentStep(float dt) {
  // m_segmentLeft starts at 0, so the first step opens a segment.
  if (m_segmentLeft <= 0) {
    m_segmentLeft = sRandomLength();
    m_fromAlpha = m_toAlpha;
    m_toAlpha = static_cast<float>(sRandomLevel());
    if (m_segmentLeft > 0) {
      // Going from 40 to 200 over 2 s gives a rate of 80 a second; this same step already adds
      // rate times dt.
      m_rate = (m_toAlpha - m_fromAlpha) / m_segmentLeft;
    } else {
      // A segment of no length is a jump.
      m_rate = 0;
      m_alpha = m_toAlpha;
    }
    ++m_segmentCount;
  }
  m_alpha += m_rate * dt;
  // Only the lowest byte is written; the clamp keeps the cut to a whole number defined.
  sWriteAlpha(static_cast<int>(std::clamp(m_alpha, -2147483648.0f, 2147483520.0f)));
}

QC_BOT_BLINK_PULSE::QC_BOT_BLINK_PULSE(QS_RASTER* raster, int lowestAlpha, int highestAlpha, float shortest,
                                       float longest, int segmentsPerSeries, float pause, bool forever, float time,
                                       float delay)
    : QC_BLINK("bot_blink_pulse", raster, lowestAlpha, highestAlpha, shortest, longest, segmentsPerSeries, pause,
               forever, time, delay),
      m_level(raster->fGetColor().a) {
  // The raster keeps its alpha for this first segment.
  m_segmentLeft = sRandomLength();
}

void QC_BOT_BLINK_PULSE::sSegmentStep(float) {
  if (m_segmentLeft > 0) return;
  m_segmentLeft = sRandomLength();
  m_level = sRandomLevel();
  sWriteAlpha(m_level);
  ++m_segmentCount;
}

QC_BOT_LAZY_BLINKER::QC_BOT_LAZY_BLINKER(QS_RASTER* raster, BLINKER_STATE state, float fadeTime, float holdTime)
    : QC_BOT("bot_lazy_blinker"),
      m_raster(raster),
      m_fadeTime(fadeTime),
      m_holdTime(holdTime),
      m_state(state),
      m_fadeLeft(fadeTime),
      m_holdLeft(holdTime) {}

// Any other message is ignored and answered with 0.
int QC_BOT_LAZY_BLINKER::fMessage(int message, float, float, float, unsigned long) {
  return message == BASE_MESSAGE_UPDATE ? fUpdate() : BASE_RESULT_CONTINUE;
}

void QC_BOT_LAZY_BLINKER::fInit() {
  m_start = QS_COLORf(static_cast<uint32_t>(m_raster->fGetColor()));
  QS_COLORf target = m_start;
  // Only alpha changes; red, green and blue keep their start values.
  target.a = m_state == BLINKER_VISIBLE ? 1.0f : 0.0f;
  m_difference = target - m_start;
}

void QC_BOT_LAZY_BLINKER::fPlay(int plays, float delay) {
  m_playsLeft = plays;
  m_delayLeft = delay;
  m_forever = plays == 0;
  if (m_delayLeft <= 0) fInit();
}

void QC_BOT_LAZY_BLINKER::fGoToPrevState(float delay) {
  // After a finished play the state has already flipped, so flipping it back fades towards the
  // alpha of the last play.
  m_state = m_state == BLINKER_VISIBLE ? BLINKER_HIDDEN : BLINKER_VISIBLE;
  fPlay(1, delay);
}

void QC_BOT_LAZY_BLINKER::fGoToState(BLINKER_STATE state, float delay) {
  m_state = state;
  fPlay(1, delay);
}

int QC_BOT_LAZY_BLINKER::fUpdate() {
  const float dt = sfDt;
  if (m_delayLeft > 0) {
    m_delayLeft -= dt;
    if (m_delayLeft <= 0) fInit();
    return BASE_RESULT_CONTINUE;
  }
  // With no plays left and not forever, the step does nothing.
  if (m_playsLeft > 0 || m_forever) {
    if (m_fadeLeft > 0) {
      // fade left > 0 implies a positive fade time.
      const float k = (m_fadeTime - m_fadeLeft) / m_fadeTime;
      m_raster->fSetColor(QS_COLOR(static_cast<uint32_t>(m_start + m_difference * k)));
      m_fadeLeft -= dt;
    } else if (m_holdLeft > 0) {
      m_holdLeft -= dt;
    } else {
      // With plays 2 the robot fades, holds, flips, fades, holds, flips, then idles; in forever
      // mode m_playsLeft goes below 0 and is ignored.
      m_state = m_state == BLINKER_VISIBLE ? BLINKER_HIDDEN : BLINKER_VISIBLE;
      fInit();
      m_fadeLeft = m_fadeTime;
      m_holdLeft = m_holdTime;
      --m_playsLeft;
    }
  }
  return BASE_RESULT_CONTINUE;
}

}  // namespace QEL
