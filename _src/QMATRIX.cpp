/*
 * Implements transforms and 4x4 float matrices. A transform holds position, hot point, rotation
 * and scale, and may point to a parent; fGetAbsoluteTransform folds the parents in recursively,
 * and the transform reads and writes itself as twelve numbers of text. fTransformPoint takes
 * m[0..2], m[4..6] and m[8..10] as the images of the x, y and z axes, and m[12..14] as the
 * translation. The member set-ups overwrite the whole matrix, while the static forms taking a
 * target build one such step and multiply it onto the target. fApplyTransform chains those steps
 * into the order used to place a transformed object.
 */
#include "_src/QMATRIX.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "_src/QMATH.h"
#include "_src/QSTRINGS.h"

namespace QEL {

// ---- QS_TRANSFORM3

QS_TRANSFORM3::QS_TRANSFORM3(const std::string& text) {
  // Fewer than twelve pieces leave every member as the class initialised it.
  auto pieces = TOOLS::STRINGS::fParseString(text, ' ', true);
  if (pieces.size() < 12) return;
  // The text order is position, hot, rotation, scale, unlike the order used by Number in
  // QMATH.cpp. c_str writes this same order, so the text reads back, though only to three
  // decimals.
  QS_VECTOR3* order[] = {&position, &hot, &rotation, &scale};
  for (int i = 0; i < 4; ++i) {
    // atof gives 0 for a piece that is not a number.
    auto number = [&](int k) { return static_cast<float>(std::atof(pieces[i * 3 + k].c_str())); };
    order[i]->fSet(number(0), number(1), number(2));
  }
}

QS_TRANSFORM3 QS_TRANSFORM3::fGetAbsoluteTransform(bool ignorePosition, bool ignoreRotation,
                                                   bool ignoreScale) const {
  // The recursive call returns the parent already combined with its own parents, with nothing
  // ignored; the ignore flags act only on this last step.
  QS_TRANSFORM3 result(*this);
  if (parent)
    result.AddTransform(parent->fGetAbsoluteTransform(false, false, false), ignorePosition, ignoreRotation,
                        ignoreScale);
  return result;
}

void QS_TRANSFORM3::AddTransform(const QS_TRANSFORM3& outer, bool ignorePosition, bool ignoreRotation,
                                 bool ignoreScale) {
  // The steps run in order: scale, then offset, then turn about the outer position. Example:
  // position (1, 0), outer position (10, 0), scale 2 and rotation pi/2 give (2, 0), then (12, 0),
  // then (10, 2).
  if (!ignoreScale) {
    scale *= outer.scale;
    position.x *= outer.scale.x;
    position.y *= outer.scale.y;
  }
  if (!ignorePosition) {
    position.x += outer.position.x;
    position.y += outer.position.y;
  }
  if (!ignoreRotation) {
    TOOLS::MATH::fRelativeRotate(outer.position.x, outer.position.y, position.x, position.y, outer.rotation.z);
    // All three angles are added, though only z turns the position.
    rotation += outer.rotation;
  }
}

// Unlike AddTransform, the outer scale multiplies only the scale member, not the position, and all
// three steps always apply.
QS_TRANSFORM3& QS_TRANSFORM3::operator+=(const QS_TRANSFORM3& outer) {
  position.x += outer.position.x;
  position.y += outer.position.y;
  TOOLS::MATH::fRelativeRotate(outer.position.x, outer.position.y, position.x, position.y, outer.rotation.z);
  scale *= outer.scale;
  rotation += outer.rotation;
  return *this;
}

const char* QS_TRANSFORM3::c_str() const {
  // A single static buffer: each call, for any transform, overwrites the previous text, so the
  // pointer must be used or copied before the next call.
  static char text[256];
  const QS_VECTOR3* order[] = {&position, &hot, &rotation, &scale};
  int used = 0;
  for (const QS_VECTOR3* v : order) {
    // The first number is written without a leading space and the rest with one, each to three
    // decimals. The used check stops writing once the buffer is full, since snprintf reports the
    // length it wanted.
    for (int k = 0; k < 3 && used < static_cast<int>(sizeof text); ++k) {
      int n = std::snprintf(text + used, sizeof text - static_cast<size_t>(used), used ? " %.*f" : "%.*f", 3,
                            static_cast<double>((*v)[k]));
      used += n > 0 ? n : 0;
    }
  }
  return text;
}

// ---- QS_MATRIX4

QS_MATRIX4::QS_MATRIX4(float a0, float a1, float a2, float a3, float a4, float a5, float a6, float a7, float a8,
                       float a9, float a10, float a11, float a12, float a13, float a14, float a15) {
  const float args[16] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15};
  // Arguments arrive in row order and are stored transposed: a0..a3 go to m[0], m[4], m[8] and
  // m[12]. For example, a1 (i = 1) lands at (1 % 4) * 4 + 0 = m[4], and a4 lands at m[1].
  for (int i = 0; i < 16; ++i) m[(i % 4) * 4 + i / 4] = args[i];
}

