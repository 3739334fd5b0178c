#pragma once
// Sprites that play a sheet of frames laid out as a grid in one texture. The grid cell is the sprite's
// size and the current cell its texture rectangle. Their owner steps them once per update; both read
// sfDt. Neither starts by itself: the owner calls fPlay.
#include <cstdint>

#include "framework/PRIMITIVES/QSPRITE.h"

namespace QEL {

// Frames 0 to count - 1 at a fixed rate, forward or backward, looping, bouncing, mirrored.
class QC_ANIMATION : public QC_SPRITE {
 public:
  QC_ANIMATION(QS_TEXTURE* texture, QS_TRANSFORM3* transform, int columns, int rows, int frames, float rate,
               bool forward, bool loop, bool bounce, bool mirrored);
  // Forward; no loop, bounce or mirror.
  QC_ANIMATION(const char* file, QS_TRANSFORM3* transform, int columns, int rows, int frames, float rate);
  // With a transform of its own.
  QC_ANIMATION(char* file, int columns, int rows, int frames, float rate, bool forward, bool loop, bool bounce,
               bool mirrored);

  // 1 when a frame change fell due, else 0. The frame shown is the one selected at that change, one
  // behind the current index; the arguments are not used.
  int fUpdate(int = 0, float = 0);
  // Shows that frame (kept inside the sequence and the grid) and restarts the frame timer.
  void fSetFrameAnim(int frame);
  // A grid of 0 columns or rows counts as 1.
  void fCalculateGrid(int columns, int rows);
  void fPlay() { m_playing = true; }
  // Shows frame 0 and stops.
  void fStop();
  // Eight numbers: forward, bounce, loop, mirrored, columns, rows, frames, rate. A text with fewer
  // leaves the animation as it is. The current frame, step and playing flag stay.
  void by_str(const char* text);

  bool fIsPlaying() const { return m_playing; }
  int fGetCurrentFrame() const { return m_current; }
  int fGetStep() const { return m_step; }
  int fGetColumns() const { return m_columns; }
  int fGetRows() const { return m_rows; }
  int fGetFrameCount() const { return m_frameCount; }
  float fGetRate() const { return m_rate; }
  bool fIsForward() const { return m_forward; }
  bool fIsBounce() const { return m_bounce; }
  bool fIsLoop() const { return m_loop; }
  bool fIsMirrored() const { return m_mirrored; }

 private:
  void sSetUp(int columns, int rows, int frames, float rate, bool forward, bool loop, bool bounce, bool mirrored);

  unsigned m_forward : 1;
  unsigned m_bounce : 1;
  unsigned m_loop : 1;
  unsigned m_mirrored : 1;
  int m_columns = 1, m_rows = 1;
  int m_current = 0;
  int m_frameCount = 1;
  int m_step = 1;
  float m_rate = 0;
  float m_frameTimer = 0;
  bool m_playing = false;
  float m_cellWidth = 1, m_cellHeight = 1;
};

// A range of frames numbered from 1 (the top-left cell, row by row) with a fixed period per frame, a
// wait after each cycle, and an optional cross-fade of each frame into the next.
class QC_FADE_ANIMATION : public QC_SPRITE {
 public:
  QC_FADE_ANIMATION(QS_TEXTURE* texture, QS_TRANSFORM3* transform, unsigned columns, unsigned rows, unsigned last,
                    float fps, bool forward, bool loop, bool pingPong, bool mirrored);
  QC_FADE_ANIMATION(QS_TEXTURE* texture, QS_TRANSFORM3* transform, unsigned columns, unsigned rows, unsigned first,
                    unsigned last, float fps, bool forward, bool loop, bool pingPong, bool mirrored);
  // The sprite only, as a one-frame sheet: init or by_str sets it up.
  explicit QC_FADE_ANIMATION(QS_TEXTURE* texture, QS_TRANSFORM3* transform = nullptr);

  // Clears cross-fade, vertical mirror, pause and playing and stops on the start frame. The range is
  // kept inside the grid: a first frame of 0 counts as 1, a last frame beyond the grid as its last
  // cell. An fps of 0 or less holds the frame.
  void init(unsigned columns, unsigned rows, unsigned first, unsigned last, float fps, bool forward, bool loop,
            bool pingPong, bool mirrored);

  // -105 when frames changed (several after a step much longer than the period), else 0.
  int fUpdate();
  void fRender();
  void fRenderInAbsolutePos(bool ignorePosition, bool ignoreRotation, bool ignoreScale);

  // The frame after `frame`; at an end of the range it stops, reverses (ping-pong) or starts again.
  unsigned calculateNextFrame(unsigned frame);
  // Texture rectangle of that frame, kept inside the grid.
  void setFrame(unsigned frame);
  bool fIsValidFrame(unsigned frame) const { return m_first <= frame && frame <= m_last; }
  void fPlay() { m_playing = true; }
  // Back to the start frame and direction, not playing.
  void fStop();
  float fGetFPS() const { return 1 / m_period; }

  // Eight numbers: forward, ping-pong, loop, mirrored, columns, rows, last frame, fps; the first frame
  // becomes 1. A text with fewer shows an error box and leaves the animation as it is.
  void by_str(const char* text);
  // The same eight numbers, into one buffer shared by every fade animation.
  const char* c_str() const;

  void fSetCrossFade(bool on) { m_crossFade = on; }
  void fSetMirrorVertical(bool on) { m_mirrorV = on; }
  void fSetPause(float seconds) { m_pause = seconds; }

  bool fIsPlaying() const { return m_playing; }
  unsigned fGetCurrentFrame() const { return m_current; }
  unsigned fGetNextFrame() const { return m_next; }
  unsigned fGetFirstFrame() const { return m_first; }
  unsigned fGetLastFrame() const { return m_last; }
  unsigned fGetColumns() const { return m_columns; }
  unsigned fGetRows() const { return m_rows; }
  bool fIsLoop() const { return m_loop; }
  bool fIsPingPong() const { return m_pingPong; }
  bool fIsForward() const { return m_startStep == 1; }

 private:
  template <class DRAW>
  void sDraw(DRAW draw);

  bool m_loop = false;
  bool m_pingPong = false;
  bool m_mirrorH = false;
  bool m_mirrorV = false;
  bool m_crossFade = false;
  bool m_playing = false;
  unsigned m_columns = 1, m_rows = 1;
  unsigned m_first = 1, m_last = 1;
  unsigned m_startFrame = 1;
  int8_t m_startStep = 1;
  unsigned m_current = 1, m_next = 1;
  int8_t m_step = 1;
  float m_period = 1;
  float m_frameTimer = 1;
  float m_pause = 0;
  float m_pauseTimer = 0;
};

}  // namespace QEL
