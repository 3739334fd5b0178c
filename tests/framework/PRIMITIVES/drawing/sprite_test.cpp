/*
 * Tests QC_SPRITE through the recording renderer: each test puts a sprite on a texture of a known
 * size, renders it, and checks the quad's corner positions, texture coordinates, colours and draw
 * calls as the device received them. Quads are read four vertices at a time, in the corner order
 * top-left, top-right, bottom-right, bottom-left. Positions are checked to within 1e-3 and texture
 * rectangles exactly or as floats. drawOnce clears earlier calls before each render, so every read
 * shows only the latest quad. Besides placement, the tests cover frames, hot spots and their
 * rounding, size, tiling, colours, blend and filter state with batching, parent chains, the letter
 * and free-quad paths, and which transform a sprite or its copy uses.
 */
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "_src/QCONSTS.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "recorded_frame.h"

using namespace QEL;
using qel_test::RecordedFrame;

namespace {

using Corners = std::array<std::pair<float, float>, 4>;

// Corners are expected in vertex order. A failed size assertion returns from this helper only, so
// the calling test goes on.
void expectPositions(const std::vector<QS_VERTEX3>& v, size_t first, const Corners& expected) {
  ASSERT_GE(v.size(), first + 4);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(v[first + i].x, expected[i].first, 1e-3) << "corner " << i;
    EXPECT_NEAR(v[first + i].y, expected[i].second, 1e-3) << "corner " << i;
  }
}

// Texture coordinates of the sprite's quad as drawn: corner 0 (left, top) and corner 2 (right, bottom).
struct TexRect {
  float left, top, right, bottom;
};

// Checks that the texture rectangle is axis-aligned: corners 0 and 3 share u, corners 0 and 1
// share v, and so on. Only corners 0 and 2 are returned.
TexRect drawnTexels(const std::vector<QS_VERTEX3>& v, size_t first = 0) {
  EXPECT_EQ(v[first].u, v[first + 3].u);
  EXPECT_EQ(v[first].v, v[first + 1].v);
  EXPECT_EQ(v[first + 1].u, v[first + 2].u);
  EXPECT_EQ(v[first + 2].v, v[first + 3].v);
  return {v[first].u, v[first].v, v[first + 2].u, v[first + 2].v};
}

class Sprite : public RecordedFrame {
 protected:
  // A fresh sprite on a texture of that size, drawn once; its quad as the device got it.
  std::vector<QS_VERTEX3> drawOnce(QC_SPRITE& sprite) {
    // Clearing first means drawnVertices returns only this render, not quads drawn earlier in the
    // test.
    rec->calls.clear();
    sprite.fRender();
    return drawnVertices();
  }
};

TEST_F(Sprite, FreshQuadCoversTheTextureAndIsCentredOnItsPosition) {
  QS_TEXTURE* t = texture(100, 50);
  QC_SPRITE sprite(t, nullptr);
  EXPECT_EQ(sprite.textureWidth, 100);
  EXPECT_EQ(sprite.textureHeight, 50);
  EXPECT_EQ(sprite.fGetWidth(), 100);
  EXPECT_EQ(sprite.fGetHeight(), 50);
  ASSERT_NE(sprite.fGetTransform(), nullptr);
  // The hot point is the centre of a 100 x 50 texture.
  EXPECT_EQ(sprite.fGetTransform()->hot, QS_VECTOR3(50, 25, 0));

  // Default draw state: blended, anisotropic, triangles, textured, clamped, nothing else.
  QS_DRAWSET expected;
  expected.blend = 1;
  expected.filter = 3;
  expected.primitive = 2;
  expected.texture = 1;
  EXPECT_TRUE(sprite.drawSet == expected);
  EXPECT_EQ(sprite.drawSet.is2D, 0);

  sprite.fSetPos(200, 100, 0);
  const auto v = drawOnce(sprite);
  auto calls = draws();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]->indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(calls[0]->primitiveCount, 2);
  EXPECT_EQ(rec->fLast(QE_CALL::SET_TEXTURE)->handle, t->texture);
  // The position (200, 100) minus the hot point (50, 25) puts the top left corner at (150, 75),
  // with a 100 x 50 quad from there.
  expectPositions(v, 0, {{{150, 75}, {250, 75}, {250, 125}, {150, 125}}});
  const TexRect r = drawnTexels(v);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 1);
  EXPECT_EQ(r.bottom, 1);
  for (const QS_VERTEX3& corner : v) {
    EXPECT_EQ(uint32_t{corner.color}, 0xFFFFFFFFu);
    EXPECT_EQ(corner.z, 0);
  }
}

