/*
 * Tests a screen point against a circle or rectangle placed by a widget's absolute transform; any
 * other type, or a missing transform, never hits.
 */
#include "framework/gui/QUI.h"

#include <algorithm>

#include "_src/QMATH.h"

namespace QEL {

QC_UI::QC_UI(UI_TYPE type, QS_TRANSFORM3* transform, float radiusOrWidth, float height, float length,
             QS_VERTEX3* vertices) {
  fInit(type, transform, radiusOrWidth, height, length, vertices);
}

void QC_UI::fInit(UI_TYPE type, QS_TRANSFORM3* transform, float radiusOrWidth, float height, float length,
                  QS_VERTEX3* vertices) {
  m_type = type;
  m_transform = transform;
  m_size = radiusOrWidth;
  m_height = height;
  m_length = length;
  m_vertices = vertices;
}

bool QC_UI::fTestPoint(float x, float y) const {
  if ((m_type != UI_CIRCLE && m_type != UI_RECTANGLE) || !m_transform) return false;
  const QS_TRANSFORM3 a = m_transform->fGetAbsoluteTransform(false, false, false);
  const float ax = a.position.x, ay = a.position.y;

  if (m_type == UI_CIRCLE) {
    const float r = m_size;
    // A cheap box test rejects far points before the distance is taken.
    if (x > ax + r || x < ax - r || y > ay + r || y < ay - r) return false;
    return TOOLS::MATH::fDistance(x, y, ax, ay) < r;
  }

  const float w = m_size * a.scale.x, h = m_height * a.scale.y;
  // A square around the position that holds the rectangle whatever its turn.
  const float half = std::max(w, h) / 2;
  // Quick rejection by a square of half the larger scaled side, before the local transform.
  if (!(ax - half < x && x < ax + half && ay - half < y && y < ay + half)) return false;
  TOOLS::MATH::fToLocalTransform(x, y, &a);
  // After the point is moved into the shape's local space, the rectangle spans 0 to w and 0 to h
  // from its origin.
  return 0 < x && x < w && 0 < y && y < h;
}

}  // namespace QEL
