/*
 * Tests QC_MESH against a recording renderer with a frame open: each test builds a mesh over the
 * fixture's 10 x 10 quad and two triangles, renders it, and reads back the vertices the device
 * received, already moved by the local matrix. The mesh holds pointers to the fixture's vertex and
 * index arrays, so edits to those arrays show in the next draw, and the fixture must outlive every
 * mesh made from them. Anything to be drawn first needs the sprite draw state copied into the
 * mesh's drawSet, because a fresh mesh's default state is refused by the renderer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/PRIMITIVES/QMESH.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "recorded_frame.h"
#include "support/render_helpers.h"

using namespace QEL;
using qel_test::RecordedFrame;

namespace {

class Mesh : public RecordedFrame {
 protected:
  void SetUp() override {
    RecordedFrame::SetUp();
    m_vertices = qel_test::quadVertices(0, 0, 10, 10, 0xFFFFFFFF);
    m_state = qel_test::spriteState();
  }

  // A mesh over the test's quad.
  QC_MESH mesh(QS_TRANSFORM3* transform) {
    // The texture is null, and the mesh points into m_vertices and m_indices rather than holding
    // copies of them.
    return QC_MESH(m_vertices.data(), 4, nullptr, transform, m_indices, 6);
  }

  std::array<QS_VERTEX3, 4> m_vertices;
  // Two triangles, 0-1-2 and 0-2-3, cover the four corners of the quad.
  uint16_t m_indices[6] = {0, 1, 2, 0, 2, 3};
  QS_DRAWSET m_state;
};

TEST_F(Mesh, BareMeshStartsEmpty) {
  QC_MESH m;
  EXPECT_EQ(m.vertexCount, 0);
  EXPECT_EQ(m.fGetTexture(), nullptr);
  EXPECT_EQ(m.fGetTransform(), nullptr);
  EXPECT_TRUE(m.drawSet == QS_DRAWSET());
  // Nothing to draw, and a null draw state is refused by the renderer.
  m.fRender();
  EXPECT_TRUE(draws().empty());
}

TEST_F(Mesh, RefersToTheCallersArraysAndDrawsThroughItsTransform) {
  QS_TRANSFORM3 place;
  place.fSetPos(100, 50, 0);
  QC_MESH m(m_vertices.data(), 4, nullptr, &place, m_indices, 6);
  EXPECT_EQ(m.vertices, m_vertices.data());
  EXPECT_EQ(m.indices, m_indices);
  EXPECT_TRUE(m.drawSet == QS_DRAWSET());
  m.drawSet = m_state;

  m.fRender();
  auto v = drawnVertices();
  ASSERT_EQ(v.size(), 4u);
  // Corner 0 at (0, 0) is moved by the transform to (100, 50), and corner 2 at (10, 10) lands at y
  // 60.
  EXPECT_EQ(v[0].x, 100);
  EXPECT_EQ(v[2].y, 60);

  // The caller's arrays are drawn as they are now.
  m_vertices[2].fSetPos(20, 30, 0);
  rec->calls.clear();
  m.fRender();
  v = drawnVertices();
  // The new corner (20, 30) plus the offset (100, 50) gives (120, 80), so the vertices are read at
  // draw time.
  EXPECT_EQ(v[2].x, 120);
  EXPECT_EQ(v[2].y, 80);
}

TEST_F(Mesh, WithoutATransformTheLastLocalMatrixStays) {
  QC_SPRITE placed(texture(10, 10), nullptr);
  placed.fCalculateHotSpot(0, 0, 0);
  placed.fSetPos(300, 200, 0);
  placed.fRender();

  QC_MESH bare(m_vertices.data(), 4, nullptr, nullptr, m_indices, 6);
  bare.drawSet = m_state;
  bare.fRender();
  QS_TRANSFORM3 elsewhere;
  QC_MESH drawn(m_vertices.data(), 4, nullptr, &elsewhere, m_indices, 6);
  drawn.drawSet = m_state;
  drawn.fDraw();  // keeps the local matrix too

  const auto v = drawnVertices();
  ASSERT_EQ(v.size(), 12u);
  // Vertices 4 and 8 are corner 0 of the bare and drawn meshes; the sprite's quad takes 0 to 3.
  // Both keep the sprite's matrix, with its hot point at 0 and its position at (300, 200).
  for (size_t first : {4u, 8u}) {
    EXPECT_EQ(v[first].x, 300);
    EXPECT_EQ(v[first].y, 200);
  }
}

TEST_F(Mesh, MakesItsOwnVertexArrayWhenAskedForACount) {
  // With this constructor the mesh makes its own array of three vertices; three indices draw one
  // triangle.
  QC_MESH m(3, nullptr, nullptr, m_indices, 3);
  ASSERT_NE(m.vertices, nullptr);
  EXPECT_EQ(m.vertexCount, 3);
  EXPECT_EQ(m.indices, m_indices);
  for (int i = 0; i < 3; ++i) {
    m.vertices[i] = m_vertices[static_cast<size_t>(i)];
  }
  m.drawSet = m_state;
  m.fDraw();
  EXPECT_EQ(drawnVertices().size(), 3u);
}  // the sanitizer build checks that the array is freed

TEST_F(Mesh, TransformSettersAndPlacement) {
  QS_TRANSFORM3 a, b;
  QC_MESH m = mesh(&a);
  m.fSetPos(1, 2, 3);
  EXPECT_EQ(a.position, QS_VECTOR3(1, 2, 3));
  m.fSetPos(QS_VECTOR2(4, 5));
  EXPECT_EQ(a.position, QS_VECTOR3(4, 5, 0));
  EXPECT_EQ(m.fGetPos(), QS_VECTOR2(4, 5));
  m.fSetRotation(0.5f);
  EXPECT_EQ(a.rotation.z, 0.5f);
  // A y scale of 0 takes the x value.
  m.fSetScale(3, 0, 2);
  EXPECT_EQ(a.scale, QS_VECTOR3(3, 3, 2));

  // Passing null to fSetTransform returns null and keeps the bound transform. fSetAlienTransform
  // accepts null and returns the transform it replaces.
  EXPECT_EQ(m.fSetTransform(nullptr), nullptr);
  EXPECT_EQ(m.fGetTransform(), &a);
  EXPECT_EQ(m.fSetTransform(&b), &b);
  EXPECT_EQ(m.fGetTransform(), &b);
  EXPECT_EQ(m.fSetAlienTransform(nullptr), &b);
  EXPECT_EQ(m.fGetTransform(), nullptr);
  EXPECT_EQ(m.fSetAlienTransform(&a), nullptr);
  EXPECT_EQ(m.fGetTransform(), &a);

  QS_TEXTURE* t = texture(4, 4);
  m.fSetTexture(t);
  EXPECT_EQ(m.fGetTexture(), t);
  // Only the pointer: the vertices are not touched.
  EXPECT_EQ(m.vertices[1].x, 10);
}

TEST_F(Mesh, CopiedPlacementLeavesTheParentBehind) {
  QS_TRANSFORM3 parent, source;
  source.fSetParent(&parent);
  source.fSetHot(1, 2, 3);
  source.fSetRotation(0.1f, 0.2f, 0.3f);
  source.fSetScale(4, 5, 6);
  source.fSetPos(7, 8, 9);

  QC_MESH m = mesh(nullptr);
  m.fCopyTransform(&source);  // makes a transform of its own first
  ASSERT_NE(m.fGetTransform(), nullptr);
  QS_TRANSFORM3* own = m.fGetTransform();
  EXPECT_EQ(own->hot, QS_VECTOR3(1, 2, 3));
  // The two compare equal even though only the source has a parent.
  EXPECT_EQ(*own, source);
  EXPECT_EQ(own->parent, nullptr);

  QS_TRANSFORM3 other;
  m.fSetTransform(&other);
  m.fCopyTransform(&source);  // copies into the bound transform
  EXPECT_EQ(other, source);
  EXPECT_EQ(other.parent, nullptr);
}

TEST_F(Mesh, VertexColours) {
  QC_MESH m = mesh(nullptr);
  const QS_COLOR red(0xFFFF0000);
  m.fSetColor(&red);
  for (const QS_VERTEX3& v : m_vertices) EXPECT_EQ(uint32_t{v.color}, 0xFFFF0000u);
  m.fSetColor(0x8000FF00, 1);
  // Index 4 and index -1 fall outside the four vertices, so only vertex 1 changes.
  m.fSetColor(0x8000FF00, 4);   // beyond the raster: ignored
  m.fSetColor(0x8000FF00, -1);
  EXPECT_EQ(uint32_t{m_vertices[1].color}, 0x8000FF00u);
  EXPECT_EQ(uint32_t{m_vertices[0].color}, 0xFFFF0000u);
  EXPECT_EQ(uint32_t{m_vertices[3].color}, 0xFFFF0000u);
  m.fSetColor(QS_COLOR(0xFF0000FF));
  for (const QS_VERTEX3& v : m_vertices) EXPECT_EQ(uint32_t{v.color}, 0xFF0000FFu);
}

TEST_F(Mesh, PlacementForOneDrawNeedsATransform) {
  QC_MESH m = mesh(nullptr);
  m.drawSet = m_state;
  // Without a transform there is nothing to place, and no draw is recorded.
  m.fRender(10, 10, 0, 1, 1);
  EXPECT_TRUE(draws().empty());
}

}  // namespace
