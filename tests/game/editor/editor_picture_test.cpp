// The level editor on a shipped level, drawn through OpenGL offscreen and kept as editor.png (and
// editor_palette.png with the palette open) in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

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

// The relative luminance of a pixel, as contrast ratios reckon it.
double fLuminance(uint32_t c) {
  const auto linear = [](uint32_t v) {
    const double s = static_cast<double>(v & 0xFF) / 255;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c >> 16) + 0.7152 * linear(c >> 8) + 0.0722 * linear(c);
}

// The contrast of a text with its ground in a rectangle around it: its darkest pixel against the
// ground that most of the rectangle shows.
double fContrast(const PICTURE& picture, int x0, int y0, int w, int h) {
  std::vector<double> l;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) l.push_back(fLuminance(picture.at(x, y)));
  std::sort(l.begin(), l.end());
  return (l[l.size() / 2] + 0.05) / (l.front() + 0.05);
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
  // Every label and figure of the panel reads at 4.5 : 1 or more, none within 8 pixels of the left
  // edge, where the full-screen bars' trim lies.
  struct LABEL {
    const char* what;
    int x, y, w, h;
  };
  for (const LABEL& l : {LABEL{"the tile count", 10, 4, 48, 14}, LABEL{"the layer", 44, 127, 44, 14},
                         LABEL{"Level", 57, 66, 46, 18}, LABEL{"Task 1", 80, 198, 54, 18}, LABEL{"Task 2", 80, 298, 54, 18},
                         LABEL{"Backdrop", 85, 453, 76, 18}, LABEL{"Special tiles", 50, 538, 60, 34},
                         LABEL{"-digits", 30, 608, 56, 18}, LABEL{"-seasons", 30, 728, 70, 18}}) {
    SCOPED_TRACE(l.what);
    EXPECT_GT(fVaried(picture, l.x, l.y, l.w, l.h), 10) << "written there";
    EXPECT_GE(fContrast(picture, l.x, l.y, l.w, l.h), 4.5);
  }
  EXPECT_EQ(picture.darkerThan(600, 0, 0, 9, 30), 0) << "nothing at the left edge by the count";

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