TEST_F(Sprite, ImageThatCannotBeLoadedShowsTheDefaultTexture) {
  QC_SPRITE sprite("no/such/picture.png");
  EXPECT_EQ(sprite.fGetTexture(), render.fGetDefaultTexture());
  // The default texture is 16 x 16, so the centred hot point is (8, 8).
  EXPECT_EQ(sprite.fGetWidth(), 16);
  EXPECT_EQ(sprite.fGetHeight(), 16);
  EXPECT_EQ(sprite.fGetTransform()->hot, QS_VECTOR3(8, 8, 0));
}

TEST_F(Sprite, FramesOfASheet) {
  struct Case {
    int columns, rows, frame;
    float left, top, right, bottom;
  };
  // The column is frame % columns and the row is frame / columns. Frame 10 on a 9 x 6 sheet is
  // column 1, row 1, giving (1/9, 1/6)-(2/9, 2/6). Frame 53 is column 8, row 5. Frame 3 on a 5 x 1
  // sheet starts at 3/5 = 0.6.
  const Case cases[] = {
      {9, 6, 10, 1.0f / 9, 1.0f / 6, 2.0f / 9, 2.0f / 6},
      {9, 6, 0, 0, 0, 1.0f / 9, 1.0f / 6},
      {9, 6, 53, 8.0f / 9, 5.0f / 6, 1, 1},
      {4, 1, 4, 0, 1, 0.25f, 2},  // a frame number equal to the column count wraps to the next row
      {2, 1, 1, 0.5f, 0, 1, 1},
      {5, 1, 3, 0.6f, 0, 0.8f, 1},
  };
  QC_SPRITE sprite(texture(900, 600), nullptr);
  for (const Case& c : cases) {
    sprite.fSetFrame(c.columns, c.rows, c.frame);
    const TexRect r = drawnTexels(drawOnce(sprite));
    EXPECT_FLOAT_EQ(r.left, c.left) << c.columns << "x" << c.rows << " #" << c.frame;
    EXPECT_FLOAT_EQ(r.top, c.top) << c.columns << "x" << c.rows << " #" << c.frame;
    EXPECT_FLOAT_EQ(r.right, c.right) << c.columns << "x" << c.rows << " #" << c.frame;
    EXPECT_FLOAT_EQ(r.bottom, c.bottom) << c.columns << "x" << c.rows << " #" << c.frame;
    // The quad keeps the whole texture's size.
    EXPECT_EQ(sprite.fGetWidth(), 900);
    EXPECT_EQ(sprite.fGetHeight(), 600);
  }

  // A sheet without columns or rows changes nothing.
  sprite.fSetFrame(2, 1, 1);
  // Calls with zero columns or zero rows are ignored, so left stays 0.5 from the 2 x 1 frame 1.
  sprite.fSetFrame(0, 1, 1);
  sprite.fSetFrame(2, 0, 1);
  EXPECT_EQ(drawnTexels(drawOnce(sprite)).left, 0.5f);
}

TEST_F(Sprite, PixelRectangleIsReadAgainstTheTexturesSize) {
  QC_SPRITE sprite(texture(64, 32), nullptr);
  // The rectangle (16, 8)-(48, 24) on a 64 x 32 texture becomes 16/64 = 0.25, 8/32 = 0.25, 48/64 =
  // 0.75 and 24/32 = 0.75.
  sprite.fSetFramePix(16, 8, 48, 24);
  const TexRect r = drawnTexels(drawOnce(sprite));
  EXPECT_EQ(r.left, 0.25f);
  EXPECT_EQ(r.top, 0.25f);
  EXPECT_EQ(r.right, 0.75f);
  EXPECT_EQ(r.bottom, 0.75f);
}

