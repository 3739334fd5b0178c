#pragma once
// The records geometry travels in to the renderer: vertex, vertex/index arrays, draw-state key.
#include <cstddef>
#include <cstdint>

#include "_src/QCOLOR.h"
#include "_src/QMATRIX.h"

namespace QEL {

// Copied byte for byte into the renderer's vertex buffer: layout and size are fixed.
struct QS_VERTEX3 {
  static constexpr uint32_t FORMAT = 0x152;  // position, normal, diffuse colour, one 2D texture set

  float x, y, z;
  float nx, ny, nz;
  QS_COLOR color;
  float u, v;

  // Left unset: vertex arrays are made without the cost of filling them.
  QS_VERTEX3() {}

  void fSetPos(float px, float py, float pz) { x = px, y = py, z = pz; }
  void fSetColor(QS_COLOR c) { color = c; }
  void fSetTexels(float tu, float tv) { u = tu, v = tv; }
  // Transforms the position as a point, translation included; nothing else changes.
  void fApplyMatrix(const QS_MATRIX4& m);
};

static_assert(sizeof(QS_VERTEX3) == 36);
static_assert(offsetof(QS_VERTEX3, nx) == 12 && offsetof(QS_VERTEX3, color) == 24 && offsetof(QS_VERTEX3, u) == 28);

// A vertex array with an optional 16-bit index array. Arrays the raster makes (fCreateData,
// fGetOwnData) are its own; arrays handed in stay the caller's and are never freed here. A copy
// shares the arrays but owns none of them. Nothing is freed on destruction.
struct QS_RASTER {
  QS_VERTEX3* vertices = nullptr;
  int32_t vertexCount = 0;
  uint16_t* indices = nullptr;
  int32_t indexCount = 0;

  QS_RASTER() = default;
  QS_RASTER(QS_VERTEX3* vertexArray, int32_t vertexAmount, uint16_t* indexArray, int32_t indexAmount)
      : vertices(vertexArray), vertexCount(vertexAmount), indices(indexArray), indexCount(indexAmount) {}
  QS_RASTER(const QS_RASTER& other)
      : vertices(other.vertices), vertexCount(other.vertexCount), indices(other.indices),
        indexCount(other.indexCount) {}
  QS_RASTER& operator=(const QS_RASTER& other);

  // Frees the vertex array when the raster made it, then makes n unset vertices. Indices stay.
  void fCreateData(int32_t n);
  void fSetData(QS_VERTEX3* vertexArray, int32_t amount);
  void fSetIndexes(uint16_t* indexArray, int32_t amount);

  void fSetColor(QS_COLOR color);
  // The first vertex's colour; ask only a raster that has vertices.
  QS_COLOR fGetColor() const { return vertices[0].color; }
  void fMove(float dx, float dy, float dz);
  // About the origin: by az in x-y, then ax in z-y, then ay in x-z; a zero angle is skipped.
  void fRotate(float ax, float ay, float az);
  // Every vertex to c + (p - c) * s per axis.
  void fScale(float cx, float cy, float cz, float sx, float sy, float sz);
  // Scales about the hot point, turns (fRotate), then moves by the position.
  void fSetTransform(const QS_TRANSFORM3* t);

  void fShiftTexels(float du, float dv);
  void fRotateTexels(float cu, float cv, float angle);
  void fScaleTexels(float cu, float cv, float su, float sv);

  // Deep copy of the other raster's arrays into new ones of this raster's own.
  void fGetOwnData(const QS_RASTER& other);
  int32_t fGetAmount() const { return vertexCount; }
  int32_t fGetIndexAmount() const { return indexCount; }
  // Leaves the raster without vertices; the array is freed only when the raster made it.
  void fFree();
  // Copies the first vertex over the last, closing a strip into a loop.
  void fCyclo();
  // Vertex i, or null outside 0 .. count - 1.
  QS_VERTEX3* operator[](int i) const { return i >= 0 && i < vertexCount ? vertices + i : nullptr; }

 private:
  void fReleaseVertices();
  void fReleaseIndexes();
  bool m_ownVertices = false;
  bool m_ownIndexes = false;
};

// 8-byte key of render states; the renderer flushes its batch when the key changes.
struct QS_DRAWSET {
  // byte 0
  uint8_t noBlend : 1;   // alpha blending off
  uint8_t blend : 1;     // alpha blending on
  uint8_t additive : 1;  // destination factor one instead of inverse source alpha
  uint8_t spare0 : 1;    // compared, no effect
  uint8_t filter : 4;    // texture filter, 0 to 15
  // byte 1
  uint8_t spare1 : 1;    // compared, no effect
  uint8_t depth : 1;     // depth test on
  uint8_t texture : 1;   // the batch binds its texture
  uint8_t lighting : 1;  // fixed-function lighting on
  uint8_t primitive : 3; // 0 points, 1 lines, 2 triangles, 3 point sprites
  uint8_t is2D : 1;      // the 2D camera, else the 3D one
  uint8_t unused[2];     // never compared
  int32_t addressMode;   // 0 clamp, 1 wrap u, 2 wrap v, 3 wrap both

  QS_DRAWSET() { fDrop(); }
  void fDrop();
  bool operator==(const QS_DRAWSET& o) const;
  bool operator!=(const QS_DRAWSET& o) const { return !(*this == o); }
};

static_assert(sizeof(QS_DRAWSET) == 8);

}  // namespace QEL