void QS_MATRIX4::fIdentity() {
  // 0, 5, 10 and 15 are the diagonal, the only multiples of 5 below 16.
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void QS_MATRIX4::fTranslate(const QS_VECTOR3& t) {
  fIdentity();
  // The offset goes where fTransformPoint adds it; every other entry is reset to identity first.
  m[12] = t.x, m[13] = t.y, m[14] = t.z;
}

void QS_MATRIX4::fTranslate_x(float v) {
  fIdentity();
  m[12] = v;
}

void QS_MATRIX4::fTranslate_y(float v) {
  fIdentity();
  m[13] = v;
}

void QS_MATRIX4::fTranslate_z(float v) {
  fIdentity();
  m[14] = v;
}

void QS_MATRIX4::fScale(const QS_VECTOR3& s) {
  fIdentity();
  m[0] = s.x, m[5] = s.y, m[10] = s.z;
}

void QS_MATRIX4::fRotate_x(float angle) {
  fIdentity();
  float c = std::cos(angle), s = std::sin(angle);
  // Under fTransformPoint, the y axis (0, 1, 0) becomes (0, c, s): a turn from y toward z.
  m[5] = c, m[6] = s, m[9] = -s, m[10] = c;
}

void QS_MATRIX4::fRotate_y(float angle) {
  fIdentity();
  float c = std::cos(angle), s = std::sin(angle);
  // Under fTransformPoint, the x axis becomes (c, 0, -s): a turn from x toward minus z.
  m[0] = c, m[2] = -s, m[8] = s, m[10] = c;
}

void QS_MATRIX4::fRotate_z(float angle) {
  fIdentity();
  float c = std::cos(angle), s = std::sin(angle);
  // Under fTransformPoint, the x axis becomes (c, s, 0), the same sense as fRelativeRotate.
  m[0] = c, m[1] = s, m[4] = -s, m[5] = c;
}

void QS_MATRIX4::fRotate(float angle, QS_VECTOR3& axis) {
  // The formula needs a unit axis, and the caller's vector is normalised in place.
  axis.fNormalize();
  float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  float x = axis.x, y = axis.y, z = axis.z;
  fIdentity();
  // Axis-angle entries; with axis (0, 0, 1) they reduce to those of fRotate_z, and m[10] becomes c
  // + (1 - c) = 1.
  m[0] = c + t * x * x, m[1] = t * x * y + s * z, m[2] = t * x * z - s * y;
  m[4] = t * x * y - s * z, m[5] = c + t * y * y, m[6] = t * y * z + s * x;
  m[8] = t * x * z + s * y, m[9] = t * y * z - s * x, m[10] = c + t * z * z;
}

void QS_MATRIX4::fTransformPoint(QS_VECTOR3* p) const {
  // The copy is needed because p's fields are overwritten one by one while later lines still read
  // the old values.
  QS_VECTOR3 v = *p;
  p->x = v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12];
  p->y = v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13];
  p->z = v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14];
}

void QS_MATRIX4::fTransformVector(QS_VECTOR3* p) const {
  QS_VECTOR3 v = *p;
  // Like fTransformPoint but without m[12..14], so directions are not moved by the translation.
  p->x = v.x * m[0] + v.y * m[4] + v.z * m[8];
  p->y = v.x * m[1] + v.y * m[5] + v.z * m[9];
  p->z = v.x * m[2] + v.y * m[6] + v.z * m[10];
}

QS_VECTOR3 QS_MATRIX4::operator*(const QS_VECTOR3& v) const {
  return {m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3], m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7],
          m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11]};
}

QS_MATRIX4 QS_MATRIX4::operator+(const QS_MATRIX4& o) const {
  QS_MATRIX4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = m[i] + o.m[i];
  return r;
}

QS_MATRIX4 QS_MATRIX4::operator-(const QS_MATRIX4& o) const {
  QS_MATRIX4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = m[i] - o.m[i];
  return r;
}

QS_MATRIX4 QS_MATRIX4::operator*(float f) const {
  QS_MATRIX4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = m[i] * f;
  return r;
}

QS_MATRIX4 QS_MATRIX4::operator*(const QS_MATRIX4& o) const {
  // (A * B)(r, c) = sum over k of B(r, k) A(k, c): a row vector meets B first.
  QS_MATRIX4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += o(row, k) * (*this)(k, col);
      r(row, col) = sum;
    }
  return r;
}

bool QS_MATRIX4::operator==(const QS_MATRIX4& o) const {
  for (int i = 0; i < 16; ++i)
    if (m[i] != o.m[i]) return false;
  return true;
}

QS_MATRIX4 QS_MATRIX4::fTranspose(const QS_MATRIX4* matrix) {
  QS_MATRIX4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r(row, col) = (*matrix)(col, row);
  return r;
}