TEST_F(Sprite, HotSpotsPlaceEachAnchorOnThePosition) {
  // 100 x 50 quad; anchors from the quad, halves exact, plus the offset.
  const std::pair<float, float> anchors[] = {{0, 0},  {50, 0},  {100, 0},  {0, 25},  {50, 25},
                                             {100, 25}, {0, 50}, {50, 50}, {100, 50}};
  QC_SPRITE sprite(texture(100, 50), nullptr);
  sprite.fSetPos(300, 200, 0);
  // Spots 0 to 8 run in rows: top left, top centre, top right, then the middle row, then the
  // bottom row. The offset, here (3, -4), is added to the anchor.
  for (int spot = 0; spot <= 8; ++spot) {
    sprite.fCalculateHotSpot(spot, 0, 0);
    EXPECT_EQ(sprite.fGetTransform()->hot, QS_VECTOR3(anchors[spot].first, anchors[spot].second, 0)) << spot;
    const auto v = drawOnce(sprite);
    const float left = 300 - anchors[spot].first, top = 200 - anchors[spot].second;
    expectPositions(v, 0, {{{left, top}, {left + 100, top}, {left + 100, top + 50}, {left, top + 50}}});

    sprite.fCalculateHotSpot(spot, 3, -4);
    EXPECT_EQ(sprite.fGetTransform()->hot, QS_VECTOR3(anchors[spot].first + 3, anchors[spot].second - 4, 0)) << spot;
  }

  // Spots beyond the table change nothing.
  sprite.fCalculateHotSpot(4, 0, 0);
  sprite.fCalculateHotSpot(9, 0, 0);
  sprite.fCalculateHotSpotE(9, 1, 1);
  sprite.fCalculateHotSpot(-1, 0, 0);
  // The hot point is still (50, 25) from spot 4, so spots 9 and -1 changed nothing in either
  // variant.
  EXPECT_EQ(sprite.fGetTransform()->hot, QS_VECTOR3(50, 25, 0));
}

TEST_F(Sprite, HotSpotsFromTheTextureCutHalvesToWholePixels) {
  QC_SPRITE sprite(texture(15, 9), nullptr);
  // The fresh sprite's own transform is centred with exact halves.
  EXPECT_EQ(sprite.fGetTransform()->hot, QS_VECTOR3(7.5f, 4.5f, 0));
  const std::pair<float, float> anchors[] = {{0, 0}, {7, 0}, {15, 0}, {0, 4}, {7, 4},
                                             {15, 4}, {0, 9}, {7, 9}, {15, 9}};
  for (int spot = 0; spot <= 8; ++spot) {
    // fCalculateHotSpotE measures from the texture and cuts halves down: 15 / 2 = 7.5 becomes 7
    // and 9 / 2 = 4.5 becomes 4. fCalculateHotSpot measures the quad with exact halves.
    sprite.fCalculateHotSpotE(spot, 0, 0);
    EXPECT_EQ(sprite.fGetTransform()->hot, QS_VECTOR3(anchors[spot].first, anchors[spot].second, 0)) << spot;
  }
  sprite.fCalculateHotSpot(4, 0, 0);
  EXPECT_EQ(sprite.fGetTransform()->hot, QS_VECTOR3(7.5f, 4.5f, 0));

  // The quad decides one, the texture the other.
  sprite.fSetSize(40, 20);
  sprite.fCalculateHotSpot(8, 0, 0);
  EXPECT_EQ(sprite.fGetTransform()->hot, QS_VECTOR3(40, 20, 0));
  sprite.fCalculateHotSpotE(8, 0, 0);
  // After the resize, spot 8 gives the quad's corner (40, 20) from fCalculateHotSpot and the
  // texture's (15, 9) from the E variant.
  EXPECT_EQ(sprite.fGetTransform()->hot, QS_VECTOR3(15, 9, 0));
}

TEST_F(Sprite, SizeMovesTheFarCornersOnly) {
  QC_SPRITE sprite(texture(100, 50), nullptr);
  sprite.fSetFrame(2, 1, 1);
  sprite.fSetSize(30, 80);
  EXPECT_EQ(sprite.fGetWidth(), 30);
  EXPECT_EQ(sprite.fGetHeight(), 80);
  // Hot point and texture rectangle stay.
  EXPECT_EQ(sprite.fGetTransform()->hot, QS_VECTOR3(50, 25, 0));
  const auto v = drawOnce(sprite);
  // The near corner stays at minus the hot point, (-50, -25). The far corners move to -50 + 30 =
  // -20 and -25 + 80 = 55.
  expectPositions(v, 0, {{{-50, -25}, {-20, -25}, {-20, 55}, {-50, 55}}});
  EXPECT_EQ(drawnTexels(v).left, 0.5f);
}

