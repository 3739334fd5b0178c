// The board's drawing order in one frame on the recording device, with a hovered, a selected, a blocked
// and two flying tiles; the pause overlay last.
#include <cmath>

#include "game/MAHJONG_TILESET.h"
#include "platform/QRECDEVICE.h"
#include "platform/QRENDER.h"
#include "play_fixture.h"

namespace play_test {
namespace {

// One drawn quad: its texture, the sheet frame its texture rectangle shows, its centre.
struct QUAD {
  uint32_t texture;
  int frame;
  float x, y;
  bool operator==(const QUAD& o) const {
    return texture == o.texture && frame == o.frame && std::fabs(x - o.x) < 0.01f && std::fabs(y - o.y) < 0.01f;
  }
};

std::ostream& operator<<(std::ostream& out, const QUAD& q) {
  return out << "{tex " << q.texture << " frame " << q.frame << " at " << q.x << "," << q.y << "}";
}

// Quads of the last frame drawn with one of `textures`, in drawing order.
std::vector<QUAD> fDrawn(const GameHarness& game, const std::vector<uint32_t>& textures) {
  std::vector<QUAD> quads;
  uint32_t texture = 0;
  for (const QEL::QS_DEVICE_CALL& call : game.device()->calls) {
    if (call.call == QEL::QE_CALL::SET_TEXTURE) texture = call.handle;
    if (call.call != QEL::QE_CALL::DRAW || std::find(textures.begin(), textures.end(), texture) == textures.end())
      continue;
    for (size_t q = 0; q + 3 < call.vertices.size(); q += 4) {
      float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, u0 = 1e9f, v0 = 1e9f;
      for (size_t v = q; v < q + 4; ++v) {
        const QEL::QS_VERTEX3& p = call.vertices[v];
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        u0 = std::min(u0, p.u), v0 = std::min(v0, p.v);
      }
      const int frame = int(std::lround(v0 * 6)) * 9 + int(std::lround(u0 * 9));
      quads.push_back({texture, frame, (x0 + x1) / 2, (y0 + y1) / 2});
    }
  }
  return quads;
}

TEST(BoardDrawing, OrderOfOneFrame) {
  SettingsScope settings;
  GameHarness game;
  // Layer 0: a (hovered), b (selected), c (blocked by d on layer 1), the pair e e that flies, and a
  // special pair below that keeps the level in play.
  fWritePlayData(game, fLevel({{2, 4, 0, 0}, {6, 4, 0, 1}, {12, 4, 0, 2}, {12, 4, 1, 3}, {18, 4, 0, 5},
                               {22, 4, 0, 5}, {2, 10, 0, 9, true}, {6, 10, 0, 9, true}}));
  game.start();
  PlayLevel level(game);
  QEL::QC_SPRITE icon(game.game()->fResGetImage("Money_icon.png"));
  level.icon = &icon;
  MAHJONG_LAYOUT& board = *level.board;
  MAHJONG_CHIP* a = level.tileAt(fPlace(2, 4));
  MAHJONG_CHIP* b = level.tileAt(fPlace(6, 4));
  MAHJONG_CHIP* c = level.tileAt(fPlace(12, 4));
  MAHJONG_CHIP* e1 = level.tileAt(fPlace(18, 4));
  MAHJONG_CHIP* e2 = level.tileAt(fPlace(22, 4));
  ASSERT_TRUE(a && b && c && e1 && e2);
  level.clickPair(e1, e2);
  ASSERT_TRUE(e1->GetIsDying() && e2->GetIsDying());
  level.click(b);
  ASSERT_EQ(board.GetSelectedTile(), b);
  game.moveTo(int(a->GetBodyPos().x), int(a->GetBodyPos().y));
  game.step(15);
  ASSERT_EQ(board.GetHoveredTile(), a);
  ASSERT_FALSE(c->IsFree());
  ASSERT_TRUE(e1->GetIsDying() && e2->GetIsDying()) << "still in flight";

  const uint32_t sheet = board.GetFaceSprite()->fGetTexture()->texture;
  const uint32_t frameTexture = board.GetSelectionFrame()->fGetTexture()->texture;
  const uint32_t pauseTexture = board.GetPauseOverlay()->fGetTexture()->texture;
  const uint32_t iconTexture = icon.fGetTexture()->texture;
  ASSERT_TRUE(sheet && frameTexture && pauseTexture && iconTexture);

  game.step();  // the frame to look at; positions below are those it drew with
  std::vector<QUAD> expected;
  auto tile = [&](const MAHJONG_CHIP* t, bool highlight, bool shade) {
    const int body = t->GetIsSpecial() ? TILE_FRAME_SPECIAL_BODY : TILE_FRAME_BODY;
    const QEL::QS_VECTOR2 bp = t->GetBodyPos(), fp = t->GetFacePos();
    expected.push_back({sheet, body, bp.x, bp.y});
    expected.push_back({sheet, t->GetType(), fp.x, fp.y});
    if (highlight) expected.push_back({sheet, body, bp.x, bp.y});
    if (shade) expected.push_back({sheet, TILE_FRAME_SHADE, bp.x, bp.y});
    if (t == b) expected.push_back({frameTexture, 0, fp.x, fp.y});
  };
  for (int layer = 0; layer <= 1; ++layer)
    for (const MAHJONG_CHIP* t : board.GetTiles())
      if (t->GetLevel() == layer) tile(t, t == a || t == b, t == c);
  // The flight pass: the flying tiles again over every layer, the rising points' icon beside the one
  // that carries the points.
  for (const MAHJONG_CHIP* t : board.GetTiles())
    if (t->GetIsDying()) {
      tile(t, false, false);
      if (t->GetPoints() != 0) {
        const float life = 2 * 0.1f + 0.2f;
        const float y = t->GetBoardPlace().y - t->GetPointsTimer() / life * 40;
        expected.push_back({iconTexture, 0, t->GetBoardPlace().x - 40, y});
      }
    }
  expected.push_back({pauseTexture, 0, 512, 384});

  const std::vector<QUAD> drawn = fDrawn(game, {sheet, frameTexture, pauseTexture, iconTexture});
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(e2->GetPoints(), 10) << "the pair's points ride on the second tile clicked";
  EXPECT_EQ(std::count_if(expected.begin(), expected.end(), [&](const QUAD& q) { return q.frame == 5 && q.texture == sheet; }), 4)
      << "each flying tile's face is drawn twice";
}

TEST(BoardDrawing, EmptyBoardDrawsOnlyThePauseOverlay) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fLevel({{2, 4, 0, 0}, {6, 4, 0, 0}}));
  game.start();
  PlayLevel level(game);
  const uint32_t sheet = level.board->GetFaceSprite()->fGetTexture()->texture;
  const uint32_t pauseTexture = level.board->GetPauseOverlay()->fGetTexture()->texture;
  ASSERT_EQ(level.board->GetTiles().size(), 2u);
  // Take the pair away through the board's own flights and the drop.
  level.clickPair(level.tileAt(fPlace(2, 4)), level.tileAt(fPlace(6, 4)));
  ASSERT_TRUE(game.runUntil([&] { return level.board->GetTiles().empty(); }, 200));
  game.step();
  const std::vector<QUAD> drawn = fDrawn(game, {sheet, pauseTexture});
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].texture, pauseTexture);
}

}  // namespace
}  // namespace play_test
