/*
 * Carries out the vertex and raster work: each transform walks the raster's vertices from 0 to
 * vertexCount - 1 and changes them in place. Two ownership flags decide which arrays
 * fReleaseVertices and fReleaseIndexes may delete. Only fCreateData and fGetOwnData set a flag,
 * while copies, fSetData and fSetIndexes clear it, so an array handed in is never deleted here.
 * fSetTransform chains fScale, fRotate and fMove in that order.
 */
#include "_src/QVERTEX.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "_src/QMATH.h"

namespace QEL {

void QS_VERTEX3::fApplyMatrix(const QS_MATRIX4& m) {
  // The position goes through a QS_VECTOR3 because fTransformPoint takes one, and is copied back
  // afterwards.
  QS_VECTOR3 p(x, y, z);
  m.fTransformPoint(&p);
  x = p.x, y = p.y, z = p.z;
}

QS_RASTER& QS_RASTER::operator=(const QS_RASTER& other) {
  if (this == &other) return *this;
  vertices = other.vertices;
  vertexCount = other.vertexCount;
  indices = other.indices;
  indexCount = other.indexCount;
  // The copy shares the other raster's arrays, so it owns neither; otherwise freeing them here
  // would delete arrays the other raster still uses.
  m_ownVertices = m_ownIndexes = false;
  return *this;
}

void QS_RASTER::fReleaseVertices() {
  if (m_ownVertices) delete[] vertices;
  m_ownVertices = false;
}

void QS_RASTER::fReleaseIndexes() {
  if (m_ownIndexes) delete[] indices;
  m_ownIndexes = false;
}

void QS_RASTER::fCreateData(int32_t n) {
  fReleaseVertices();
  // A negative n is clamped to 0: n = -3 gives an empty array and a count of 0.
  vertices = new QS_VERTEX3[static_cast<size_t>(std::max(n, 0))];
  vertexCount = std::max(n, 0);
  m_ownVertices = true;
}

void QS_RASTER::fSetData(QS_VERTEX3* vertexArray, int32_t amount) {
  vertices = vertexArray;
  vertexCount = amount;
  m_ownVertices = false;
}

void QS_RASTER::fSetIndexes(uint16_t* indexArray, int32_t amount) {
  indices = indexArray;
  indexCount = amount;
  m_ownIndexes = false;
}

void QS_RASTER::fSetColor(QS_COLOR color) {
  for (int32_t i = 0; i < vertexCount; ++i) vertices[i].color = color;
}

void QS_RASTER::fMove(float dx, float dy, float dz) {
  for (int32_t i = 0; i < vertexCount; ++i) {
    vertices[i].x += dx;
    vertices[i].y += dy;
    vertices[i].z += dz;
  }
}

namespace {
// Turns (a, b) by angle: a' = a cos - b sin, b' = a sin + b cos.
void Turn(float* a, float* b, float c, float s) {
  // The old values are kept because a is overwritten before b is computed from it.
  float oa = *a, ob = *b;
  *a = oa * c - ob * s;
  *b = oa * s + ob * c;
}
}  // namespace

// For ax, Turn gets z as its first coordinate, so z' = z cos - y sin and y' = z sin + y cos. The
// order az, ax, ay matters, because turns about different axes do not commute.
void QS_RASTER::fRotate(float ax, float ay, float az) {
  if (az != 0) {
    float c = std::cos(az), s = std::sin(az);
    for (int32_t i = 0; i < vertexCount; ++i) Turn(&vertices[i].x, &vertices[i].y, c, s);
  }
  if (ax != 0) {
    float c = std::cos(ax), s = std::sin(ax);
    for (int32_t i = 0; i < vertexCount; ++i) Turn(&vertices[i].z, &vertices[i].y, c, s);
  }
  if (ay != 0) {
    float c = std::cos(ay), s = std::sin(ay);
    for (int32_t i = 0; i < vertexCount; ++i) Turn(&vertices[i].x, &vertices[i].z, c, s);
  }
}

void QS_RASTER::fScale(float cx, float cy, float cz, float sx, float sy, float sz) {
  for (int32_t i = 0; i < vertexCount; ++i) {
    QS_VERTEX3& p = vertices[i];
    // Example: centre 1, scale 2, coordinate 3 gives 1 + (3 - 1) * 2 = 5. A scale of 0 puts every
    // vertex on the centre.
    p.x = cx + (p.x - cx) * sx;
    p.y = cy + (p.y - cy) * sy;
    p.z = cz + (p.z - cz) * sz;
  }
}

void QS_RASTER::fSetTransform(const QS_TRANSFORM3* t) {
  // Scaling comes first because fRotate turns about the origin; moving last keeps the position
  // itself unturned.
  fScale(t->hot.x, t->hot.y, t->hot.z, t->scale.x, t->scale.y, t->scale.z);
  fRotate(t->rotation.x, t->rotation.y, t->rotation.z);
  fMove(t->position.x, t->position.y, t->position.z);
}

void QS_RASTER::fShiftTexels(float du, float dv) {
  for (int32_t i = 0; i < vertexCount; ++i) {
    vertices[i].u += du;
    vertices[i].v += dv;
  }
}

void QS_RASTER::fRotateTexels(float cu, float cv, float angle) {
  for (int32_t i = 0; i < vertexCount; ++i) TOOLS::MATH::fRelativeRotate(cu, cv, vertices[i].u, vertices[i].v, angle);
}

void QS_RASTER::fScaleTexels(float cu, float cv, float su, float sv) {
  for (int32_t i = 0; i < vertexCount; ++i) {
    vertices[i].u = cu + (vertices[i].u - cu) * su;
    vertices[i].v = cv + (vertices[i].v - cv) * sv;
  }
}

void QS_RASTER::fGetOwnData(const QS_RASTER& other) {
  // Copy first: `other` may share this raster's arrays.
  QS_VERTEX3* newVertices = nullptr;
  uint16_t* newIndexes = nullptr;
  if (other.vertices) {
    newVertices = new QS_VERTEX3[static_cast<size_t>(std::max(other.vertexCount, 0))];
    std::copy_n(other.vertices, std::max(other.vertexCount, 0), newVertices);
  }
  if (other.indices) {
    newIndexes = new uint16_t[static_cast<size_t>(std::max(other.indexCount, 0))];
    std::copy_n(other.indices, std::max(other.indexCount, 0), newIndexes);
  }
  int32_t vertexAmount = other.vertexCount, indexAmount = other.indexCount;
  // An array is released only once its replacement exists.
  if (newVertices) fReleaseVertices();
  if (newIndexes) fReleaseIndexes();
  if (newVertices) vertices = newVertices, m_ownVertices = true;
  if (newIndexes) indices = newIndexes, m_ownIndexes = true;
  vertexCount = vertexAmount;
  indexCount = indexAmount;
}

void QS_RASTER::fFree() {
  fReleaseVertices();
  vertices = nullptr;
  vertexCount = 0;
}

void QS_RASTER::fCyclo() {
  // With a single vertex, that vertex is copied onto itself.
  if (vertexCount > 0) vertices[vertexCount - 1] = vertices[0];
}

// Zeroes every byte, the unused ones included, so a dropped key has every flag off, filter 0 and
// addressMode 0.
void QS_DRAWSET::fDrop() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

bool QS_DRAWSET::operator==(const QS_DRAWSET& o) const {
  // Compared field by field, so two keys that differ only in unused bytes still compare equal.
  return noBlend == o.noBlend && blend == o.blend && additive == o.additive && spare0 == o.spare0 &&
         filter == o.filter && spare1 == o.spare1 && depth == o.depth && texture == o.texture &&
         lighting == o.lighting && primitive == o.primitive && is2D == o.is2D && addressMode == o.addressMode;
}

}  // namespace QEL
