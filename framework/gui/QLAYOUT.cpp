/*
 * Keeps a box layout's children in step with two parallel lists, the gap and the hot spot of each
 * child by index, and with running totals of the extents the children use. Every add, removal or
 * size change reruns calculatePosition, which walks the children in order and sets each one's
 * centre.
 */
#include "framework/gui/QLAYOUT.h"

#include <algorithm>
#include <cmath>

namespace QEL {

QC_GUI_LAYOUT::QC_GUI_LAYOUT(int id, float width, float height, bool automaticSpacing, QETEC::HOT_SPOT spot)
    : QC_GUI_OBJECT(id), m_width(width), m_height(height), m_spot(spot), m_automaticSpacing(automaticSpacing) {}

float QC_GUI_LAYOUT::fExtentX(const QC_GUI_OBJECT& child) {
  // The angle is the transform's z rotation, read as radians. Example: W 100, H 20 at a = pi/2
  // gives about 20 across x and 100 across y.
  const double a = child.fGetAngle();
  return static_cast<float>(child.fGetWidth() * std::cos(a) + child.fGetHeight() * std::sin(a));
}

float QC_GUI_LAYOUT::fExtentY(const QC_GUI_OBJECT& child) {
  const double a = child.fGetAngle();
  return static_cast<float>(child.fGetHeight() * std::cos(a) + child.fGetWidth() * std::sin(a));
}

void QC_GUI_LAYOUT::fAddControl(QC_GUI_OBJECT* child, unsigned index, QETEC::HOT_SPOT spot, float spacing) {
  if (!child) return;
  const float ex = fExtentX(*child);
  const float ey = fExtentY(*child);
  // Each extent is checked against the whole box, not the room left, so the used totals may grow
  // past the box size.
  if (ex > m_width || ey > m_height) return;
  index = std::min<unsigned>(index, static_cast<unsigned>(fGetControls().size()));
  // The gap and spot go in at the same index as the child, so sSpacing(i) and sSpot(i) keep
  // matching child i.
  m_spacings.insert(m_spacings.begin() + std::min<size_t>(index, m_spacings.size()), spacing);
  m_spots.insert(m_spots.begin() + std::min<size_t>(index, m_spots.size()), spot);
  fInsertControl(child, index);
  m_usedWidth += ex;
  m_usedHeight += ey;
  calculatePosition(m_automaticSpacing, m_spot);
}

void QC_GUI_LAYOUT::fAddControl(QC_GUI_OBJECT* child, QETEC::HOT_SPOT spot, float spacing) {
  fAddControl(child, static_cast<unsigned>(fGetControls().size()), spot, spacing);
}

void QC_GUI_LAYOUT::fRemoveControl(QC_GUI_OBJECT* child) {
  const auto& children = fGetControls();
  const auto at = std::find(children.begin(), children.end(), child);
  if (!child || at == children.end()) return;
  const size_t i = static_cast<size_t>(at - children.begin());
  if (i < m_spacings.size()) m_spacings.erase(m_spacings.begin() + static_cast<std::ptrdiff_t>(i));
  if (i < m_spots.size()) m_spots.erase(m_spots.begin() + static_cast<std::ptrdiff_t>(i));
  // The extents are read before the base removal deletes the child; they are the child's current
  // extents, not those counted when it was added.
  m_usedWidth -= fExtentX(*child);
  m_usedHeight -= fExtentY(*child);
  QC_GUI_OBJECT::fRemoveControl(child);
  calculatePosition(m_automaticSpacing, m_spot);
}

void QC_GUI_LAYOUT::fRemoveControl(unsigned index) {
  if (index < fGetControls().size()) fRemoveControl(fGetControls()[index]);
}

void QC_GUI_LAYOUT::fSetWidth(float width) {
  m_width = width > m_usedWidth ? width : m_usedWidth;
  calculatePosition(m_automaticSpacing, m_spot);
}

void QC_GUI_LAYOUT::fSetHeight(float height) {
  m_height = height > m_usedHeight ? height : m_usedHeight;
  calculatePosition(m_automaticSpacing, m_spot);
}

int QC_GUI_LAYOUT::fGetPos(QC_GUI_OBJECT* child) const {
  const auto& children = fGetControls();
  const auto at = std::find(children.begin(), children.end(), child);
  return at == children.end() ? 0 : static_cast<int>(at - children.begin());
}

void QC_GUI_HBOX_LAYOUT::calculatePosition(bool automaticSpacing, QETEC::HOT_SPOT spot) {
  const auto& children = fGetControls();
  // Column 2 of the layout spot mirrors every x through the centre.
  const float direction = spot % 3 == 2 ? -1.0f : 1.0f;
  // The gap counts every child, visible or not, both in the divisor and in the used width.
  // Example: a box 400 wide with two children 100 wide gives a gap of 200/3, about 66.7, so the
  // centres fall at about -83.3 and 83.3, leaving 66.7 at each end.
  const float gap = std::max(0.0f, (m_width - m_usedWidth) / static_cast<float>(children.size() + 1));
  float x = -m_width / 2;
  for (size_t i = 0; i < children.size(); ++i) {
    QC_GUI_OBJECT* child = children[i];
    if (!child->fIsVisible()) continue;
    const float ex = fExtentX(*child);
    const float ey = fExtentY(*child);
    x += ex / 2 + (automaticSpacing ? gap : sSpacing(i));
    float y = 0;
    // Row 0 of the child's spot puts it against the -H/2 edge, row 2 against the +H/2 edge, and
    // row 1 centres it at 0.
    if (sSpot(i) / 3 == 0) y = -m_height / 2 + ey / 2;
    if (sSpot(i) / 3 == 2) y = m_height / 2 - ey / 2;
    child->fSetPos(direction * x, y, 0);
    x += ex / 2;
  }
}

void QC_GUI_VBOX_LAYOUT::calculatePosition(bool automaticSpacing, QETEC::HOT_SPOT spot) {
  const auto& children = fGetControls();
  // The same walk as the horizontal box with the axes swapped: row 2 of the layout spot mirrors
  // every y, and the child's column picks its x.
  const float direction = spot / 3 == 2 ? -1.0f : 1.0f;
  const float gap = std::max(0.0f, (m_height - m_usedHeight) / static_cast<float>(children.size() + 1));
  float y = -m_height / 2;
  for (size_t i = 0; i < children.size(); ++i) {
    QC_GUI_OBJECT* child = children[i];
    if (!child->fIsVisible()) continue;
    const float ex = fExtentX(*child);
    const float ey = fExtentY(*child);
    float x = 0;
    if (sSpot(i) % 3 == 0) x = -m_width / 2 + ex / 2;
    if (sSpot(i) % 3 == 2) x = m_width / 2 - ex / 2;
    y += ey / 2 + (automaticSpacing ? gap : sSpacing(i));
    child->fSetPos(x, direction * y, 0);
    y += ey / 2;
  }
}

}  // namespace QEL
