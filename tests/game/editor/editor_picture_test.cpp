// The level editor on a shipped level, drawn through OpenGL offscreen and kept as editor.png (and
// editor_palette.png with the palette open) in the build folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/PRIMITIVES/QSPRITE.h"
#include "game/MAHJONG_EDITOR_MENU.h"
#include "game/MAHJONG_LAYOUT.h"
#include "game/PLAYER_PROFILE.h"
#include "platform/QVKEYS.h"
#include "support/game/game_harness.h"

namespace {

using game_test::GameHarness;
using game_test::PICTURE;

int fVaried(const PICTURE& picture, int x0, int y0, int w, int h) {
  int changes = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0 + 1; x < x0 + w; ++x) changes += picture.at(x, y) != picture.at(x - 1, y) ? 1 : 0;
  return changes;
}

TEST(EditorPicture, EditorOnAShippedLevel) {
  GameHarness game{{.realData = true, .stepMs = 50, .openGl = true}};
  if (!game.usesRealData()) GTEST_SKIP() << "no data set";
  game.start();
  game.openGamePacks();
  game.game()->fResOpen("data/buttons/");
  game.game()->fResOpen("data/editor/");
  PLAYER_PROFILE profile((game.appData() / "player.xml").string(), L"Ann");
  MAHJONG_LAYOUT board("1", &profile, true, nullptr, nullptr);
  board.SetEditorPanel(new EDITOR_MENU(game.game()->fResGetImage("data/editor/ palette.png")));
  EDITOR_MENU& panel = *board.GetEditorPanel();
  panel.level_name->fSetText("pk1lv3");
  ASSERT_TRUE(board.EditorLoad());
  ASSERT_FALSE(board.GetTiles().empty());
  game.add([&] { board.UpdateEditor(); }, [&] { board.RenderEditor(); });
  game.moveTo(600, 500);
  game.step(2);
  ASSERT_NE(board.GetPreviewTile(), nullptr);

  const std::filesystem::path png = std::filesystem::path(QEL_TEST_BINARY_DIR) / "editor.png";
  const PICTURE picture = game.capture(png);
  ASSERT_EQ(picture.width, 1024);
  EXPECT_TRUE(std::filesystem::exists(png));
  EXPECT_GT(fVaried(picture, 0, 0, 170, 760), 500) << "the panel with its controls";
  EXPECT_GT(fVaried(picture, 300, 100, 600, 500), 500) << "the level's tiles and the grid";

  // The open palette over the panel; the mouse comes to rest off the grid before the click.
  const size_t tiles = board.GetTiles().size();
  game.moveTo(100, 420);
  game.step();
  game.click(100, 420);
  EXPECT_TRUE(panel.palette_open);
  EXPECT_EQ(board.GetTiles().size(), tiles) << "a click off the grid places nothing";
  game.moveTo(1000, 5);
  game.step();
  const PICTURE open = game.capture(png.parent_path() / "editor_palette.png");
  EXPECT_GT(fVaried(open, 130, 480, 260, 250), 300) << "the palette's faces";
}

}  // namespace
