// Frames, the batch and its flush rules, over the recording device.
#include <algorithm>

#include "render_fixture.h"

using namespace QEL;
using qel_test::drawQuad;
using qel_test::quadVertices;
using qel_test::Recorded;
using qel_test::spriteState;

namespace {

using Batch = Recorded;
using Frame = Recorded;

// fInit takes the device by unique_ptr and returns 1 once the device is created and the 16x16
// fallback texture exists.
TEST(RenderInit, CreatesTheDeviceAndATransparentDefaultTexture) {
  QC_RENDER render;
  EXPECT_EQ(QC_RENDER::_context, &render);
  auto device = std::make_unique<QC_REC_DEVICE>();
  // The raw pointer is taken before the move, since afterwards the recording device can only be
  // reached through it.
  QC_REC_DEVICE* rec = device.get();
  ASSERT_EQ(render.fInit(std::move(device), 0.1f, 0), 1);
  // The first resolution makes the device even though it equals the default one.
  ASSERT_EQ(rec->fCount(QE_CALL::CREATE), 1);
  EXPECT_EQ(rec->fLast(QE_CALL::CREATE)->width, 1024);
  EXPECT_EQ(rec->fLast(QE_CALL::CREATE)->height, 768);
  EXPECT_TRUE(rec->fLast(QE_CALL::CREATE)->windowed);
  QS_TEXTURE* fallback = render.fGetDefaultTexture();
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->fGetWidth(), 16);
  EXPECT_EQ(fallback->fGetHeight(), 16);
  const std::vector<uint8_t> texels = rec->fPixels(fallback->texture);
  // 16 × 16 texels × 4 bytes = 1024 bytes, all zero, so the fallback texture draws fully
  // transparent.
  ASSERT_EQ(texels.size(), 16u * 16 * 4);
  EXPECT_TRUE(std::all_of(texels.begin(), texels.end(), [](uint8_t b) { return b == 0; }));

  // Later changes to the same values do nothing; a new size resets the device.
  render.fResolutionChange(1024, 768, false, false);
  // Asking again for 1024x768 windowed matches the current mode and sends no reset.
  EXPECT_EQ(rec->fCount(QE_CALL::RESET), 0);
  // A new size goes through RESET on the existing device and never creates a second one.
  render.fResolutionChange(800, 600, false, false);
  ASSERT_EQ(rec->fCount(QE_CALL::RESET), 1);
  EXPECT_EQ(rec->fLast(QE_CALL::RESET)->width, 800);
  EXPECT_EQ(rec->fCount(QE_CALL::CREATE), 1);
}

TEST(RenderInit, FailsWithoutADevice) {
  QC_RENDER noDevice;
  // An empty device pointer fails init, and every later frame is refused.
  EXPECT_EQ(noDevice.fInit(std::unique_ptr<QC_RENDER_DEVICE>(), 0.1f, 0), -1);
  EXPECT_EQ(noDevice.fBeginScene(), -1);

  QC_RENDER refused;
  auto device = std::make_unique<QC_REC_DEVICE>();
  // When the device refuses creation, no default texture is made either.
  device->failCreate = true;
  EXPECT_EQ(refused.fInit(std::move(device), 0.1f, 0), -1);
  EXPECT_EQ(refused.fGetDefaultTexture(), nullptr);
  EXPECT_EQ(refused.fBeginScene(), -1);
}

