#pragma once
// Box layouts: children placed in a box of fixed size, side by side (horizontal) or one under the other
// (vertical), with equal automatic gaps or a gap given per child, each aligned across the box by a hot
// spot of its own. The layout's position is the centre of the box; a child's position is its centre.
#include <vector>

#include "_src/QETEC.h"
#include "framework/gui/QGUI_OBJECT.h"

namespace QEL {

class QC_GUI_LAYOUT : public QC_GUI_OBJECT {
 public:
  QC_GUI_LAYOUT(int id, float width, float height, bool automaticSpacing, QETEC::HOT_SPOT spot);
  // The children are destroyed by the tree, as for any widget.
  ~QC_GUI_LAYOUT() override = default;

  float fGetWidth() const override { return m_width; }
  float fGetHeight() const override { return m_height; }
  // Places every visible child.
  virtual void calculatePosition(bool automaticSpacing, QETEC::HOT_SPOT spot) = 0;

  // A child whose extent exceeds the box on either axis is refused and nothing changes. The layout
  // takes the child, as fAddControl of the tree does.
  void fAddControl(QC_GUI_OBJECT* child, unsigned index, QETEC::HOT_SPOT spot, float spacing);
  void fAddControl(QC_GUI_OBJECT* child, QETEC::HOT_SPOT spot, float spacing);
  // Removes and destroys the child; nothing when it is not one.
  void fRemoveControl(QC_GUI_OBJECT* child);
  void fRemoveControl(unsigned index);
  // Never below what the children already use.
  void fSetWidth(float width);
  void fSetHeight(float height);
  using QC_GUI_OBJECT::fGetPos;
  // The child's place in the list; 0 also when it is not a child.
  int fGetPos(QC_GUI_OBJECT* child) const;

  float fGetUsedWidth() const { return m_usedWidth; }
  float fGetUsedHeight() const { return m_usedHeight; }

  // Width and height of a child as the layout counts them, with its own rotation:
  // W cos a + H sin a across x and H cos a + W sin a across y (no absolute values).
  static float fExtentX(const QC_GUI_OBJECT& child);
  static float fExtentY(const QC_GUI_OBJECT& child);

 protected:
  // The gap before child i and its alignment.
  float sSpacing(size_t i) const { return i < m_spacings.size() ? m_spacings[i] : 0.0f; }
  QETEC::HOT_SPOT sSpot(size_t i) const { return i < m_spots.size() ? m_spots[i] : QETEC::CENTER; }

  float m_width;
  float m_height;
  std::vector<float> m_spacings;
  std::vector<QETEC::HOT_SPOT> m_spots;
  float m_usedWidth = 0;
  float m_usedHeight = 0;
  QETEC::HOT_SPOT m_spot;
  bool m_automaticSpacing;
};

// Left to right; a layout spot in the right column (2, 5, 8) runs right to left.
class QC_GUI_HBOX_LAYOUT : public QC_GUI_LAYOUT {
 public:
  using QC_GUI_LAYOUT::QC_GUI_LAYOUT;
  void calculatePosition(bool automaticSpacing, QETEC::HOT_SPOT spot) override;
};

// Top to bottom; a layout spot in the bottom row (6, 7, 8) stacks from the bottom up.
class QC_GUI_VBOX_LAYOUT : public QC_GUI_LAYOUT {
 public:
  using QC_GUI_LAYOUT::QC_GUI_LAYOUT;
  void calculatePosition(bool automaticSpacing, QETEC::HOT_SPOT spot) override;
};

}  // namespace QEL
