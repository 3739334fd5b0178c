// Debug shapes, stencil masks and point sprites over the recording device.
#include <memory>

#include "render_fixture.h"

using namespace QEL;
using qel_test::drawQuad;
using qel_test::Recorded;
using qel_test::spriteState;

namespace {

using Shapes = Recorded;
using Stencil = Recorded;
using Points = Recorded;

// Compares exact positions; every expected value here is a sum of small whole or half numbers,
// which floats hold exactly.
void expectAt(const QS_VERTEX3& v, float x, float y, float z) {
  EXPECT_FLOAT_EQ(v.x, x);
  EXPECT_FLOAT_EQ(v.y, y);
  EXPECT_FLOAT_EQ(v.z, z);
}

TEST_F(Shapes, QuadIsFourLinesInOneFlush) {
  ASSERT_EQ(render.fBeginScene(), 1);
  render.fRenderQuad(10, 10, 100, 50, 0xFF00FF00);
  // The outline is batched, so nothing reaches the device until the scene ends.
  EXPECT_EQ(rec->fCount(QE_CALL::DRAW), 0);
  render.fEndScene();
  ASSERT_EQ(rec->fCount(QE_CALL::DRAW), 1);
  const QS_DEVICE_CALL& draw = *rec->fLast(QE_CALL::DRAW);
  EXPECT_EQ(draw.primitive, QE_PRIMITIVE::LINES);
  EXPECT_EQ(draw.primitiveCount, 4);
  // Each edge has its own pair of vertices, with nothing shared, so eight vertices give four
  // lines.
  EXPECT_EQ(draw.indices, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  // The far corner is (10 + 100, 10 + 50). The arguments are a width and height, and debug shapes
  // sit at z = 1.
  const float corners[][2] = {{10, 10}, {110, 10}, {110, 10}, {110, 60}, {110, 60}, {10, 60}, {10, 60}, {10, 10}};
  ASSERT_EQ(draw.vertices.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    expectAt(draw.vertices[i], corners[i][0], corners[i][1], 1);
    EXPECT_EQ(static_cast<uint32_t>(draw.vertices[i].color), 0xFF00FF00u);
    EXPECT_FLOAT_EQ(draw.vertices[i].u, 0);
  }
  // Untextured and unblended.
  EXPECT_EQ(rec->fLast(QE_CALL::SET_TEXTURE)->handle, 0u);
  // The debug batch binds handle 0 and turns alpha blending off.
  EXPECT_EQ(rec->fStateValue(QE_STATE::ALPHA_BLEND), 0);
}

TEST_F(Shapes, PointIsAFilledSquare) {
  render.fRenderPoint(5, 6, 0xFFFFFFFF, 3);
  render.Render();
  const QS_DEVICE_CALL& draw = *rec->fLast(QE_CALL::DRAW);
  EXPECT_EQ(draw.primitive, QE_PRIMITIVE::TRIANGLES);
  EXPECT_EQ(draw.primitiveCount, 2);
  // A size of 3 spans (5, 6) to (8, 9), and the two triangles share the diagonal from vertex 0 to
  // vertex 2.
  EXPECT_EQ(draw.indices, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));
  expectAt(draw.vertices[0], 5, 6, 1);
  expectAt(draw.vertices[1], 8, 6, 1);
  expectAt(draw.vertices[2], 8, 9, 1);
  expectAt(draw.vertices[3], 5, 9, 1);
}

TEST_F(Shapes, DebugShapesDropTheLocalMatrix) {
  QS_TRANSFORM3 placement;
  placement.fSetPos(100, 100, 0);
  render.fSetLocalTransform(placement);
  render.fRenderLine(1.5f, 2.5f, 7.0f, 3.5f, 4.5f, -2.0f, 0xFFFFFFFF);
  render.fRenderLine(0, 0, 20, 0, 0xFFFFFFFF);
  render.Render();
  const QS_DEVICE_CALL& lines = *rec->fLast(QE_CALL::DRAW);
  // The placement at (100, 100) is ignored. A 3D line keeps its given z, while the 2D form gets z
  // = 1 (vertex 3 is the second line's far end).
  expectAt(lines.vertices[0], 1.5f, 2.5f, 7);
  expectAt(lines.vertices[1], 3.5f, 4.5f, -2);
  expectAt(lines.vertices[3], 20, 0, 1);
  // The identity stays for what follows.
  drawQuad(render, nullptr, spriteState(), 0, 0, 10, 10);
  render.Render();
  // Sprite vertices sit at z = 0, unlike debug shapes.
  expectAt(rec->fLast(QE_CALL::DRAW)->vertices[0], 0, 0, 0);
}

TEST_F(Stencil, MaskThenDrawInsideThenOff) {
  ASSERT_EQ(render.fBeginScene(), 1);
  drawQuad(render, nullptr, spriteState(), 0, 0, 10, 10);
  rec->calls.clear();
  render.enableStencil(true);
  ASSERT_EQ(rec->fCount(QE_CALL::DRAW), 1);  // what was pending goes out unmasked
  EXPECT_EQ(rec->fLast(QE_CALL::CLEAR)->flags, CLEAR_STENCIL);
  EXPECT_EQ(rec->fStateValue(QE_STATE::STENCIL_ENABLE), 1);
  EXPECT_EQ(rec->fStateValue(QE_STATE::STENCIL_FUNC), static_cast<int32_t>(QE_COMPARE::ALWAYS));
  EXPECT_EQ(rec->fStateValue(QE_STATE::STENCIL_REF), 255);
  EXPECT_EQ(rec->fStateValue(QE_STATE::STENCIL_PASS), static_cast<int32_t>(QE_STENCIL_OP::REPLACE));
  // ref_z starts at the mask's reference of 255 and reads 253 after switchBack, one below the new
  // reference 254.
  EXPECT_EQ(ref_z, 255);

  drawQuad(render, nullptr, spriteState(), 0, 0, 10, 10);
  render.switchBack();
  // The second DRAW is the masking quad, flushed under the old stencil state.
  EXPECT_EQ(rec->fCount(QE_CALL::DRAW), 2);  // the mask goes out before the test changes
  EXPECT_EQ(rec->fStateValue(QE_STATE::STENCIL_FUNC), static_cast<int32_t>(QE_COMPARE::LESS));
  EXPECT_EQ(rec->fStateValue(QE_STATE::STENCIL_REF), 254);
  EXPECT_EQ(rec->fStateValue(QE_STATE::STENCIL_FAIL), static_cast<int32_t>(QE_STENCIL_OP::REPLACE));
  EXPECT_EQ(rec->fStateValue(QE_STATE::STENCIL_PASS), static_cast<int32_t>(QE_STENCIL_OP::KEEP));
  EXPECT_EQ(ref_z, 253);

  drawQuad(render, nullptr, spriteState(), 0, 0, 10, 10);
  render.disableStencil();
  // The third quad, drawn under the test, goes out before the stencil is disabled.
  EXPECT_EQ(rec->fCount(QE_CALL::DRAW), 3);
  EXPECT_EQ(rec->fStateValue(QE_STATE::STENCIL_ENABLE), 0);
  render.fEndScene();
}

// A chain of `count` particles at (i, 2i), size 4 + i.
std::vector<std::unique_ptr<QS_PARTICLE>> chain(int count) {
  // Each particle lives on the heap so that the next pointers stay valid while the vector grows.
  std::vector<std::unique_ptr<QS_PARTICLE>> particles;
  for (int i = 0; i < count; ++i) {
    particles.push_back(std::make_unique<QS_PARTICLE>());
    QS_PARTICLE& p = *particles.back();
    p.vertex.pos = {static_cast<float>(i), static_cast<float>(2 * i), 0};
    p.vertex.fSetSize(static_cast<float>(4 + i));
    p.vertex.color = 0x80FFFF00;
    p.next = nullptr;
    // Links the previous particle to this one, so the chain runs in index order from front().
    if (i > 0) particles[static_cast<size_t>(i - 1)]->next = &p;
  }
  return particles;
}

QS_DRAWSET particleState() {
  QS_DRAWSET s = spriteState(1);
  s.additive = 1;
  s.primitive = 3;
  s.is2D = 0;
  return s;
}

TEST_F(Points, ChunksOfFiveHundredTwelveThroughTheRing) {
  const auto particles = chain(1300);
  QS_TEXTURE* t = render.fTextureCreate(8, 8);
  const QS_DRAWSET state = particleState();
  render.fDraw(particles.front().get(), t, &state, 0);
  auto draws = rec->fCalls(QE_CALL::DRAW_POINTS);
  ASSERT_EQ(draws.size(), 3u);
  // 1300 particles split as 512 + 512 + 276, each chunk written at its place in the ring.
  const int counts[] = {512, 512, 276}, firsts[] = {0, 512, 1024};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(draws[i]->points.size(), static_cast<size_t>(counts[i]));
    EXPECT_EQ(draws[i]->first, firsts[i]);
  }
  const QS_POINT_VERTEX& last = draws[2]->points.back();
  EXPECT_FLOAT_EQ(last.pos.x, 1299);
  EXPECT_FLOAT_EQ(last.pos.y, 2598);
  // The last particle is i = 1299: y = 2 x 1299 = 2598 and size 4 + 1299 = 1303.
  EXPECT_FLOAT_EQ(last.fGetSize(), 1303);
  EXPECT_EQ(static_cast<uint32_t>(last.color), 0x80FFFF00u);
  EXPECT_EQ(rec->fLast(QE_CALL::SET_TEXTURE)->handle, t->texture);
  EXPECT_EQ(rec->fStateValue(QE_STATE::POINT_SPRITE), 1);

