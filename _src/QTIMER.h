#pragma once
// Frame timer, the engine's random generator and the engine settings record.
#include <atomic>
#include <cstdint>
#include <string>

#include "_src/QVECTOR.h"

namespace QEL {

using CLOCK_FUNCTION = uint32_t (*)();

// Measures the time between two updates on a millisecond clock that may wrap at 2^32.
class QC_TIMER {
 public:
  QC_TIMER();
  // The same on another clock (tests drive time by hand).
  explicit QC_TIMER(CLOCK_FUNCTION clock);

  // Where every update writes its step; null for nowhere. The engine's timer writes sfDt.
  void fSetGlobalDt(std::atomic<float>* target) { m_target = target; }
  // The step since the previous update (or construction), in seconds.
  float fUpdate();
  // The clock reading of the last update, in seconds.
  float fCurrentTimeGet() const { return static_cast<float>(m_current) / 1000.0f; }

  float fGetTotal() const { return m_total; }
  float fGetStep() const { return m_step; }
  uint32_t fGetStepMs() const { return m_stepMs; }

 private:
  CLOCK_FUNCTION m_clock;
  std::atomic<float>* m_target = nullptr;
  uint32_t m_start;
  uint32_t m_current;
  uint32_t m_last;
  float m_total = 0;
  float m_step = 0;
  float m_maxStep = 0;  // 0: no bound; nothing sets it
  uint32_t m_stepMs = 0;
};

// 32-bit linear congruential generator: state = state x 1664525 + 1013904223.
class QC_RANDOM {
 public:
  // The generator engine code draws from: the last one constructed.
  static QC_RANDOM* _context;

  explicit QC_RANDOM(uint32_t seed);
  ~QC_RANDOM();
  QC_RANDOM(const QC_RANDOM&) = delete;
  QC_RANDOM& operator=(const QC_RANDOM&) = delete;

  void fSetSeed(uint32_t seed) { m_state = seed; }
  uint32_t fGetState() const { return m_state; }
  void fUpdate() {}

  // 0 to 2147483647.
  int32_t fRandomI();
  // a <= n < b; a itself without a step when a = b.
  int32_t fRandomI(int32_t a, int32_t b);
  float fRandomF() { return fRandomF(-10000, 10000); }
  // a to b, both ends included.
  float fRandomF(float a, float b);
  bool fRandomB();
  // x first, then y.
  QS_POINT fRandomPoint(const QS_POINT& a, const QS_POINT& b);

 private:
  uint32_t fStep() { return m_state = m_state * 1664525u + 1013904223u; }
  uint32_t m_state;
};

// Engine settings; QC_GAME extends it and fills it.
struct QS_GAME_SERVICE {
  bool fullScreen = false;
  bool stretch = false;  // full screen scales the logical picture to the screen with borders
  bool running = false;
  std::string gameName = "VelMORA Game";
  std::string companyName = "VelMORA";
  QS_POINT systemResolution;
  QS_POINT resolution{1024, 768};
  int32_t fps = 0;        // frames drawn in the last full second
  int32_t fpsLimit = 60;  // 0: no limit
  int32_t ups = 0;        // update steps in the last full second
  int32_t upsLimit = 0;   // 0: no limit
};

}  // namespace QEL
