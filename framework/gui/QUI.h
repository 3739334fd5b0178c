#pragma once
// Hit shape: a circle or a rectangle on a widget's transform that says whether a screen point is over
// the widget.
#include "_src/QMATRIX.h"

namespace QEL {

struct QS_VERTEX3;

enum UI_TYPE : int {
  UI_NONE = 0,  // never hit
  UI_CIRCLE = 1,
  UI_RECTANGLE = 2,
};

class QC_UI {
 public:
  QC_UI() = default;
  // `transform` and `vertices` are not owned; the transform must outlive the shape.
  QC_UI(UI_TYPE type, QS_TRANSFORM3* transform, float radiusOrWidth, float height, float length,
        QS_VERTEX3* vertices);
  void fInit(UI_TYPE type, QS_TRANSFORM3* transform, float radiusOrWidth, float height, float length,
             QS_VERTEX3* vertices);

  // (x, y) in screen pixels, as the mouse position. Edges are outside. A circle's radius is never
  // scaled; a rectangle is measured at its transform's hot point and is only right at scale 1, which
  // the game's layouts are tuned to.
  bool fTestPoint(float x, float y) const;
  bool fTestRay(float, float, float, float) const { return false; }
  bool fTestAccurate(float, float) const { return false; }

  void fSetRadius(float radius) { m_size = radius; }
  void fSetWidth(float width) { m_size = width; }
  void fSetHeight(float height) { m_height = height; }
  void fSetLenght(float length) { m_length = length; }
  float fGetRadius() const { return m_size; }
  float fGetWidth() const { return m_size; }
  float fGetHeight() const { return m_height; }
  UI_TYPE fGetType() const { return m_type; }
  QS_TRANSFORM3* fGetTransform() const { return m_transform; }

 private:
  UI_TYPE m_type = UI_NONE;
  float m_size = 0;  // a circle's radius or a rectangle's width
  float m_height = 0;
  float m_length = 0;
  QS_TRANSFORM3* m_transform = nullptr;
  QS_VERTEX3* m_vertices = nullptr;
};

}  // namespace QEL