  // The fill carries on: 1536, then 3072; at 4096 the ring starts again at 0.
  rec->calls.clear();
  render.fDraw(particles.front().get(), t, &state, 0);
  render.fDraw(particles.front().get(), t, &state, 0);
  draws = rec->fCalls(QE_CALL::DRAW_POINTS);
  ASSERT_EQ(draws.size(), 6u);
  // After 1299 the next start rounds up to 1536. The second draw ends at 2560 + 276 = 2836, so the
  // third begins at 3072; its last chunk wraps to 0.
  const int later[] = {1536, 2048, 2560, 3072, 3584, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(draws[i]->first, later[i]) << i;
  rec->calls.clear();
  render.fDraw(particles.back().get(), t, &state, 0);
  // The chunk at 0 held 276, so the single last particle starts at the next 512.
  EXPECT_EQ(rec->fLast(QE_CALL::DRAW_POINTS)->first, 512);
}

TEST_F(Points, FollowTheLocalMatrixOfThePreviousDraw) {
  QS_TRANSFORM3 sprite;
  sprite.fSetPos(300, 200, 0);
  sprite.fSetHot(50, 25, 0);
  render.fSetLocalTransform(sprite);
  drawQuad(render, nullptr, spriteState(), 0, 0, 100, 50);
  QS_PARTICLE particle;
  particle.vertex.pos = {10, 10, 0};
  particle.vertex.fSetSize(8);
  particle.vertex.color = 0xFFFFFFFF;
  particle.next = nullptr;
  const QS_DRAWSET state = particleState();
  rec->calls.clear();
  render.fDraw(&particle, nullptr, &state, 5);
  EXPECT_EQ(rec->fCount(QE_CALL::DRAW), 1);  // the pending sprite went out first
  const QS_DEVICE_CALL& points = *rec->fLast(QE_CALL::DRAW_POINTS);
  // The particle is moved by the sprite's placement less its hot spot: 10 + 300 - 50 = 260 and 10
  // + 200 - 25 = 185.
  EXPECT_FLOAT_EQ(points.points[0].pos.x, 260);
  EXPECT_FLOAT_EQ(points.points[0].pos.y, 185);
  EXPECT_FLOAT_EQ(points.world(3, 0), -512);  // through the camera, like a flush
  // With no texture given, handle 0 is bound.
  EXPECT_EQ(rec->fLast(QE_CALL::SET_TEXTURE)->handle, 0u);
}

TEST_F(Points, NoParticlesDrawNothing) {
  const QS_DRAWSET state = particleState();
  drawQuad(render, nullptr, spriteState(), 0, 0, 10, 10);
  render.fDraw(static_cast<const QS_PARTICLE*>(nullptr), nullptr, &state, 0);
  // Even with an empty chain, the pending quad is flushed, and no DRAW_POINTS follows.
  EXPECT_EQ(rec->fCount(QE_CALL::DRAW), 1);
  EXPECT_EQ(rec->fCount(QE_CALL::DRAW_POINTS), 0);
}

TEST_F(Points, TextureFlagDecidesTheBinding) {
  QS_TEXTURE* t = render.fTextureCreate(8, 8);
  const auto particles = chain(3);
  QS_DRAWSET state = particleState();
  state.texture = 0;
  render.fDraw(particles.front().get(), t, &state, 3);
  // A texture flag of 0 binds nothing, even though t is passed.
  EXPECT_EQ(rec->fLast(QE_CALL::SET_TEXTURE)->handle, 0u);
  EXPECT_EQ(rec->fLast(QE_CALL::DRAW_POINTS)->points.size(), 3u);
}

}  // namespace