TEST_F(Batch, SameTextureAndStateShareOneDraw) {
  QS_TEXTURE* a = render.fTextureCreate(64, 64);
  QS_TEXTURE* b = render.fTextureCreate(32, 32);
  // Clearing the calls drops the two texture creations, so the SET_TEXTURE list below holds only
  // binds made while drawing.
  rec->calls.clear();
  ASSERT_EQ(render.fBeginScene(), 1);
  drawQuad(render, a, spriteState(3), 0, 0, 10, 10);
  drawQuad(render, a, spriteState(3), 20, 0, 10, 10);
  EXPECT_EQ(rec->fCount(QE_CALL::DRAW), 0);
  // A different texture cannot share the batch, so the two pending quads go out first as one draw.
  // The second quad's indices are rebased by its four vertices: 0,1,2,0,2,3 becomes 4,5,6,4,6,7.
  drawQuad(render, b, spriteState(3), 40, 0, 10, 10);
  ASSERT_EQ(rec->fCount(QE_CALL::DRAW), 1);
  const QS_DEVICE_CALL& first = *rec->fLast(QE_CALL::DRAW);
  EXPECT_EQ(first.primitive, QE_PRIMITIVE::TRIANGLES);
  EXPECT_EQ(first.primitiveCount, 4);
  EXPECT_EQ(first.vertices.size(), 8u);
  EXPECT_EQ(first.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
  EXPECT_FLOAT_EQ(first.vertices[4].x, 20);
  // fEndScene flushes the last quad for b, then presents, and returns 0 on success.
  EXPECT_EQ(render.fEndScene(), 0);
  ASSERT_EQ(rec->fCount(QE_CALL::DRAW), 2);
  EXPECT_EQ(rec->fLast(QE_CALL::DRAW)->vertices.size(), 4u);
  EXPECT_EQ(rec->fLast(QE_CALL::DRAW)->indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
  // Each texture was bound once, right after the flush before its first draw.
  std::vector<uint32_t> bound;
  for (const QS_DEVICE_CALL* c : rec->fCalls(QE_CALL::SET_TEXTURE)) bound.push_back(c->handle);
  EXPECT_EQ(bound, (std::vector<uint32_t>{a->texture, b->texture}));
  EXPECT_EQ(kinds().back(), QE_CALL::PRESENT);
}

TEST_F(Batch, FlushesOnlyWhenTheVerticesWouldNotFit) {
  QS_TEXTURE* t = render.fTextureCreate(8, 8);
  ASSERT_EQ(render.fBeginScene(), 1);
  // 2047 quads fill 8188 of the 8192 vertex slots.
  for (int i = 0; i < 2047; ++i) drawQuad(render, t, spriteState(), 0, 0, 1, 1);
  const auto six = quadVertices(0, 0, 1, 1, 0xFFFFFFFF);
  render.fDraw(six.data(), t, nullptr, 4, qel_test::QUAD_INDICES, 6);  // no draw state: nothing added
  // The 2048th quad fills the batch exactly, and a full batch is not flushed until something fails
  // to fit.
  drawQuad(render, t, spriteState(), 0, 0, 1, 1);  // exactly the last 4 of 8192
  EXPECT_EQ(rec->fCount(QE_CALL::DRAW), 0);
  drawQuad(render, t, spriteState(), 0, 0, 1, 1);
  ASSERT_EQ(rec->fCount(QE_CALL::DRAW), 1);
  EXPECT_EQ(rec->fLast(QE_CALL::DRAW)->vertices.size(), 8192u);
  EXPECT_EQ(rec->fLast(QE_CALL::DRAW)->indices.size(), 12288u);
  // 2048 quads × 6 = 12288 indices, and the last one is 2047 × 4 + 3 = 8191.
  EXPECT_EQ(rec->fLast(QE_CALL::DRAW)->indices.back(), 8191);
  render.fEndScene();
  EXPECT_EQ(rec->fLast(QE_CALL::DRAW)->vertices.size(), 4u);
}

TEST_F(Batch, IndicesAreGuardedLikeVertices) {
  const auto quad = quadVertices(0, 0, 1, 1, 0xFFFFFFFF);
  // Every index is 0, so after a flush the last index shows the base offset the batch added.
  std::vector<uint16_t> many(BATCH_INDEX_CAPACITY + 1, 0);
  const QS_DRAWSET state = spriteState();
  ASSERT_EQ(render.fBeginScene(), 1);
  render.fDraw(quad.data(), nullptr, &state, 4, many.data(), BATCH_INDEX_CAPACITY - 1000);
  // (capacity − 1000) + 1000 indices meet the limit exactly, and nothing is drawn yet.
  render.fDraw(quad.data(), nullptr, &state, 4, many.data(), 1000);  // fills the index capacity exactly
  EXPECT_EQ(rec->fCount(QE_CALL::DRAW), 0);
  render.fDraw(quad.data(), nullptr, &state, 4, many.data(), 600);  // would pass it
  ASSERT_EQ(rec->fCount(QE_CALL::DRAW), 1);
  EXPECT_EQ(rec->fLast(QE_CALL::DRAW)->indices.size(), static_cast<size_t>(BATCH_INDEX_CAPACITY));
  // The second draw's zero indices were shifted past the first draw's four vertices, so the last
  // one is 4.
  EXPECT_EQ(rec->fLast(QE_CALL::DRAW)->indices.back(), 4);  // rebased onto the second draw's vertices

  // A draw larger than the whole batch is refused and leaves the batch as it was.
  std::vector<QS_VERTEX3> huge(BATCH_CAPACITY + 1, quad[0]);
  // Over-capacity vertices, over-capacity indices and a negative count are each dropped without a
  // flush. The 600 indices already queued stay pending until fEndScene.
  render.fDraw(huge.data(), nullptr, &state, BATCH_CAPACITY + 1, nullptr, 0);
  render.fDraw(quad.data(), nullptr, &state, 4, many.data(), BATCH_INDEX_CAPACITY + 1);
  render.fDraw(quad.data(), nullptr, &state, -4, nullptr, 0);
  EXPECT_EQ(rec->fCount(QE_CALL::DRAW), 1);
  render.fEndScene();
  ASSERT_EQ(rec->fCount(QE_CALL::DRAW), 2);
  EXPECT_EQ(rec->fLast(QE_CALL::DRAW)->vertices.size(), 4u);
  EXPECT_EQ(rec->fLast(QE_CALL::DRAW)->indices.size(), 600u);
}

// With state.texture set to 0, the draw state does not key on the texture. Each draw flushes the
// one before it, so three quads give two draws mid-frame and the third at the end, and every bind
// uses handle 0.
TEST_F(Batch, UntexturedStateWithATextureFlushesEveryDraw) {
  QS_TEXTURE* t = render.fTextureCreate(8, 8);
  QS_DRAWSET plain = spriteState();
  plain.texture = 0;
  rec->calls.clear();
  ASSERT_EQ(render.fBeginScene(), 1);
  for (int i = 0; i < 3; ++i) drawQuad(render, t, plain, 0, 0, 1, 1);
  EXPECT_EQ(rec->fCount(QE_CALL::DRAW), 2);
  render.fEndScene();
  EXPECT_EQ(rec->fCount(QE_CALL::DRAW), 3);
  for (const QS_DEVICE_CALL* c : rec->fCalls(QE_CALL::SET_TEXTURE)) EXPECT_EQ(c->handle, 0u);
}

// The local transform is applied to vertices as they enter the batch. Corner (0,0) goes to (200 −
// 50, 100 − 25) = (150,75) and (100,50) goes to (250,125). Texture coordinates are not touched.
TEST_F(Batch, LocalMatrixMovesVerticesOnTheWayIn) {
  QS_TRANSFORM3 placement;
  placement.fSetPos(200, 100, 0);
  placement.fSetHot(50, 25, 0);
  render.fSetLocalTransform(placement);
  ASSERT_EQ(render.fBeginScene(), 1);
  drawQuad(render, nullptr, spriteState(), 0, 0, 100, 50);
  drawQuad(render, nullptr, spriteState(), 0, 0, 100, 50);  // the matrix stays for later draws
  render.fEndScene();
  const QS_DEVICE_CALL& draw = *rec->fLast(QE_CALL::DRAW);
  const float expected[][2] = {{150, 75}, {250, 75}, {250, 125}, {150, 125}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_FLOAT_EQ(draw.vertices[i].x, expected[i % 4][0]) << i;
    EXPECT_FLOAT_EQ(draw.vertices[i].y, expected[i % 4][1]) << i;
    EXPECT_FLOAT_EQ(draw.vertices[i].u, i % 4 == 1 || i % 4 == 2 ? 1.0f : 0.0f) << i;
  }
}

TEST_F(Batch, PrimitiveFieldDecidesWhatAFlushDraws) {
  struct CASE {
    int primitive;
    bool indexed;
    QE_PRIMITIVE drawn;
    int count;
  };
  const auto quad = quadVertices(0, 0, 1, 1, 0xFFFFFFFF);
  QS_VERTEX3 seven[7];
  std::fill(std::begin(seven), std::end(seven), quad[0]);
  // primitive 2 draws triangles, 1 draws lines, and 0 or any other value such as 3 draws points.
  // The counts use integer division of the indices if given, else the vertices: 6/3 or 7/3 = 2
  // triangles, 6/2 or 7/2 = 3 lines, and points use the plain count (7 or 6).
  for (const CASE& c : {CASE{2, false, QE_PRIMITIVE::TRIANGLES, 2}, CASE{2, true, QE_PRIMITIVE::TRIANGLES, 2},
                        CASE{1, false, QE_PRIMITIVE::LINES, 3}, CASE{1, true, QE_PRIMITIVE::LINES, 3},
                        CASE{0, false, QE_PRIMITIVE::POINTS, 7}, CASE{3, true, QE_PRIMITIVE::POINTS, 6}}) {
    QS_DRAWSET state = spriteState();
    state.primitive = static_cast<uint8_t>(c.primitive);
    rec->calls.clear();
    render.fDraw(seven, nullptr, &state, 7, c.indexed ? qel_test::QUAD_INDICES : nullptr, 6);
    // Render flushes the pending batch on its own, without a frame opened by fBeginScene.
    render.Render();
    ASSERT_EQ(rec->fCount(QE_CALL::DRAW), 1) << c.primitive;
    EXPECT_EQ(rec->fLast(QE_CALL::DRAW)->primitive, c.drawn) << c.primitive;
    EXPECT_EQ(rec->fLast(QE_CALL::DRAW)->primitiveCount, c.count) << c.primitive << c.indexed;
  }
}

TEST_F(Batch, EachFlushHandsTheCurrentCameraAsWorld) {
  ASSERT_EQ(render.fBeginScene(), 1);
  drawQuad(render, nullptr, spriteState(), 0, 0, 100, 50);
  // The 2D camera's world translation is minus half the 1024x768 screen: (-512, -384).
  render.fSetScene3D();  // changing the camera flushes
  ASSERT_EQ(rec->fCount(QE_CALL::DRAW), 1);
  const QS_DEVICE_CALL& draw = *rec->fLast(QE_CALL::DRAW);
  EXPECT_FLOAT_EQ(draw.world(3, 0), -512);
  EXPECT_FLOAT_EQ(draw.world(3, 1), -384);

  QS_DRAWSET state3D = spriteState();
  state3D.is2D = 0;
  // is2D = 0 sends this quad through the 3D camera, whose world translation is also -512 in x.
  drawQuad(render, nullptr, state3D, 0, 0, 10, 10);  // the key picks the 3D camera
  std::unique_ptr<QC_CAMERA> moved(render.fCameraCreate(0, 0));
  // Putting the eye at x 0 makes this camera's world x translation 0, which tells its draw apart
  // from the 3D camera's.
  moved->fSetEyeX(0);
  render.fCameraEnable(moved.get());
  EXPECT_EQ(rec->fCount(QE_CALL::DRAW), 2);  // enabling a camera flushes
  drawQuad(render, nullptr, state3D, 0, 0, 10, 10);
  render.Render();
  EXPECT_FLOAT_EQ(rec->fLast(QE_CALL::DRAW)->world(3, 0), 0);
  // A null camera brings back the 3D camera, so the next flush again hands -512.
  render.fCameraEnable(nullptr);  // back to the 3D camera
  drawQuad(render, nullptr, state3D, 0, 0, 10, 10);
  render.fEndScene();
  EXPECT_FLOAT_EQ(rec->fLast(QE_CALL::DRAW)->world(3, 0), -512);
}

TEST_F(Batch, DrawNoBatchAppliesTheLocalMatrixOnTheDevice) {
  QS_TRANSFORM3 placement;
  placement.fSetPos(10, 20, 0);
  render.fSetLocalTransform(placement);
  ASSERT_EQ(render.fBeginScene(), 1);
  drawQuad(render, nullptr, spriteState(), 0, 0, 5, 5);
  const auto quad = quadVertices(0, 0, 100, 50, 0xFFFFFFFF);
  const QS_DRAWSET state = spriteState();
  // fDrawNoBatch first flushes the pending quad, then draws this one straight away with its
  // vertices untransformed. The placement goes into the device's world matrix instead, so the
  // projected corner's y comes out at the placement's 20.
  render.fDrawNoBatch(quad.data(), nullptr, &state, 4, qel_test::QUAD_INDICES, 6);
  ASSERT_EQ(rec->fCount(QE_CALL::DRAW), 2);  // the pending batch first, then this draw alone
  const QS_DEVICE_CALL& draw = *rec->fLast(QE_CALL::DRAW);
  EXPECT_FLOAT_EQ(draw.vertices[2].x, 100);  // untransformed
  const QS_VECTOR3 corner = qel_test::drawnAt(draw, {0, 0, 0});
  EXPECT_NEAR(corner.x, 512 + (10 - 512) * (1024.0f / 768) * (769.0f / 1025), 2e-3f);
  EXPECT_NEAR(corner.y, 20, 2e-3f);
  // The camera alone is the world again afterwards.
  const QS_DEVICE_CALL* world = rec->fLast(QE_CALL::TRANSFORM);
  EXPECT_EQ(world->transform, QE_TRANSFORM::WORLD);
  EXPECT_FLOAT_EQ(world->matrix(3, 0), -512);
  render.fEndScene();
  EXPECT_EQ(rec->fCount(QE_CALL::DRAW), 2);
}

TEST_F(Frame, StatesGuardBeginAndEnd) {
  // Ending with no frame open returns -1 and presents nothing.
  EXPECT_EQ(render.fEndScene(), -1);
  EXPECT_EQ(rec->fCount(QE_CALL::PRESENT), 0);
  ASSERT_EQ(render.fBeginScene(), 1);
  const QS_DEVICE_CALL& clear = *rec->fLast(QE_CALL::CLEAR);
  // The default clear is target plus depth, colour 0xFF444444, depth 1.0.
  EXPECT_EQ(clear.flags, CLEAR_TARGET | CLEAR_DEPTH);
  EXPECT_EQ(static_cast<uint32_t>(clear.colour), 0xFF444444u);
  EXPECT_FLOAT_EQ(clear.depth, 1.0f);
  // A second begin while a frame is open is refused, and the open frame still ends normally with
  // 0.
  EXPECT_EQ(render.fBeginScene(), -1);
  EXPECT_EQ(render.fEndScene(), 0);
  EXPECT_EQ(rec->fCount(QE_CALL::PRESENT), 1);
  EXPECT_EQ(render.fEndScene(), -1);
  EXPECT_EQ(rec->fCount(QE_CALL::PRESENT), 1);

  render.fSetClearColor(0xFF000080);
  rec->refuseBegin = true;
  // When the device refuses BEGIN_SCENE, fBeginScene returns 0; when the clear fails it returns
  // -1. The failed clear still carried the colour set just before.
  EXPECT_EQ(render.fBeginScene(), 0);
  rec->refuseBegin = false;
  rec->failClear = true;
  EXPECT_EQ(render.fBeginScene(), -1);
  EXPECT_EQ(static_cast<uint32_t>(rec->fLast(QE_CALL::CLEAR)->colour), 0xFF000080u);
  EXPECT_EQ(render.fEndScene(), -1);  // neither attempt opened a frame
}

TEST_F(Frame, LostDeviceSkipsFramesUntilItIsReset) {
  // While the device is lost, fBeginScene returns -1 without even calling BEGIN_SCENE.
  rec->status = QE_DEVICE_STATUS::LOST;
  EXPECT_EQ(render.fBeginScene(), -1);
  EXPECT_EQ(render.fBeginScene(), -1);
  EXPECT_EQ(rec->fCount(QE_CALL::BEGIN_SCENE), 0);
  rec->status = QE_DEVICE_STATUS::NEEDS_RESET;
  // NEEDS_RESET triggers one device reset, and RES_AGAIN asks the caller to try the frame again.
  EXPECT_EQ(render.fBeginScene(), RES_AGAIN);
  EXPECT_EQ(rec->fCount(QE_CALL::RESET), 1);
  rec->status = QE_DEVICE_STATUS::READY;
  EXPECT_EQ(render.fBeginScene(), 1);
}

TEST_F(Frame, ClearsReportTheirResult) {
  // Each clear returns 1 when the device accepts it and -1 when it fails, and sends only its own
  // flag. The stencil clear uses value 0.
  EXPECT_EQ(render.fClearZBuffer(), 1);
  EXPECT_EQ(rec->fLast(QE_CALL::CLEAR)->flags, CLEAR_DEPTH);
  EXPECT_EQ(render.fClearStencil(), 1);
  EXPECT_EQ(rec->fLast(QE_CALL::CLEAR)->flags, CLEAR_STENCIL);
  EXPECT_EQ(rec->fLast(QE_CALL::CLEAR)->stencil, 0);
  // Arguments (true, true, false) yield TARGET | STENCIL without DEPTH.
  EXPECT_EQ(render.fSceneClear(true, true, false), 1);
  EXPECT_EQ(rec->fLast(QE_CALL::CLEAR)->flags, CLEAR_TARGET | CLEAR_STENCIL);
  rec->failClear = true;
  EXPECT_EQ(render.fClearScene(), -1);
  EXPECT_EQ(render.fClearZBuffer(), -1);
}

TEST_F(Frame, AvailableResolutionsAreWideSixtyHertzModes) {
  // Only 60 Hz modes at least as wide as they are tall are kept, in device order. 600x800 is
  // taller than wide and 1024x768 runs at 75 Hz, so both are dropped.
  rec->modes = {{800, 600, 60}, {600, 800, 60}, {1024, 768, 75}, {1280, 1024, 60}, {1024, 1024, 60}};
  std::vector<QS_POINT> list{{1, 1}};
  // The list is replaced, not appended to, so the placeholder {1,1} is gone.
  render.fGetAvailableResolution(list);
  EXPECT_EQ(list, (std::vector<QS_POINT>{{800, 600}, {1280, 1024}, {1024, 1024}}));
}

}  // namespace
