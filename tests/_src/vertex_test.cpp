/*
 * Checks QS_VERTEX3's memory layout and matrix transform, the bit positions and comparison of
 * QS_DRAWSET, and QS_RASTER, a vertex array with an optional index array. The raster tests pin its
 * ownership: it frees the arrays it allocates with fCreateData, but not the arrays handed to it or
 * shared by a copy, and fGetOwnData copies into fresh arrays. The transform tests then trace
 * rotation, scaling about a centre, moves, colour and texel changes, applied in place to the
 * vertices the raster points at.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "_src/QCONSTS.h"
#include "_src/QVERTEX.h"

namespace {
using namespace QEL;

// Gives every field a distinct nonzero value, so a test can see which fields an operation leaves
// alone.
QS_VERTEX3 Vertex(float x, float y, float z) {
  QS_VERTEX3 v;
  v.fSetPos(x, y, z);
  v.nx = 0.5f, v.ny = -1, v.nz = 2;
  v.fSetColor(0x80112233u);
  v.fSetTexels(0.25f, 0.75f);
  return v;
}

void ExpectPos(const QS_VERTEX3* v, float x, float y, float z) {
  ASSERT_NE(v, nullptr);
  EXPECT_NEAR(v->x, x, 1e-5f);
  EXPECT_NEAR(v->y, y, 1e-5f);
  EXPECT_NEAR(v->z, z, 1e-5f);
}

// The vertex is 36 bytes: position floats at 0, normal floats at 12, a 4-byte colour at 24, and u,
// v at 28.
TEST(Vertex, LayoutAndMatrix) {
  EXPECT_EQ(sizeof(QS_VERTEX3), 36u);
  EXPECT_EQ(offsetof(QS_VERTEX3, x), 0u);
  EXPECT_EQ(offsetof(QS_VERTEX3, nx), 12u);
  EXPECT_EQ(offsetof(QS_VERTEX3, color), 24u);
  EXPECT_EQ(offsetof(QS_VERTEX3, u), 28u);
  EXPECT_EQ(QS_VERTEX3::FORMAT, 0x152u);

  QS_VERTEX3 v = Vertex(1, 2, 3);
  QS_MATRIX4 m;
  m.fTranslate(QS_VECTOR3(5, 6, 7));
  // The translation moves (1, 2, 3) to (6, 8, 10) but leaves the normal, colour and texels
  // untouched.
  v.fApplyMatrix(m);
  ExpectPos(&v, 6, 8, 10);
  EXPECT_EQ(v.nx, 0.5f);
  EXPECT_EQ(v.ny, -1);
  EXPECT_EQ(v.nz, 2);
  EXPECT_EQ(static_cast<uint32_t>(v.color), 0x80112233u);
  EXPECT_EQ(v.u, 0.25f);
  EXPECT_EQ(v.v, 0.75f);
}

TEST(DrawSet, ComparesFieldsNotPadding) {
  QS_DRAWSET a, b;
  b.blend = 1;
  b.filter = 15;
  // fDrop brings b back to the default state, whose first 8 bytes are all zero.
  b.fDrop();
  EXPECT_EQ(a, b);
  unsigned char raw[8];
  std::memcpy(raw, &a, 8);
  for (unsigned char byte : raw) EXPECT_EQ(byte, 0);

  // Writing the unused bytes does not change the result of ==.
  b.unused[0] = 0xAB;
  b.unused[1] = 0xCD;
  EXPECT_TRUE(a == b);

  QS_DRAWSET c;
  c.addressMode = 3;
  EXPECT_TRUE(a != c);

  // Each field sits at its bit and each one counts in the comparison.
  auto Bytes = [](const QS_DRAWSET& d) {
    unsigned char r[8];
    std::memcpy(r, &d, 8);
    return std::pair<int, int>(r[0], r[1]);
  };
  struct Case {
    void (*set)(QS_DRAWSET&);
    int byte0, byte1;
  };
  // Each case sets one field alone. The one-bit flags fill the low four bits of byte 0 and bits 0
  // to 3 and 7 of byte 1. filter takes the high nibble of byte 0 (9 gives 0x90), and primitive
  // takes bits 4 and 5 of byte 1 (3 gives 0x30).
  const Case cases[] = {
      {[](QS_DRAWSET& d) { d.noBlend = 1; }, 0x01, 0},   {[](QS_DRAWSET& d) { d.blend = 1; }, 0x02, 0},
      {[](QS_DRAWSET& d) { d.additive = 1; }, 0x04, 0},  {[](QS_DRAWSET& d) { d.spare0 = 1; }, 0x08, 0},
      {[](QS_DRAWSET& d) { d.filter = 9; }, 0x90, 0},    {[](QS_DRAWSET& d) { d.spare1 = 1; }, 0, 0x01},
      {[](QS_DRAWSET& d) { d.depth = 1; }, 0, 0x02},     {[](QS_DRAWSET& d) { d.texture = 1; }, 0, 0x04},
      {[](QS_DRAWSET& d) { d.lighting = 1; }, 0, 0x08},  {[](QS_DRAWSET& d) { d.primitive = 3; }, 0, 0x30},
      {[](QS_DRAWSET& d) { d.is2D = 1; }, 0, 0x80},
  };
  for (const Case& k : cases) {
    QS_DRAWSET d;
    k.set(d);
    EXPECT_EQ(Bytes(d), std::make_pair(k.byte0, k.byte1));
    EXPECT_NE(d, QS_DRAWSET());
  }
}

TEST(Raster, CreateFreeAndOwnership) {
  uint16_t indexes[3] = {0, 1, 2};
  QS_RASTER r;
  r.fCreateData(6);
  r.fSetIndexes(indexes, 3);
  // Creating vertex data again replaces only the vertices; the caller's index array and its count
  // stay.
  r.fCreateData(4);
  EXPECT_EQ(r.fGetAmount(), 4);
  EXPECT_EQ(r.indices, indexes);
  EXPECT_EQ(r.fGetIndexAmount(), 3);
  r.fFree();
  EXPECT_EQ(r.vertices, nullptr);
  EXPECT_EQ(r.fGetAmount(), 0);

  // Arrays handed in stay the caller's: the raster never frees them (ASan would report it).
  QS_VERTEX3 mine[3] = {Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(2, 0, 0)};
  QS_RASTER handed(mine, 3, indexes, 3);
  handed.fCreateData(2);
  handed.fFree();
  handed.fSetData(mine, 3);
  handed.fFree();
  EXPECT_EQ(mine[2].x, 2);

  // A copy shares the arrays without owning them.
  QS_RASTER owner;
  owner.fCreateData(2);
  // The copy and the assigned copy are freed without touching the shared array; only owner
  // releases it.
  QS_RASTER copy(owner);
  EXPECT_EQ(copy.vertices, owner.vertices);
  copy.fFree();
  copy = owner;
  copy.fFree();
  owner.fFree();
}

TEST(Raster, IndexingAndLoop) {
  QS_VERTEX3 vs[3] = {Vertex(1, 1, 1), Vertex(2, 2, 2), Vertex(3, 3, 3)};
  QS_RASTER r(vs, 3, nullptr, 0);
  // Valid indexes are 0 to amount - 1; anything else, negative ones included, gives nullptr.
  EXPECT_EQ(r[3], nullptr);
  EXPECT_EQ(r[-1], nullptr);
  EXPECT_EQ(r[2], &vs[2]);
  // After fCyclo the last vertex holds the first vertex's position. An empty raster takes fCyclo
  // and stays empty.
  r.fCyclo();
  ExpectPos(r[2], 1, 1, 1);
  QS_RASTER empty;
  empty.fCyclo();
  EXPECT_EQ(empty[0], nullptr);
}

TEST(Raster, OwnCopy) {
  QS_VERTEX3 vs[2] = {Vertex(1, 2, 3), Vertex(4, 5, 6)};
  uint16_t idx[4] = {0, 1, 1, 0};
  QS_RASTER source(vs, 2, idx, 4);
  QS_RASTER r;
  // fGetOwnData copies the vertices and indexes into new arrays, so later edits to the source do
  // not show.
  r.fGetOwnData(source);
  ASSERT_NE(r.vertices, vs);
  ASSERT_NE(r.indices, idx);
  EXPECT_EQ(r.fGetAmount(), 2);
  EXPECT_EQ(r.fGetIndexAmount(), 4);
  ExpectPos(r[1], 4, 5, 6);
  EXPECT_EQ(r.indices[2], 1);
  vs[1].x = 99;
  ExpectPos(r[1], 4, 5, 6);
  r.fGetOwnData(r);  // copying itself keeps the values and frees the replaced arrays
  ExpectPos(r[1], 4, 5, 6);
  EXPECT_EQ(r.indices[3], 0);
  delete[] r.indices;  // index arrays are released by their owner
  r.fFree();
}

TEST(Raster, Transforms) {
  QS_VERTEX3 vs[2] = {Vertex(1, 0, 0), Vertex(11, 12, 5)};
  QS_RASTER r(vs, 2, nullptr, 0);
  r.fRotate(0, 0, sfPI2);
  ExpectPos(r[0], 0, 1, 0);
  r.fSetData(vs, 2);
  vs[0].fSetPos(0, 1, 0);
  r.fRotate(sfPI2, 0, 0);  // z-y plane: z' = z cos - y sin, y' = z sin + y cos
  ExpectPos(r[0], 0, 0, -1);
  vs[0].fSetPos(1, 0, 0);
  r.fRotate(0, sfPI2, 0);  // x-z plane: x' = x cos - z sin, z' = x sin + z cos
  ExpectPos(r[0], 0, 0, 1);

  vs[1].fSetPos(11, 12, 5);
  // Scales about (10, 10, 0) by (2, 2, 1): (11, 12, 5) becomes (10 + 2*1, 10 + 2*2, 0 + 5) = (12,
  // 14, 5). The move then adds (1, -1, 2).
  r.fScale(10, 10, 0, 2, 2, 1);
  ExpectPos(r[1], 12, 14, 5);
  r.fMove(1, -1, 2);
  ExpectPos(r[1], 13, 13, 7);

  r.fSetColor(0xFF00FF00u);
  EXPECT_EQ(static_cast<uint32_t>(r.fGetColor()), 0xFF00FF00u);
  EXPECT_EQ(static_cast<uint32_t>(vs[1].color), 0xFF00FF00u);

  r.fShiftTexels(0.5f, -0.25f);
  EXPECT_EQ(vs[0].u, 0.75f);
  EXPECT_EQ(vs[0].v, 0.5f);
  // About the centre (0.5, 0.5): u = 0.5 + 2 * (0.75 - 0.5) = 1, and v = 0.5 + 4 * 0 stays 0.5.
  r.fScaleTexels(0.5f, 0.5f, 2, 4);
  EXPECT_EQ(vs[0].u, 1.0f);
  EXPECT_EQ(vs[0].v, 0.5f);
  r.fRotateTexels(0.5f, 0.5f, 0);
  EXPECT_EQ(vs[0].u, 1.0f);
  // A quarter turn about (0.5, 0.5) takes the offset (0.5, 0) to (0, 0.5), which gives (0.5, 1).
  r.fRotateTexels(0.5f, 0.5f, sfPI2);
  EXPECT_NEAR(vs[0].u, 0.5f, 1e-6f);
  EXPECT_NEAR(vs[0].v, 1.0f, 1e-6f);

  QS_TRANSFORM3 t;
  t.fSetHot(1, 1, 0);
  t.fSetScale(2, 2, 1);
  t.fSetRotation(sfPI2);
  t.fSetPos(100, 50, 0);
  vs[0].fSetPos(2, 1, 0);
  r.fSetTransform(&t);  // scaled about the hot point to (3, 1), turned to (-1, 3), moved
  ExpectPos(r[0], 99, 53, 0);
}

}  // namespace
