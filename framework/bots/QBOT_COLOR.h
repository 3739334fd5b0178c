#pragma once
// Robots over the vertex colour of a raster: a fade to a colour, alpha that drifts or jumps between
// random levels, and fades in and out on command. Each reads the first vertex and writes one colour to
// every vertex; the raster must have a vertex. Random levels come from QC_RANDOM::_context.
#include <cstdint>

#include "_src/QCOLOR.h"
#include "_src/QVERTEX.h"
#include "framework/bots/QBOT.h"

namespace QEL {

class QC_BOT_COLOR : public QC_BOT<QC_BOT_COLOR> {
 public:
  QC_BOT_COLOR(QS_RASTER* raster, float time, QS_COLOR target, float delay);

  // The first fading step writes the start colour; the step after the time is used up writes the
  // target exactly and finishes. A time of 0 goes straight to the target.
  int fUpdate();
  // Takes the raster's colour as the start of the fade.
  void fInit();

 private:
  QS_RASTER* m_raster;
  QS_COLOR m_target;
  int32_t m_red = 0, m_green = 0, m_blue = 0, m_alpha = 0;
  QS_COLOR m_start{0};
  float m_elapsed = 0;
  float m_time;
  float m_timeLeft;
  float m_delayLeft;
};

// What the two blink robots share: random alpha levels in [lowest, highest), segments of random length
// in [shortest, longest], a pause after each series of segments (none when segmentsPerSeries is 0).
// Once the time is out, unless forever is set or segmentsPerSeries is 0, the raster gets alpha 255 and
// the robot finishes.
template <class BOT>
class QC_BLINK : public QC_BOT<BOT> {
 public:
  int fUpdate();

 protected:
  QC_BLINK(const char* type, QS_RASTER* raster, int lowestAlpha, int highestAlpha, float shortest, float longest,
           int segmentsPerSeries, float pause, bool forever, float time, float delay);

  // Writes the raster's first-vertex colour with this alpha byte to every vertex.
  void sWriteAlpha(int alpha);
  int sRandomLevel() const;
  float sRandomLength() const;

  QS_RASTER* m_raster;
  int m_lowest, m_highest;
  float m_shortest, m_longest;
  int m_segmentsPerSeries;
  float m_pause;
  float m_timeLeft;
  bool m_forever;
  float m_delayLeft;
  int m_segmentCount = 0;
  float m_pauseLeft;
  QS_COLOR m_working;
  float m_segmentLeft = 0;
};

// Alpha moves steadily from one random level to the next over each segment.
class QC_BOT_BLINK_ANALOG : public QC_BLINK<QC_BOT_BLINK_ANALOG> {
 public:
  QC_BOT_BLINK_ANALOG(QS_RASTER* raster, int lowestAlpha, int highestAlpha, float shortest, float longest,
                      int segmentsPerSeries, float pause, bool forever, float time, float delay);
  // One step of a segment: a new one begins when the last has run out.
  void sSegmentStep(float dt);

 private:
  float m_fromAlpha;
  float m_toAlpha;
  float m_alpha;
  float m_rate = 0;
};

// Alpha jumps to a new random level at the start of each segment and stays there; the first jump comes
// after the first segment, whose length is drawn at construction.
class QC_BOT_BLINK_PULSE : public QC_BLINK<QC_BOT_BLINK_PULSE> {
 public:
  QC_BOT_BLINK_PULSE(QS_RASTER* raster, int lowestAlpha, int highestAlpha, float shortest, float longest,
                     int segmentsPerSeries, float pause, bool forever, float time, float delay);
  void sSegmentStep(float dt);

 private:
  int m_level;
};

enum BLINKER_STATE : int {
  BLINKER_VISIBLE = 0,  // fades towards alpha 1
  BLINKER_HIDDEN = 1,   // fades towards alpha 0; so does every other value
};

// Fades a raster towards the state's alpha when played, holds, then flips the state. Never finishes
// and answers only message 1.
class QC_BOT_LAZY_BLINKER : public QC_BOT<QC_BOT_LAZY_BLINKER> {
 public:
  QC_BOT_LAZY_BLINKER(QS_RASTER* raster, BLINKER_STATE state, float fadeTime, float holdTime);

  int fMessage(int message, float a, float b, float c, unsigned long value) override;
  // Always 0. A fade runs from k = 0 to below 1, so the exact target alpha is never written.
  int fUpdate();

  // `plays` fades (0: for ever) after the delay; a fade in progress keeps its progress.
  void fPlay(int plays, float delay);
  void fGoToNextState(float delay) { fPlay(1, delay); }
  void fGoToPrevState(float delay);
  void fGoToState(BLINKER_STATE state, float delay);
  // The next fade starts from the raster's colour now.
  void fInit();

  BLINKER_STATE fGetState() const { return m_state; }

 private:
  QS_RASTER* m_raster;
  float m_fadeTime;
  float m_holdTime;
  BLINKER_STATE m_state;
  float m_fadeLeft;
  float m_holdLeft;
  int m_playsLeft = 0;
  float m_delayLeft = 0;
  bool m_forever = false;
  QS_COLORf m_start;
  QS_COLORf m_difference;
};

}  // namespace QEL
