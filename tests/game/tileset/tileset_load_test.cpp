// Loading a tile set into a board on the real shell: geometry, the sprites' sizes, which sheet frame
// each draws, and a second set that keeps the face sprite's size.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/PRIMITIVES/QSPRITE.h"
#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_LAYOUT.h"
#include "game/MAHJONG_SOUNDS.h"
#include "game/MAHJONG_TILESET.h"
#include "platform/QRENDER.h"
#include "support/game/game_harness.h"

using game_test::GameHarness;

namespace {

const char* kTiles = R"(<tiles layer_offsetX="4" layer_offsetY="4" shadow_offsetX="2" shadow_offsetY="2" sizeX="48" sizeY="64">
  <set name="1" pic="small.png" options_btn="small_btn.png"/>
  <set name="2" pic="sheet.png" options_btn="sheet_btn.png"/>
</tiles>
<layout rows="8" columns="18"/>)";

// The texture rectangle of one drawn quad, as fractions of the sheet.
struct UV {
  float left, top, right, bottom;
};

std::vector<UV> fDrawnQuads(const GameHarness& game) {
  std::vector<UV> quads;
  for (const QEL::QS_DEVICE_CALL* call : game.lastFrameDraws())
    for (size_t q = 0; q + 3 < call->vertices.size(); q += 4) {
      UV uv{1e9f, 1e9f, -1e9f, -1e9f};
      for (size_t v = q; v < q + 4; ++v) {
        uv.left = std::min(uv.left, call->vertices[v].u);
        uv.right = std::max(uv.right, call->vertices[v].u);
        uv.top = std::min(uv.top, call->vertices[v].v);
        uv.bottom = std::max(uv.bottom, call->vertices[v].v);
      }
      quads.push_back(uv);
    }
  return quads;
}

void fExpectFrame(const UV& uv, int frame, const char* what) {
  const float col = frame % 9, row = frame / 9;
  EXPECT_NEAR(uv.left, col / 9, 1e-4) << what;
  EXPECT_NEAR(uv.right, (col + 1) / 9, 1e-4) << what;
  EXPECT_NEAR(uv.top, row / 6, 1e-4) << what;
  EXPECT_NEAR(uv.bottom, (row + 1) / 6, 1e-4) << what;
}

TEST(TileSetLoad, GeometrySpritesAndFrames) {
  GameHarness game;
  game.write("tiles.xml", kTiles);
  game.write("sheet.png", GameHarness::png(504, 432));  // 9 x 6 frames of 56 x 72
  game.write("small.png", GameHarness::png(252, 216));  // frames of 28 x 36
  game.start();

  MAHJONG_LAYOUT board("2", nullptr, false, nullptr, nullptr);
  EXPECT_EQ(_layout_chip_width, 48);
  EXPECT_EQ(_layout_chip_height, 64);
  EXPECT_EQ(_chip_offset_x, 4);
  EXPECT_EQ(_chip_offset_y, 4);
  EXPECT_EQ(_layout_rows, 8);
  EXPECT_EQ(_layout_cols, 18);
  EXPECT_FLOAT_EQ(board.GetOrigin().x, 78);   // ((1024 / 48) / 2 - 9) * 48 + 24 + 6
  EXPECT_FLOAT_EQ(board.GetOrigin().y, 147);  // ((768 / 64) / 2 - 4) * 64 + 32 - 13

  for (QEL::QC_SPRITE* body : {board.GetBodySprite(), board.GetBonusBodySprite(), board.GetSpecialBodySprite(),
                               board.GetShadowSprite()}) {
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->fGetWidth(), 56);  // 48 + 2 * 4
    EXPECT_EQ(body->fGetHeight(), 72);
    EXPECT_EQ(body->fGetTexture()->fGetWidth(), 504);
  }
  ASSERT_NE(board.GetFaceSprite(), nullptr);
  EXPECT_EQ(board.GetFaceSprite()->fGetWidth(), 56);  // 504 / 9
  EXPECT_EQ(board.GetFaceSprite()->fGetHeight(), 72);  // 432 / 6

  // A tile of type 30 draws the ordinary body (frame 42), then its face (frame 30).
  MAHJONG_CHIP tile(board.GetFaceSprite(), QEL::QS_VECTOR2(200, 200), 0, false, false);
  tile.SetType(30);
  QEL::QC_SPRITE* body = board.GetBodySprite();
  game.add({}, [&] { tile.fRender(body, false, nullptr); });
  game.step();
  std::vector<UV> quads = fDrawnQuads(game);
  ASSERT_EQ(quads.size(), 2u);
  fExpectFrame(quads[0], 42, "body");
  fExpectFrame(quads[1], 30, "face");

  // Bonus (43), special (44) and shade (45) bodies.
  const std::pair<QEL::QC_SPRITE*, int> bodies[] = {
      {board.GetBonusBodySprite(), 43}, {board.GetSpecialBodySprite(), 44}, {board.GetShadowSprite(), 45}};
  for (auto [sprite, frame] : bodies) {
    body = sprite;
    game.step();
    quads = fDrawnQuads(game);
    ASSERT_EQ(quads.size(), 2u);
    fExpectFrame(quads[0], frame, "body");
  }

  // A hover highlight draws the body a second time.
  body = board.GetBodySprite();
  tile.StartHighLightRobot(200, 1.0f);
  game.step();
  EXPECT_EQ(fDrawnQuads(game).size(), 3u);

  // Another set: bodies follow the new sheet, the face sprite keeps its size and takes the new picture.
  QEL::QS_TEXTURE* small = board.fLoadChipSet("1", 9, 5);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->fGetWidth(), 252);
  EXPECT_EQ(board.GetFaceSprite()->fGetTexture(), small);
  EXPECT_EQ(board.GetFaceSprite()->fGetWidth(), 56);
  EXPECT_EQ(board.GetBodySprite()->fGetTexture(), small);
  EXPECT_EQ(board.GetBodySprite()->fGetWidth(), 56);
}

TEST(TileSetLoad, MissingTileSetFileKeepsTheGeometry) {
  GameHarness game;
  game.start();
  _layout_chip_width = 48;
  _layout_chip_height = 64;
  MAHJONG_LAYOUT board("2", nullptr, false, nullptr, nullptr);
  EXPECT_EQ(board.fLoadChipSet("2"), nullptr);
  EXPECT_EQ(_layout_chip_width, 48);
  EXPECT_EQ(board.GetBodySprite(), nullptr);
}

}  // namespace
