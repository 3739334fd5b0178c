/*
 * Implements the frame timer and the linear congruential generator. The timer reads its clock
 * function at construction and on each fUpdate, turns the difference into a step in seconds, caps
 * it when a bound is set, publishes it to an optional atomic and sums it into a total. The
 * generator registers itself as _context when built and unregisters on destruction only if still
 * registered; its draws derive from fStep.
 */
#include "_src/QTIMER.h"

#include "_src/QCONSTS.h"
#include "platform/QCLOCK.h"

namespace QEL {

QC_TIMER::QC_TIMER() : QC_TIMER(&qSystemTimeMs) {}

QC_TIMER::QC_TIMER(CLOCK_FUNCTION clock) : m_clock(clock) {
  // All three readings start equal, so the first fUpdate measures from construction.
  m_start = m_current = m_last = m_clock();
}

float QC_TIMER::fUpdate() {
  m_current = m_clock();
  m_stepMs = m_current - m_last;  // unsigned: a wrap of the clock still gives the true difference
  m_step = static_cast<float>(m_stepMs) / 1000.0f;
  m_last = m_current;
  // The cap applies to both units, and the total then adds the capped step.
  if (m_maxStep != 0 && m_step > m_maxStep) {
    m_step = m_maxStep;
    m_stepMs = static_cast<uint32_t>(m_maxStep * 1000.0f);
  }
  if (m_target) m_target->store(m_step);
  m_total += m_step;
  return m_step;
}

QC_RANDOM* QC_RANDOM::_context = nullptr;

QC_RANDOM::QC_RANDOM(uint32_t seed) : m_state(seed) { _context = this; }

QC_RANDOM::~QC_RANDOM() {
  if (_context == this) _context = nullptr;
}

int32_t QC_RANDOM::fRandomI() { return static_cast<int32_t>(fStep() & static_cast<uint32_t>(siMAX)); }

int32_t QC_RANDOM::fRandomI(int32_t a, int32_t b) {
  if (a == b) return a;
  int64_t range = static_cast<int64_t>(b) - a;
  // The range is formed in 64 bits so b - a cannot overflow; a = 2, b = 5 gives 2 plus 0 to 2.
  return static_cast<int32_t>(a + fRandomI() % range);
}

float QC_RANDOM::fRandomF(float a, float b) {
  // The top 16 bits scaled by 1/65535 give t from 0 to 1 inclusive.
  float t = static_cast<float>(fStep() >> 16) * (1.0f / 65535.0f);
  return a + t * (b - a);
}

// The top bit: the low bits of a power-of-two LCG repeat with short periods.
bool QC_RANDOM::fRandomB() { return (fStep() >> 31) != 0; }

QS_POINT QC_RANDOM::fRandomPoint(const QS_POINT& a, const QS_POINT& b) {
  int32_t x = fRandomI(a.x, b.x);
  int32_t y = fRandomI(a.y, b.y);
  return {x, y};
}

}  // namespace QEL
