/*
 * Implements progress widgets. The base class keeps the range, value, fraction and filled flag;
 * fSetValue and fSetPercent work out the fraction and then call the virtual fUpdateProgress. Each
 * subclass redraws there and calls sFilledRule. The progress bar's texture holds two halves: the
 * left is the background and the right is the fill, revealed by the fraction. The animation bar
 * shows a frame from a grid, chosen by the fraction.
 */
#include "framework/gui/QPROGRESS.h"

#include <algorithm>

#include "_src/VORTAN.h"

namespace QEL {

namespace {
constexpr int KIND_PROGRESS_BAR = 5;
constexpr int KIND_ANIMATION_BAR = 6;
}  // namespace

QC_BASEPROGRESS::QC_BASEPROGRESS(int id) : QC_GUI_OBJECT(id) {}

QC_BASEPROGRESS::QC_BASEPROGRESS(int id, float min, float max)
    : QC_GUI_OBJECT(id), m_min(min), m_max(max), m_value(min) {}

// The stored value and fraction stay as they are until the next fSetValue or fSetPercent.
void QC_BASEPROGRESS::fSetMinMax(float min, float max) {
  m_min = min;
  m_max = max;
}

void QC_BASEPROGRESS::fSetValue(float value) {
  m_value = value;
  if (m_min > m_value) m_value = m_min;
  // Worked example: in range 0 to 100, a value of 150 becomes 100 with fraction 1 and the bar
  // filled.
  if (m_value > m_max) m_value = m_max;
  // An empty range has nothing to reach; dividing by it would give no number at all.
  m_fraction = m_max != m_min ? (m_value - m_min) / (m_max - m_min) : 0.0f;
  m_filled = m_fraction >= 1;
  fUpdateProgress();
}

void QC_BASEPROGRESS::fSetPercent(float percent) {
  m_fraction = std::clamp(percent / 100, 0.0f, 1.0f);
  // Worked example: 50 percent over range 20 to 60 gives fraction 0.5 and value 40.
  m_value = m_min + (m_max - m_min) * m_fraction;
  m_filled = m_fraction >= 1;
  fUpdateProgress();
}

// Fires the event once on reaching full; falling below full arms it again, so a bar sitting at
// full fires only once.
void QC_BASEPROGRESS::sFilledRule(QS_EVENT* filled, bool& armed) {
  if (!m_filled) {
    armed = true;
  } else if (armed) {
    QS_EVENT::fRun(filled, reinterpret_cast<EVENT_VALUE>(this));
    armed = false;
  }
}

QC_GUI_PROGRESS_BAR::QC_GUI_PROGRESS_BAR(int id, QS_TEXTURE* texture) : QC_BASEPROGRESS(id, 0, 100) {
  m_kind = KIND_PROGRESS_BAR;
  m_background = std::make_unique<QC_SPRITE>(texture, m_transform.get());
  // Half the texture width, since each half of the texture is one state; frame 0 of 2 shows the
  // left half.
  m_width = static_cast<int>(static_cast<float>(m_background->textureWidth) * 0.5f);
  m_height = m_background->textureHeight;
  m_background->fSetSize(static_cast<float>(m_width), static_cast<float>(m_height));
  m_background->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  m_background->fSetFrame(2, 1, 0);

  m_fill = std::make_unique<QC_SPRITE>(texture);
  m_fill->transform->fSetParent(m_transform.get());
  // The fill starts 0 wide and grows in fUpdateProgress.
  m_fill->fSetSize(0, static_cast<float>(m_height));
  m_fill->fSetFrame(2, 1, 1);
}

QC_GUI_PROGRESS_BAR::~QC_GUI_PROGRESS_BAR() {
  QS_EVENT::fRun(_eResourceRelease, reinterpret_cast<EVENT_VALUE>(m_background->texture));
}

void QC_GUI_PROGRESS_BAR::fUpdateProgress() {
  const float width = static_cast<float>(m_width);
  // Truncated to whole pixels: 200 wide at fraction 0.333 gives 66.
  m_fill->fSetSize(static_cast<float>(static_cast<int>(width * m_fraction)), static_cast<float>(m_height));
  // The right half cut to the same fraction: the full bar is revealed, not squeezed.
  m_fill->fSetTexelCoord(0.5f, 0, 0.5f + 0.5f * m_fraction, 1);
  // Left edge on the background's left edge.
  m_fill->fCalculateHotSpot(QETEC::MIDDLE_LEFT, width / 2, 0);
  sFilledRule(eventFilled, m_armed);
}

void QC_GUI_PROGRESS_BAR::fSetSize(int width, int height) {
  m_width = width;
  m_height = height;
  m_background->fSetSize(static_cast<float>(width), static_cast<float>(height));
  m_background->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  // The fill is refitted to the new size at the current fraction.
  fUpdateProgress();
}

void QC_GUI_PROGRESS_BAR::OnRender() {
  m_background->fRenderInAbsolutePos(false, false, false);
  m_fill->fRenderInAbsolutePos(false, false, false);
}

void QC_GUI_PROGRESS_BAR::fSetRotation(float angle) { m_transform->fSetRotation(angle); }

QS_VECTOR2 QC_GUI_PROGRESS_BAR::fGetSize() const {
  return {static_cast<float>(m_width), static_cast<float>(m_height)};
}

QC_GUI_ANIMATION_BAR::QC_GUI_ANIMATION_BAR(int id, QS_TEXTURE* texture, int columns, int rows, int frames)
    : QC_BASEPROGRESS(id, 0, 100), m_columns(columns), m_rows(rows), m_lastFrame(frames - 1) {
  m_kind = KIND_ANIMATION_BAR;
  m_sprite = std::make_unique<QC_SPRITE>(texture, m_transform.get());
  // Integer division: a 512-pixel texture in 4 columns gives frames 128 wide.
  m_frameWidth = m_sprite->textureWidth / columns;
  m_frameHeight = m_sprite->textureHeight / rows;
  m_sprite->fSetSize(static_cast<float>(m_frameWidth), static_cast<float>(m_frameHeight));
  m_sprite->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  m_sprite->fSetFrame(m_columns, m_rows, 0);
}

void QC_GUI_ANIMATION_BAR::fUpdateProgress() {
  // Truncated: with 10 frames, fraction 0.5 gives frame 4, and only fraction 1 reaches the last
  // frame, 9.
  m_frame = static_cast<int>(m_fraction * static_cast<float>(m_lastFrame));
  m_sprite->fSetFrame(m_columns, m_rows, m_frame);
  sFilledRule(eventFilled, m_armed);
}

void QC_GUI_ANIMATION_BAR::fSetSize(int width, int height) {
  // Only the size changes; the frame shown stays as it was.
  m_frameWidth = width;
  m_frameHeight = height;
  m_sprite->fSetSize(static_cast<float>(width), static_cast<float>(height));
  m_sprite->fCalculateHotSpot(QETEC::CENTER, 0, 0);
}

void QC_GUI_ANIMATION_BAR::OnRender() { m_sprite->fRenderInAbsolutePos(false, false, false); }

void QC_GUI_ANIMATION_BAR::fSetRotation(float angle) { m_transform->fSetRotation(angle); }

QS_VECTOR2 QC_GUI_ANIMATION_BAR::fGetSize() const {
  return {static_cast<float>(m_frameWidth), static_cast<float>(m_frameHeight)};
}

}  // namespace QEL
