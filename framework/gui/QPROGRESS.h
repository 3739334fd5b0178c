#pragma once
// Progress widgets: a value in a range and the fraction of it reached, shown as a bar whose full part
// is cut to the fraction, or as the frame of a sprite sheet picked by the fraction. They take no input.
#include <memory>

#include "_src/QVECTOR.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/gui/QGUI_OBJECT.h"

namespace QEL {

struct QS_TEXTURE;

class QC_BASEPROGRESS : public QC_GUI_OBJECT {
 public:
  // Range 0 to 100.
  explicit QC_BASEPROGRESS(int id);
  // The value starts at min.
  QC_BASEPROGRESS(int id, float min, float max);

  // Stores the range only: value, fraction and drawing wait for the next set.
  void fSetMinMax(float min, float max);
  // Clamped into the range. An empty range (min equal to max) gives fraction 0.
  void fSetValue(float value);
  // Percent of the range, clamped to 0..100.
  void fSetPercent(float percent);
  void fAddValue(float delta) { fSetValue(m_value + delta); }
  void fAddPercent(float delta) { fSetPercent(m_fraction * 100 + delta); }

  float fGetMin() const { return m_min; }
  float fGetMax() const { return m_max; }
  float fGetValue() const { return m_value; }
  float fGetPercent() const { return m_fraction * 100; }
  float fPercentGet() const { return m_fraction; }
  bool fIsFilled() const { return m_filled; }

  // Redraws the bar after a value change.
  virtual void fUpdateProgress() = 0;

 protected:
  // Fires `filled` with the bar the first time it is full, and again only after it dropped below.
  void sFilledRule(QS_EVENT* filled, bool& armed);

  bool m_filled = false;
  float m_min = 0;
  float m_max = 100;
  float m_value = 0;
  float m_fraction = 0;
};

// Drawn from a texture of two halves: the empty bar on the left, the full bar on the right.
class QC_GUI_PROGRESS_BAR : public QC_BASEPROGRESS {
 public:
  // Fired with the bar when it becomes full; null until set.
  QS_EVENT* eventFilled = nullptr;

  // Half the texture wide, centred on the widget's position.
  QC_GUI_PROGRESS_BAR(int id, QS_TEXTURE* texture);
  // Fires _eResourceRelease with the texture.
  ~QC_GUI_PROGRESS_BAR() override;

  void OnRender() override;
  void fSetSize(int width, int height) override;
  void fUpdateProgress() override;
  void fSetRotation(float angle);
  // The bar's size; fGetWidth and fGetHeight stay those of the base, 0.
  QS_VECTOR2 fGetSize() const;
  QC_SPRITE* fGetBackground() const { return m_background.get(); }
  QC_SPRITE* fGetFill() const { return m_fill.get(); }

 private:
  bool m_armed = true;
  int m_width = 0;
  int m_height = 0;
  std::unique_ptr<QC_SPRITE> m_background;
  std::unique_ptr<QC_SPRITE> m_fill;
};

// One cell of a sheet of columns x rows frames, picked by the fraction from the first `frames`.
class QC_GUI_ANIMATION_BAR : public QC_BASEPROGRESS {
 public:
  // Fired with the bar when it becomes full; null until set.
  QS_EVENT* eventFilled = nullptr;

  // Columns and rows must be at least 1.
  QC_GUI_ANIMATION_BAR(int id, QS_TEXTURE* texture, int columns, int rows, int frames);

  void OnRender() override;
  // Resizes the frame; the frame shown stays until the next value change.
  void fSetSize(int width, int height) override;
  float fGetWidth() const override { return m_sprite->fGetWidth(); }
  float fGetHeight() const override { return m_sprite->fGetHeight(); }
  void fUpdateProgress() override;
  void fSetRotation(float angle);
  QS_VECTOR2 fGetSize() const;
  QC_SPRITE* fGetSprite() const { return m_sprite.get(); }
  int fGetFrame() const { return m_frame; }

 private:
  int m_columns;
  int m_rows;
  int m_lastFrame;
  int m_frameWidth = 0;
  int m_frameHeight = 0;
  std::unique_ptr<QC_SPRITE> m_sprite;
  bool m_armed = true;
  int m_frame = 0;
};

}  // namespace QEL