// inv holds the cofactors of the transposed layout, and det expands along a[0..3] with inv[0],
// inv[4], inv[8] and inv[12].
QS_MATRIX4 QS_MATRIX4::fInvertMatrix(const QS_MATRIX4* matrix) {
  const float* a = matrix->m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  QS_MATRIX4 r;
  // A zero or non-finite determinant returns r as default-constructed instead of dividing.
  if (det == 0 || !std::isfinite(det)) return r;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

namespace {
// target = target * step
void Append(QS_MATRIX4* target, const QS_MATRIX4& step) { *target = *target * step; }
}  // namespace

void QS_MATRIX4::fTranslate(QS_MATRIX4* target, float x, float y, float z) {
  QS_MATRIX4 step;
  step.fTranslate(QS_VECTOR3(x, y, z));
  // By the product rule above, target * step applies step to a row vector before target, so each
  // step appended later acts on the object earlier.
  Append(target, step);
}

void QS_MATRIX4::fTranslate(QS_MATRIX4* target, const QS_TRANSFORM3* t) {
  fTranslate(target, t->position.x, t->position.y, t->position.z);
}

void QS_MATRIX4::fTranslateX(QS_MATRIX4* target, float v) { fTranslate(target, v, 0, 0); }
void QS_MATRIX4::fTranslateY(QS_MATRIX4* target, float v) { fTranslate(target, 0, v, 0); }
void QS_MATRIX4::fTranslateZ(QS_MATRIX4* target, float v) { fTranslate(target, 0, 0, v); }

void QS_MATRIX4::fRotate(QS_MATRIX4* target, float rx, float ry, float rz) {
  // Zero angles are skipped. Because later steps act first, a point is turned about z, then y,
  // then x.
  if (rx != 0) fRotateX(target, rx);
  if (ry != 0) fRotateY(target, ry);
  if (rz != 0) fRotateZ(target, rz);
}

void QS_MATRIX4::fRotate(QS_MATRIX4* target, const QS_TRANSFORM3* t) {
  fRotate(target, t->rotation.x, t->rotation.y, t->rotation.z);
}

void QS_MATRIX4::fRotateX(QS_MATRIX4* target, float angle) {
  QS_MATRIX4 step;
  step.fRotate_x(angle);
  Append(target, step);
}

void QS_MATRIX4::fRotateY(QS_MATRIX4* target, float angle) {
  QS_MATRIX4 step;
  step.fRotate_y(angle);
  Append(target, step);
}

void QS_MATRIX4::fRotateZ(QS_MATRIX4* target, float angle) {
  QS_MATRIX4 step;
  step.fRotate_z(angle);
  Append(target, step);
}

void QS_MATRIX4::fScale(QS_MATRIX4* target, float sx, float sy, float sz) {
  QS_MATRIX4 step;
  step.fScale(QS_VECTOR3(sx, sy, sz));
  Append(target, step);
}

void QS_MATRIX4::fScale(QS_MATRIX4* target, const QS_TRANSFORM3* t) {
  fScale(target, t->scale.x, t->scale.y, t->scale.z);
}

// The other axes get 1, so they keep their size.
void QS_MATRIX4::fScaleX(QS_MATRIX4* target, float v) { fScale(target, v, 1, 1); }
void QS_MATRIX4::fScaleY(QS_MATRIX4* target, float v) { fScale(target, 1, v, 1); }
void QS_MATRIX4::fScaleZ(QS_MATRIX4* target, float v) { fScale(target, 1, 1, v); }

// Appended in this order, a point is first moved by minus the hot point, then scaled, turned and
// finally placed at the position, so the hot point is the centre of scaling and rotation. Example:
// hot (5, 5), scale 2, no rotation and position (100, 0) send (5, 5) to (100, 0).
void QS_MATRIX4::fApplyTransform(QS_MATRIX4* target, const QS_TRANSFORM3* t) {
  fTranslate(target, t);
  fRotate(target, t);
  fScale(target, t);
  fTranslate(target, -t->hot.x, -t->hot.y, 0);
}

void QS_MATRIX4::fLookAt(QS_MATRIX4* target, const QS_VECTOR3& eye, const QS_VECTOR3& at, const QS_VECTOR3& up) {
  // z points from the target back to the eye, and x and y complete a frame from up, which must not
  // be parallel to eye - at.
  QS_VECTOR3 z = eye - at;
  z.fNormalize();
  QS_VECTOR3 x = QS_VECTOR3::qCrossProduct(up, z);
  QS_VECTOR3 y = QS_VECTOR3::qCrossProduct(z, x);
  x.fNormalize();
  y.fNormalize();
  QS_MATRIX4 r;
  const QS_VECTOR3* rows[] = {&x, &y, &z};
  // The rows of the upper-left 3x3 are set to the frame's axes.
  for (int row = 0; row < 3; ++row) {
    r(row, 0) = rows[row]->x;
    r(row, 1) = rows[row]->y;
    r(row, 2) = rows[row]->z;
  }
  Append(target, r);
  // Appended after the frame, this translation acts first: a point is moved by minus the eye
  // before being turned into the frame.
  fTranslate(target, -eye.x, -eye.y, -eye.z);
}

void QS_MATRIX4::fLookAt(QS_MATRIX4* target, float eyeX, float eyeY, float eyeZ, float atX, float atY, float atZ,
                         float upX, float upY, float upZ) {
  fLookAt(target, QS_VECTOR3(eyeX, eyeY, eyeZ), QS_VECTOR3(atX, atY, atZ), QS_VECTOR3(upX, upY, upZ));
}

}  // namespace QEL