TEST_F(Sprite, TileRepeatsOneTexelAPixel) {
  struct Case {
    float width, height;
    float u, v;
  };
  // u is width / texture width: 300 / 64 = 4.6875 and 100 / 64 = 1.5625. The 300.9 x 100.5 case
  // gives the same, so fractional sizes are cut to whole pixels first.
  const Case cases[] = {{300, 100, 4.6875f, 1.5625f}, {300.9f, 100.5f, 4.6875f, 1.5625f}, {32, 16, 0.5f, 0.25f}};
  QC_SPRITE sprite(texture(64, 64), nullptr);
  for (const Case& c : cases) {
    sprite.fSetSize(c.width, c.height);
    sprite.fTile();
    const TexRect r = drawnTexels(drawOnce(sprite));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_FLOAT_EQ(r.right, c.u) << c.width;
    EXPECT_FLOAT_EQ(r.bottom, c.v) << c.height;
  }
  // Wrapping is the caller's choice; the sprite keeps clamping.
  EXPECT_EQ(sprite.drawSet.addressMode, 0);
}

TEST_F(Sprite, CornerColoursGradientsAndTransparency) {
  QC_SPRITE sprite(texture(8, 8), nullptr);
  sprite.fSetColor(0xFF112233, 0x80445566, 0x00778899, 0x40AABBCC);
  const uint32_t gradient[] = {0xFF112233, 0x80445566, 0x00778899, 0x40AABBCC};
  auto v = drawOnce(sprite);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(sprite.fGetColor(i), gradient[i]);
    EXPECT_EQ(uint32_t{v[i].color}, gradient[i]);
  }
  // An index outside 0 to 3 reads as 0.
  EXPECT_EQ(sprite.fGetColor(4), 0u);
  EXPECT_EQ(sprite.fGetColor(-1), 0u);

  sprite.fSetColor(0x80FF0000, 2);
  sprite.fSetColor(0x12345678, 7);  // no such corner
  EXPECT_EQ(sprite.fGetColor(2), 0x80FF0000u);
  EXPECT_EQ(sprite.fGetColor(3), 0x40AABBCCu);

  sprite.fSetColor(QS_COLOR(0xFF00FF00));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sprite.fGetColor(i), 0xFF00FF00u);
  const QS_COLOR blue(0xFF0000FF);
  sprite.fSetColor(&blue);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sprite.fGetColor(i), 0xFF0000FFu);
  sprite.fMakeTransparent();
  v = drawOnce(sprite);
  // After blue was set, transparency leaves the colour channels white and alpha at 0.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(uint32_t{v[i].color}, 0x00FFFFFFu);

  // A new texture brings the white quad back.
  sprite.fTexInit(texture(20, 10));
  EXPECT_EQ(sprite.fGetColor(0), 0xFFFFFFFFu);
  EXPECT_EQ(sprite.fGetWidth(), 20);
  EXPECT_EQ(sprite.textureHeight, 10);
}

TEST_F(Sprite, BlendAndFilterSettingsReachTheDevice) {
  QS_TEXTURE* t = texture(8, 8);
  QC_SPRITE normal(t, nullptr), added(t, nullptr);
  added.fSetBlendMultiply();
  EXPECT_EQ(added.drawSet.additive, 1);
  // 0x12 keeps only 2, which reaches the device as a LINEAR magnification filter.
  added.fSetFilter(0x12);  // low four bits only
  EXPECT_EQ(added.drawSet.filter, 2);

  normal.fRender();
  EXPECT_EQ(rec->fStateValue(QE_STATE::DEST_BLEND), static_cast<int32_t>(QE_BLEND::INV_SRC_ALPHA));
  added.fRender();
  // Flushing the batch sends the added sprite's states to the device before they are read.
  render.Render();
  EXPECT_EQ(rec->fStateValue(QE_STATE::DEST_BLEND), static_cast<int32_t>(QE_BLEND::ONE));
  EXPECT_EQ(rec->fStateValue(QE_STATE::MAG_FILTER), static_cast<int32_t>(QE_FILTER::LINEAR));
  // Different draw states never share a draw.
  EXPECT_EQ(draws().size(), 2u);

  added.fSetBlendNormal();
  EXPECT_EQ(added.drawSet.additive, 0);
  added.fSetFilter(QETEC::FILTER_ANISOTROPIC);
  rec->calls.clear();
  // Same texture, same state: one draw for both.
  normal.fRender();
  added.fRender();
  const auto calls = draws();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]->vertices.size(), 8u);
  // The second quad's indices are shifted by its first vertex, 4.
  EXPECT_EQ(calls[0]->indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
}

