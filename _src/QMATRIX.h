#pragma once
// Transform node (placement of everything drawn or hit-tested) and the 4x4 matrix.
#include <string>

#include "_src/QVECTOR.h"

namespace QEL {

struct QS_TRANSFORM3 {
  QS_VECTOR3 hot;              // anchor in the node's own units; the position places it
  QS_VECTOR3 rotation;         // radians; 2D drawing uses z only
  QS_VECTOR3 scale{1, 1, 1};
  QS_VECTOR3 position;         // in the parent's space
  QS_TRANSFORM3* parent = nullptr;  // not owned; must outlive this node

  QS_TRANSFORM3() = default;
  explicit QS_TRANSFORM3(const QS_TRANSFORM3* other) : QS_TRANSFORM3(*other) {}
  // Reads the text form of c_str; with fewer than twelve numbers the node keeps its defaults.
  explicit QS_TRANSFORM3(const std::string& text);

  void fSetPos(float x, float y, float z) { position.fSet(x, y, z); }
  void fSetPos(const QS_VECTOR3& p) { position = p; }
  void fSetPos(const QS_VECTOR2& p) { position.x = p.x, position.y = p.y; }
  void fSetHot(float x, float y, float z) { hot.fSet(x, y, z); }
  void fSetScale(float x, float y, float z) { scale.fSet(x, y, z); }
  void fSetRotation(float angle) { rotation.z = angle; }
  void fSetRotation(float x, float y, float z) { rotation.fSet(x, y, z); }
  void fSetParent(QS_TRANSFORM3* node) { parent = node; }

  QS_VECTOR2 fGetPosPoint() const { return {position.x, position.y}; }
  QS_VECTOR3 fGetPosVec() const { return position; }
  void fGetPos(QS_VECTOR2* out) const { out->fSet(position.x, position.y); }

  void fMove(const QS_VECTOR2& d) { position.x += d.x, position.y += d.y; }
  void fMove(float dx, float dy, float dz) { position += QS_VECTOR3(dx, dy, dz); }
  void fRotate(float dx, float dy, float dz) { rotation += QS_VECTOR3(dx, dy, dz); }
  void fAddScale(float dx, float dy, float dz) { scale += QS_VECTOR3(dx, dy, dz); }

  // This node's placement with its whole parent chain folded in. The result still points at the
  // parent, so folding it again would count the parents twice.
  QS_TRANSFORM3 fGetAbsoluteTransform(bool ignorePosition = false, bool ignoreRotation = false,
                                      bool ignoreScale = false) const;
  // Folds an outer placement in: scale (position x, y included), then shift, then turn about the
  // outer position.
  void AddTransform(const QS_TRANSFORM3& outer, bool ignorePosition, bool ignoreRotation, bool ignoreScale);
  // Folds an outer placement in without scaling the position.
  QS_TRANSFORM3& operator+=(const QS_TRANSFORM3& outer);

  // Position, rotation and scale; the hot point and the parent are not compared.
  bool operator==(const QS_TRANSFORM3& o) const {
    return position == o.position && rotation == o.rotation && scale == o.scale;
  }
  bool operator!=(const QS_TRANSFORM3& o) const { return !(*this == o); }

  // Twelve numbers "%.*f" with precision 3: position, hot point, rotation, scale.
  const char* c_str() const;
};

// Sixteen floats in Direct3D's layout: element i is row i / 4, column i % 4, and points are row
// vectors multiplied from the left: p' = p M. A * B applies B first, then A.
struct QS_MATRIX4 {
  float m[16];

  QS_MATRIX4() { fIdentity(); }
  // Arguments written row by row for column vectors: argument i lands in element (i % 4) * 4 + i / 4,
  // so arguments 3, 7 and 11 are the translation.
  QS_MATRIX4(float a0, float a1, float a2, float a3, float a4, float a5, float a6, float a7, float a8, float a9,
             float a10, float a11, float a12, float a13, float a14, float a15);

  // Builders that replace the whole matrix.
  void fIdentity();
  void fTranslate(const QS_VECTOR3& t);
  void fTranslate_x(float v);
  void fTranslate_y(float v);
  void fTranslate_z(float v);
  void fScale(const QS_VECTOR3& s);
  void fRotate_x(float angle);
  void fRotate_y(float angle);
  void fRotate_z(float angle);
  // Rotation about `axis`, which is normalised in place (the caller's vector changes).
  void fRotate(float angle, QS_VECTOR3& axis);

  void fTransformPoint(QS_VECTOR3* p) const;
  void fTransformVector(QS_VECTOR3* v) const;
  // The matrix applied to v as a column vector (the transposed use), translation column m3, m7, m11.
  QS_VECTOR3 operator*(const QS_VECTOR3& v) const;

  QS_MATRIX4 operator+(const QS_MATRIX4& o) const;
  QS_MATRIX4 operator-(const QS_MATRIX4& o) const;
  QS_MATRIX4 operator*(float f) const;
  QS_MATRIX4 operator*(const QS_MATRIX4& o) const;
  QS_MATRIX4& operator*=(const QS_MATRIX4& o) { return *this = *this * o; }
  bool operator==(const QS_MATRIX4& o) const;

  float& operator()(int row, int column) { return m[row * 4 + column]; }
  float operator()(int row, int column) const { return m[row * 4 + column]; }
  operator float*() { return m; }
  operator const float*() const { return m; }

  void fDebug() const {}

  // Static operations; every one except fIdentity, fTranspose and fInvertMatrix sets
  // target = target * step, so the step applies before what the target already holds.
  static void fIdentity(QS_MATRIX4* target) { target->fIdentity(); }
  static QS_MATRIX4 fTranspose(const QS_MATRIX4* matrix);
  // The inverse; the identity when the matrix cannot be inverted.
  static QS_MATRIX4 fInvertMatrix(const QS_MATRIX4* matrix);
  static void fTranslate(QS_MATRIX4* target, float x, float y, float z);
  static void fTranslate(QS_MATRIX4* target, const QS_TRANSFORM3* t);
  static void fTranslateX(QS_MATRIX4* target, float v);
  static void fTranslateY(QS_MATRIX4* target, float v);
  static void fTranslateZ(QS_MATRIX4* target, float v);
  // The combined step turns about z first, then y, then x; a zero angle adds no step.
  static void fRotate(QS_MATRIX4* target, float rx, float ry, float rz);
  static void fRotate(QS_MATRIX4* target, const QS_TRANSFORM3* t);
  static void fRotateX(QS_MATRIX4* target, float angle);
  static void fRotateY(QS_MATRIX4* target, float angle);
  static void fRotateZ(QS_MATRIX4* target, float angle);
  static void fScale(QS_MATRIX4* target, float sx, float sy, float sz);
  static void fScale(QS_MATRIX4* target, const QS_TRANSFORM3* t);
  static void fScaleX(QS_MATRIX4* target, float v);
  static void fScaleY(QS_MATRIX4* target, float v);
  static void fScaleZ(QS_MATRIX4* target, float v);
  // A node's placement: minus the hot point (x, y), scale, turn, then the position.
  static void fApplyTransform(QS_MATRIX4* target, const QS_TRANSFORM3* t);
  static void fLookAt(QS_MATRIX4* target, const QS_VECTOR3& eye, const QS_VECTOR3& at, const QS_VECTOR3& up);
  static void fLookAt(QS_MATRIX4* target, float eyeX, float eyeY, float eyeZ, float atX, float atY, float atZ,
                      float upX, float upY, float upZ);
};

static_assert(sizeof(QS_MATRIX4) == 64);

}  // namespace QEL
