/*
 * Two sprite animations that play cells of a texture divided into a grid. QC_ANIMATION keeps a
 * zero-based index: fUpdate adds rate times step time until it passes 1, then advances the index
 * and chooses to loop, bounce or stop at either end, and fSetFrameAnim maps the index to a cell
 * rectangle through setCell. QC_FADE_ANIMATION keeps one-based frames between m_first and m_last,
 * counts a period down, keeps the following frame ready through calculateNextFrame, and can blend
 * current and next by drawing twice. Both classes parse the same eight-field text in by_str, and
 * sizeToCell sizes the sprite to one cell.
 */
#include "framework/PRIMITIVES/QANIMATION.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "_src/QSTRINGS.h"
#include "_src/VORTAN.h"
#include "platform/QAPP.h"

namespace QEL {

namespace {

// Returned by QC_FADE_ANIMATION::fUpdate once its timer has run out; QC_ANIMATION::fUpdate returns
// 1 instead.
constexpr int kAnimationFrameChanged = -105;

// The eight fields of both text forms; fewer than eight give an empty list.
struct TEXT_FORM {
  // Filled in text order: four flags (any non-zero number is true), then columns, rows, frames and
  // rate.
  bool forward, bounce, loop, mirrored;
  int columns, rows, frames;
  float rate;
};

bool readTextForm(const char* text, TEXT_FORM* out) {
  // Null text is parsed as empty and so fails the eight-field check; fields past the eighth are
  // ignored.
  const std::vector<std::string> fields = TOOLS::STRINGS::fParseString(text ? text : "", ' ', true);
  if (fields.size() < 8) return false;
  // atoi gives 0 for a non-numeric field, so a bad field reads as false or zero rather than
  // failing.
  auto number = [&fields](int i) { return std::atoi(fields[static_cast<size_t>(i)].c_str()); };
  *out = {number(0) != 0, number(1) != 0, number(2) != 0, number(3) != 0, number(4), number(5), number(6),
          static_cast<float>(std::atof(fields[7].c_str()))};
  return true;
}

// The cell of a grid as a texture rectangle, mirrored by swapping its edges.
void setCell(QC_SPRITE* sprite, unsigned index, unsigned columns, unsigned rows, bool mirrorH, bool mirrorV) {
  // Callers keep columns and rows at least 1; a 4 by 2 grid gives cells 0.25 by 0.5, and index 5
  // lies at column 1, row 1, spanning 0.25 to 0.5 across and 0.5 to 1.0 down.
  const float width = 1.0f / static_cast<float>(columns), height = 1.0f / static_cast<float>(rows);
  float left = static_cast<float>(index % columns) * width, top = static_cast<float>(index / columns) * height;
  float right = left + width, bottom = top + height;
  if (mirrorH) std::swap(left, right);
  if (mirrorV) std::swap(top, bottom);
  sprite->fSetTexelCoord(left, top, right, bottom);
}

// One cell's size in whole pixels, pivot at the centre.
void sizeToCell(QC_SPRITE* sprite, unsigned columns, unsigned rows) {
  // Integer division drops the remainder: a 100-pixel texture in 3 columns gives 33-pixel cells.
  sprite->fSetSize(static_cast<float>(sprite->textureWidth / static_cast<int64_t>(columns)),
                   static_cast<float>(sprite->textureHeight / static_cast<int64_t>(rows)));
  sprite->fCalculateHotSpot(QETEC::CENTER, 0, 0);
}

}  // namespace

QC_ANIMATION::QC_ANIMATION(QS_TEXTURE* texture, QS_TRANSFORM3* transform, int columns, int rows, int frames,
                           float rate, bool forward, bool loop, bool bounce, bool mirrored)
    : QC_SPRITE(texture, transform) {
  sSetUp(columns, rows, frames, rate, forward, loop, bounce, mirrored);
}

QC_ANIMATION::QC_ANIMATION(const char* file, QS_TRANSFORM3* transform, int columns, int rows, int frames,
                           float rate)
    : QC_SPRITE(file, transform) {
  sSetUp(columns, rows, frames, rate, true, false, false, false);
}

QC_ANIMATION::QC_ANIMATION(char* file, int columns, int rows, int frames, float rate, bool forward, bool loop,
                           bool bounce, bool mirrored)
    : QC_SPRITE(static_cast<const char*>(file), nullptr) {
  sSetUp(columns, rows, frames, rate, forward, loop, bounce, mirrored);
}

void QC_ANIMATION::sSetUp(int columns, int rows, int frames, float rate, bool forward, bool loop, bool bounce,
                          bool mirrored) {
  m_forward = forward;
  m_loop = loop;
  m_bounce = bounce;
  m_mirrored = mirrored;
  fCalculateGrid(columns, rows);
  m_frameCount = frames;
  m_rate = rate;
  m_frameTimer = 0;
  m_playing = false;
  // Backward playback starts at the last frame with a step of -1.
  m_step = forward ? 1 : -1;
  // Needs the grid and m_frameCount set first, since fSetFrameAnim reads both.
  fSetFrameAnim(forward ? 0 : frames - 1);
}

void QC_ANIMATION::fCalculateGrid(int columns, int rows) {
  // Zero or negative counts become 1, so no division by a cell count is by zero.
  m_columns = std::max(columns, 1);
  m_rows = std::max(rows, 1);
  m_cellWidth = 1.0f / static_cast<float>(m_columns);
  m_cellHeight = 1.0f / static_cast<float>(m_rows);
  sizeToCell(this, static_cast<unsigned>(m_columns), static_cast<unsigned>(m_rows));
}

void QC_ANIMATION::fSetFrameAnim(int frame) {
  m_current = frame;
  m_frameTimer = 0;
  // The index may run past the sequence (a direction flag changed by by_str while playing); the cell
  // shown never leaves the sequence or the grid.
  const int64_t cells = int64_t{m_columns} * m_rows;
  // Ten frames on a 3 by 3 grid give last 8; zero frames give last 0.
  const int64_t last = std::min<int64_t>(std::max(m_frameCount, 1), cells) - 1;
  const auto shown = static_cast<unsigned>(std::clamp<int64_t>(frame, 0, last));
  setCell(this, shown, static_cast<unsigned>(m_columns), static_cast<unsigned>(m_rows), m_mirrored, false);
}

void QC_ANIMATION::fStop() {
  m_playing = false;
  fSetFrameAnim(0);
}

// Its arguments are ignored; the step time comes from sfDt.
int QC_ANIMATION::fUpdate(int, float) {
  const float dt = sfDt;
  if (!m_playing || dt == 0) return 0;
  m_frameTimer += m_rate * dt;
  if (!(m_frameTimer > 1)) return 0;
  // The cell for the index is shown before the index moves, and the timer is reset to 0, so any
  // surplus above 1 is discarded.
  fSetFrameAnim(m_current);
  m_current += m_step;
  // Squaring tests both signs at once in 64 bits: with 5 frames top is 16, so index 5 (25) or -5
  // trips it, while -1 is left to the check below.
  const int64_t top = int64_t{m_frameCount - 1} * (m_frameCount - 1);
  if (int64_t{m_current} * m_current > top) {
    if (m_loop && m_bounce) {
      m_step = -m_step;
      // Frame 4 of 5 was just shown, so index 5 turns to 3.
      m_current += 2 * m_step;
    } else if (m_loop) {
      if (m_forward) m_current = 0;
    } else if (m_bounce) {
      if (m_forward) {
        m_step = -m_step;
        m_current += 2 * m_step;
      } else {
        // A backward bounce already turned at 0, so reaching the top again ends the run.
        fStop();
      }
    } else if (m_forward) {
      fStop();
    }
  }
  if (m_current < 0) {
    if (m_loop && m_bounce) {
      m_step = -m_step;
      // Frame 0 was just shown, so the index turns to 1.
      m_current = 1;
    } else if (m_loop) {
      if (!m_forward) m_current = m_frameCount - 1;
    } else if (m_bounce) {
      if (!m_forward) {
        m_step = -m_step;
        m_current += 2 * m_step;
      } else if (m_step == -1) {
        fStop();
      }
    } else if (!m_forward) {
      fStop();
    }
  }
  return 1;
}

// Bounce comes before loop in the text, the reverse of the constructors; the index and step are
// left alone, which is why fSetFrameAnim clamps.
void QC_ANIMATION::by_str(const char* text) {
  TEXT_FORM form;
  if (!readTextForm(text, &form)) return;
  m_forward = form.forward;
  m_bounce = form.bounce;
  m_loop = form.loop;
  m_mirrored = form.mirrored;
  m_frameCount = form.frames;
  m_rate = form.rate;
  fCalculateGrid(form.columns, form.rows);
}

QC_FADE_ANIMATION::QC_FADE_ANIMATION(QS_TEXTURE* texture, QS_TRANSFORM3* transform, unsigned columns,
                                     unsigned rows, unsigned last, float fps, bool forward, bool loop,
                                     bool pingPong, bool mirrored)
    : QC_SPRITE(texture, transform) {
  init(columns, rows, 1, last, fps, forward, loop, pingPong, mirrored);
}

QC_FADE_ANIMATION::QC_FADE_ANIMATION(QS_TEXTURE* texture, QS_TRANSFORM3* transform, unsigned columns,
                                     unsigned rows, unsigned first, unsigned last, float fps, bool forward,
                                     bool loop, bool pingPong, bool mirrored)
    : QC_SPRITE(texture, transform) {
  init(columns, rows, first, last, fps, forward, loop, pingPong, mirrored);
}

QC_FADE_ANIMATION::QC_FADE_ANIMATION(QS_TEXTURE* texture, QS_TRANSFORM3* transform)
    : QC_SPRITE(texture, transform) {}

void QC_FADE_ANIMATION::init(unsigned columns, unsigned rows, unsigned first, unsigned last, float fps,
                             bool forward, bool loop, bool pingPong, bool mirrored) {
  m_loop = loop;
  m_pingPong = pingPong;
  m_mirrorH = mirrored;
  m_mirrorV = false;
  m_crossFade = false;
  m_playing = false;
  m_columns = std::max(columns, 1u);
  m_rows = std::max(rows, 1u);
  const uint64_t cells = uint64_t{m_columns} * m_rows;
  // A 3 by 2 grid with first 0 and last 9 gives first 1 and last 6.
  m_first = static_cast<unsigned>(std::clamp<uint64_t>(first, 1, cells));
  m_last = static_cast<unsigned>(std::clamp<uint64_t>(last, m_first, cells));
  m_startFrame = forward ? m_first : m_last;
  m_startStep = forward ? 1 : -1;
  m_period = fps > 0 ? 1 / fps : 0;
  // Zero, negative, NaN or overflowing fps gives an infinite period, so the timer never runs out
  // and the frame is held.
  if (!(m_period > 0) || !std::isfinite(m_period)) m_period = std::numeric_limits<float>::infinity();
  m_frameTimer = m_period;
  m_pause = 0;
  m_pauseTimer = 0;
  sizeToCell(this, m_columns, m_rows);
  fStop();
}

void QC_FADE_ANIMATION::fStop() {
  m_current = m_startFrame;
  m_step = m_startStep;
  m_next = calculateNextFrame(m_current);
  m_playing = false;
}

unsigned QC_FADE_ANIMATION::calculateNextFrame(unsigned frame) {
  // A step of -1 converted to unsigned subtracts one by wrap-around.
  const unsigned candidate = frame + static_cast<unsigned>(static_cast<int>(m_step));
  if (fIsValidFrame(candidate)) return candidate;
  // Neither looping nor ping-pong: playback stops on the last reachable frame.
  if (!m_loop && !m_pingPong) {
    m_playing = false;
    return frame;
  }
  if (m_pingPong) {
    m_step = static_cast<int8_t>(-m_step);
    // Without looping, ping-pong makes a single round trip and stops back at the start frame.
    if (!m_loop && m_current == m_startFrame) {
      m_playing = false;
      return frame;
    }
    const unsigned back = frame + static_cast<unsigned>(static_cast<int>(m_step));
    // A one-frame range has no frame to turn back to.
    return fIsValidFrame(back) ? back : frame;
  }
  // A plain loop restarts from the start frame.
  return m_startFrame;
}

int QC_FADE_ANIMATION::fUpdate() {
  const float dt = sfDt;
  if (!m_playing) return 0;
  // A pause runs out before the frame timer counts again.
  if (m_pauseTimer > 0) {
    m_pauseTimer -= dt;
    return 0;
  }
  if (m_frameTimer > 0) {
    m_frameTimer -= dt;
    return 0;
  }
  // One change when the timer has just run out, more after a long step; bounded so that an absurd
  // step cannot overflow the count.
  const int changes = static_cast<int>(std::min(1 - std::ceil(m_frameTimer / m_period), 65536.0f));
  m_frameTimer = m_period;
  for (int i = 0; i < changes; ++i) {
    m_current = m_next;
    m_next = calculateNextFrame(m_current);
  }
  if (m_loop) {
    // Ping-pong pauses on returning to the start frame; a plain loop pauses at either end other
    // than the start.
    const bool pause = m_pingPong ? m_current == m_startFrame
                                  : (m_current == m_first || m_current == m_last) && m_current != m_startFrame;
    if (pause) m_pauseTimer = m_pause;
  }
  return kAnimationFrameChanged;
}

template <class DRAW>
void QC_FADE_ANIMATION::sDraw(DRAW draw) {
  if (!m_crossFade) {
    setFrame(m_current);
    draw();
    return;
  }
  // The remaining share of the period scaled to 255: half a period left gives 127 for the current
  // frame and 128 for the next frame drawn beneath it.
  const float share = m_frameTimer / m_period * 255;
  // A held frame (no period) shows the current frame alone.
  const int a = std::isfinite(share) ? static_cast<int>(std::clamp(share, 0.0f, 255.0f)) : 255;
  setFrame(m_next);
  fSetColor(QS_COLOR(static_cast<uint8_t>(255 - a), 255, 255, 255));
  draw();
  setFrame(m_current);
  fSetColor(QS_COLOR(static_cast<uint8_t>(a), 255, 255, 255));
  draw();
}

void QC_FADE_ANIMATION::fRender() {
  sDraw([this] { QC_SPRITE::fRender(); });
}

void QC_FADE_ANIMATION::fRenderInAbsolutePos(bool ignorePosition, bool ignoreRotation, bool ignoreScale) {
  sDraw([=, this] { QC_SPRITE::fRenderInAbsolutePos(ignorePosition, ignoreRotation, ignoreScale); });
}

void QC_FADE_ANIMATION::setFrame(unsigned frame) {
  const uint64_t cells = uint64_t{m_columns} * m_rows;
  // Frames are one-based; clamping keeps frame 0 and overruns inside the grid before the shift to
  // zero-based.
  const auto index = static_cast<unsigned>(std::clamp<uint64_t>(frame, 1, cells) - 1);
  setCell(this, index, m_columns, m_rows, m_mirrorH, m_mirrorV);
}

void QC_FADE_ANIMATION::by_str(const char* text) {
  TEXT_FORM form;
  if (!readTextForm(text, &form)) {
    QC_APP::fShowMessageBox("", "Error in QC_FADE_ANIMATION::by_str: Count params must be 8", nullptr);
    return;
  }
  // Always restarts at frame 1, and the text's bounce flag becomes ping-pong.
  init(static_cast<unsigned>(form.columns), static_cast<unsigned>(form.rows), 1, static_cast<unsigned>(form.frames),
       form.rate, form.forward, form.loop, form.bounce, form.mirrored);
}

const char* QC_FADE_ANIMATION::c_str() const {
  // One static buffer shared by every instance: each call overwrites the last result.
  static char buffer[128];
  // Written in the field order readTextForm reads, with the direction taken from the start step,
  // so the text can be fed back to by_str.
  std::snprintf(buffer, sizeof buffer, "%i %i %i %i %i %i %i %f", m_startStep == 1 ? 1 : 0, m_pingPong ? 1 : 0,
                m_loop ? 1 : 0, m_mirrorH ? 1 : 0, static_cast<int>(m_columns), static_cast<int>(m_rows),
                static_cast<int>(m_last), static_cast<double>(fGetFPS()));
  return buffer;
}

}  // namespace QEL