TEST_F(Sprite, ScaleWithoutYScalesYAsX) {
  QC_SPRITE sprite(texture(10, 10), nullptr);
  sprite.fSetScale(2, 0, 1);
  EXPECT_EQ(sprite.fGetTransform()->scale, QS_VECTOR3(2, 2, 1));
  sprite.fSetScale(2, 3, 4);
  EXPECT_EQ(sprite.fGetTransform()->scale, QS_VECTOR3(2, 3, 4));
}

TEST_F(Sprite, PlacementForOneDrawIsPutBack) {
  QC_SPRITE sprite(texture(100, 50), nullptr);
  QS_TRANSFORM3& t = *sprite.fGetTransform();
  t.fSetPos(10, 20, 5);
  t.fSetRotation(0.1f, 0.2f, 0.3f);
  t.fSetScale(1.5f, 2.5f, 3.5f);

  // The last argument is the y scale, and 0 takes the x value of 2.
  sprite.fRender(200, 100, sfPI2, 2, 0);
  const auto v = drawnVertices();
  // Turned a quarter clockwise about the hot point and doubled both ways: corner 0 at (-50, -25)
  // from the hot point becomes (50, -100).
  expectPositions(v, 0, {{{250, 0}, {250, 200}, {150, 200}, {150, 0}}});

  // Only x and y of the position come back, so z is 0 rather than 5. Scale z is reset to 1 rather
  // than 3.5, while all three rotations are restored.
  EXPECT_EQ(t.position, QS_VECTOR3(10, 20, 0));
  EXPECT_EQ(t.rotation, QS_VECTOR3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(t.scale, QS_VECTOR3(1.5f, 2.5f, 1));

  rec->calls.clear();
  sprite.fRender(QS_VECTOR2(7, 8), 0, 1, 1);
  // The hot point (50, 25) stays, so the position (7, 8) puts the near corner at (-43, -17).
  expectPositions(drawnVertices(), 0, {{{-43, -17}, {57, -17}, {57, 33}, {-43, 33}}});
}

TEST_F(Sprite, ParentChainIsFoldedOnlyInAbsoluteDrawing) {
  QS_TRANSFORM3 parent, node;
  parent.fSetPos(100, 200, 0);
  parent.fSetScale(2, 2, 1);
  node.fSetParent(&parent);
  node.fSetPos(10, 5, 0);
  QC_SPRITE sprite(texture(20, 10), &node);
  // A given transform keeps its own hot point.
  EXPECT_EQ(sprite.fGetTransform(), &node);
  EXPECT_EQ(node.hot, QS_VECTOR3(0, 0, 0));
  // Spot 4 centres the node's hot point on the 20 x 10 quad at (10, 5).
  sprite.fCalculateHotSpot(4, 0, 0);

  sprite.fRender();  // the node alone: centred on (10, 5)
  expectPositions(drawnVertices(), 0, {{{0, 0}, {20, 0}, {20, 10}, {0, 10}}});

  rec->calls.clear();
  sprite.fRenderInAbsolutePos();  // under the parent: at (120, 210), twice as large
  expectPositions(drawnVertices(), 0, {{{100, 200}, {140, 200}, {140, 220}, {100, 220}}});

  rec->calls.clear();
  QS_TRANSFORM3 grandparent;
  grandparent.fSetPos(-100, 0, 0);
  parent.fSetParent(&grandparent);
  sprite.fRenderInAbsolutePos(true, true, true);  // the flags change nothing
  expectPositions(drawnVertices(), 0, {{{0, 200}, {40, 200}, {40, 220}, {0, 220}}});
}

TEST_F(Sprite, LetterPathPlacesSizesAndDrawsThroughTheChain) {
  QS_TRANSFORM3 parent;
  parent.fSetPos(1000, 0, 0);
  QC_SPRITE sprite(texture(64, 64), nullptr);
  sprite.fCalculateHotSpot(0, 0, 0);
  sprite.fGetTransform()->fSetParent(&parent);
  // The arguments are the position, the texture rectangle, and a 16 x 16 size. With the hot point
  // at 0 and the parent at 1000, the quad starts at (1010, 20).
  sprite.CheatRender4Font(10, 20, 0.25f, 0.5f, 0.5f, 0.75f, 16, 16);
  const auto v = drawnVertices();
  expectPositions(v, 0, {{{1010, 20}, {1026, 20}, {1026, 36}, {1010, 36}}});
  const TexRect r = drawnTexels(v);
  EXPECT_EQ(r.left, 0.25f);
  EXPECT_EQ(r.top, 0.5f);
  EXPECT_EQ(r.right, 0.5f);
  EXPECT_EQ(r.bottom, 0.75f);
}

TEST_F(Sprite, FreeQuadSetsEveryCorner) {
  QC_SPRITE sprite(texture(64, 64), nullptr);
  sprite.fCalculateHotSpot(0, 0, 0);
  sprite.fSetPos(5, 5, 0);
  // Each corner gives x, y, u, v and a colour, in vertex order. Positions are added to the
  // sprite's (5, 5), so (10, 1) lands at (15, 6).
  sprite.CheatRender4Quad(0, 0, 0.1f, 0.2f, 0xFF000001, 10, 1, 0.3f, 0.4f, 0xFF000002, 12, 9, 0.5f, 0.6f,
                          0xFF000003, 1, 11, 0.7f, 0.8f, 0xFF000004);
  const auto v = drawnVertices();
  expectPositions(v, 0, {{{5, 5}, {15, 6}, {17, 14}, {6, 16}}});
  const float us[] = {0.1f, 0.3f, 0.5f, 0.7f}, vs[] = {0.2f, 0.4f, 0.6f, 0.8f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v[i].u, us[i]);
    EXPECT_EQ(v[i].v, vs[i]);
    EXPECT_EQ(uint32_t{v[i].color}, 0xFF000001u + static_cast<uint32_t>(i));
  }
}

