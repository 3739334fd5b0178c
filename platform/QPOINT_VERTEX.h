#pragma once
// The point-sprite vertex and the particle record whose linked list the renderer draws as points.
#include "_src/QCOLOR.h"
#include "_src/QMATRIX.h"
#include "_src/QVECTOR.h"

namespace QEL {

// 20 bytes, copied as they are into the renderer's point ring.
struct QS_POINT_VERTEX {
  QS_VECTOR3 pos;
  float size;  // pixels
  QS_COLOR color;

  void fSetSize(float pixels) { size = pixels; }
  float fGetSize() const { return size; }
  // Transforms the position as a row vector, translation included.
  void fApplyMatrix(const QS_MATRIX4& matrix) { matrix.fTransformPoint(&pos); }
};
static_assert(sizeof(QS_POINT_VERTEX) == 20);

// One particle: its point vertex first, then what the emitter moves it with, then the list links.
// A new particle has position and velocity zero; nothing else is set.
struct QS_PARTICLE {
  QS_POINT_VERTEX vertex;
  float life;
  float lifetime;
  QS_VECTOR3 velocity;
  QS_PARTICLE* next;
  QS_PARTICLE* prev;

  float fGetLifeTime() const { return lifetime; }
  void fLifeTimeSet(float seconds) { lifetime = seconds; }
  QS_VECTOR3 fGetVelocity() const { return velocity; }
};

}  // namespace QEL