TEST_F(Sprite, CopiesOwnTheirTransformOnlyWhenTheSourceDid) {
  QS_TEXTURE* t = texture(40, 20);
  QC_SPRITE own(t, nullptr);
  own.fSetPos(1, 2, 3);
  own.fGetTransform()->fSetRotation(0.5f);
  own.fSetFrame(2, 1, 1);
  own.fSetBlendMultiply();

  // The copy gets a transform of its own, with the same values and hot point, so moving the source
  // later leaves it where it was.
  QC_SPRITE ownCopy(own);
  EXPECT_NE(ownCopy.fGetTransform(), own.fGetTransform());
  EXPECT_EQ(*ownCopy.fGetTransform(), *own.fGetTransform());
  EXPECT_EQ(ownCopy.fGetTransform()->hot, QS_VECTOR3(20, 10, 0));
  EXPECT_TRUE(ownCopy.drawSet == own.drawSet);
  EXPECT_EQ(ownCopy.fGetTexture(), t);
  // A fresh full quad: the source's frame is not copied.
  EXPECT_EQ(drawnTexels(drawOnce(ownCopy)).right, 1);
  own.fSetPos(50, 60, 0);
  EXPECT_EQ(ownCopy.fGetPos(), QS_VECTOR2(1, 2));

  QS_TRANSFORM3 given;
  QC_SPRITE shared(t, &given);
  // The copy shares the given transform, so moving either sprite moves both.
  QC_SPRITE sharedCopy(shared);
  EXPECT_EQ(sharedCopy.fGetTransform(), &given);
  shared.fSetPos(70, 80, 0);
  EXPECT_EQ(sharedCopy.fGetPos(), QS_VECTOR2(70, 80));
}

TEST_F(Sprite, BoundTransformIsNeverDeletedWithTheSprite) {
  // A sprite that made its own transform and is later bound to another node deletes its own one
  // and leaves the bound node to its owner (the sanitizer build catches either mistake).
  auto node = std::make_unique<QS_TRANSFORM3>();
  node->fSetPos(300, 300, 0);
  {
    QC_SPRITE sprite(texture(10, 10), nullptr);
    QS_TRANSFORM3* own = sprite.fGetTransform();
    // fSetTransform returns the node it binds, and null leaves the binding unchanged.
    EXPECT_EQ(sprite.fSetTransform(node.get()), node.get());
    EXPECT_EQ(sprite.fGetTransform(), node.get());
    EXPECT_EQ(sprite.fSetTransform(nullptr), nullptr);
    EXPECT_EQ(sprite.fGetTransform(), node.get());
    // A copy made now shares the bound node.
    QC_SPRITE copy(sprite);
    EXPECT_EQ(copy.fGetTransform(), node.get());
    // Binding the sprite's own transform back returns the node it replaces.
    EXPECT_EQ(sprite.fSetAlienTransform(own), node.get());
  }
  // The node is still usable after the sprite and its copy are gone.
  node->fSetPos(1, 1, 0);
  EXPECT_EQ(node->position, QS_VECTOR3(1, 1, 0));
}

}  // namespace
