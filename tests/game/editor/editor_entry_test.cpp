// The way into the editor and back, as a designer takes it: developer mode only, G released on the level
// buttons or in a level; G again brings back the screen and the board the editor was opened from. The
// configuration that reads the marker is made once per process, so each case runs in a child.
#include <gtest/gtest.h>

#include <string>

#include "editor_fixture.h"
#include "game/MAHJONG_CONSTS.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/levelplay/levelplay_fixture.h"

namespace editor_test {
namespace {

using levelplay_test::LevelPlayer;

// The loaded game with pack 1's level 1 (four tiles in a row), also as a loose file in the levels folder.
void fStart(GameHarness& game, bool marker) {
  const std::string level = levelplay_test::levelFile(levelplay_test::fourInARow());
  levelplay_test::writeLevelGame(game, level);
  game.write("XML/levels/pk1lv1.xml", level);
  game.write("sheet.png", GameHarness::png(432, 384));  // the faces of tile set "2"
  fWriteEditorPictures(game);
  if (marker) game.write("cheating.txt", "");
  game.startGame();
  ASSERT_TRUE(game.runUntilLoaded());
  ASSERT_EQ(MAHJONG_CONSTS::GetInstance()->cheating, marker);
}

TEST(EditorEntry, OnlyInDeveloperModeFromTheLevelButtonsOrALevel) {
  // Without the marker G is an ordinary key everywhere.
  EXPECT_EQ(GameHarness::inChildProcess([] {
              GameHarness game;
              fStart(game, false);
              LevelPlayer player(game);
              MAHJONG_GAME_MANAGER& m = *player.m();
              ASSERT_TRUE(player.toLevelButtons());
              game.pressKey('G');
              EXPECT_FALSE(m.IsEditorOpen());
              EXPECT_EQ(m.game_state, GAME_STATE_LEVEL_BUTTONS);
              ASSERT_TRUE(player.openLevel(1));
              ASSERT_TRUE(player.startPlay());
              MAHJONG_LAYOUT* play = m.board;
              game.pressKey('G');
              EXPECT_EQ(m.board, play);
              EXPECT_FALSE(m.board->GetIsEditor());
            }),
            0);

  EXPECT_EQ(GameHarness::inChildProcess([] {
              GameHarness game;
              fStart(game, true);
              LevelPlayer player(game);
              MAHJONG_GAME_MANAGER& m = *player.m();
              ASSERT_EQ(m.game_state, GAME_STATE_TITLE);
              game.pressKey('G');
              EXPECT_FALSE(m.IsEditorOpen()) << "not from the title";

              // From the level buttons: an empty board of the player's tile set, edited through the
              // game's own update and drawn in place of the level.
              ASSERT_TRUE(player.toLevelButtons());
              game.pressKey('G');
              ASSERT_TRUE(m.IsEditorOpen());
              EXPECT_EQ(m.game_state, GAME_STATE_LEVEL);
              EXPECT_TRUE(m.board->GetIsEditor());
              EXPECT_TRUE(m.board->GetTiles().empty());
              game.moveTo(610, 97);
              game.step();
              game.click(610, 97);
              ASSERT_EQ(m.board->GetTiles().size(), 1u) << "the editor runs in the game's update";
              ASSERT_NE(game.findText("Tiles 1"), nullptr) << "the editor's view counts the tile";
              EXPECT_EQ(game.findText("Tiles 1")->colour, 0xFF000000u);

              // A G typed into the level name stays there, and so do the developer keys.
              const bool fps = MAHJONG_CONSTS::GetInstance()->show_fps;
              game.click(85, 95);
              ASSERT_TRUE(m.board->GetEditorPanel()->level_name->fGetFocus());
              game.pressKey('G');
              game.pressKey('P');
              EXPECT_TRUE(m.IsEditorOpen());
              EXPECT_EQ(MAHJONG_CONSTS::GetInstance()->show_fps, fps);
              game.click(1000, 700);  // off the grid and the box: the box lets go
              game.pressKey('P');
              EXPECT_EQ(MAHJONG_CONSTS::GetInstance()->show_fps, fps) << "no developer key in the editor";

              // G leaves: the level buttons again, which still open a level.
              game.pressKey('G');
              EXPECT_FALSE(m.IsEditorOpen());
              EXPECT_EQ(m.board, nullptr);
              EXPECT_EQ(m.game_state, GAME_STATE_LEVEL_BUTTONS);
              ASSERT_TRUE(player.openLevel(1));
              game.pressKey('G');
              EXPECT_FALSE(m.IsEditorOpen()) << "not while the screen changes";
              ASSERT_TRUE(player.startPlay());

              // From a level in play: that level's file on a board of the editor's own; the level waits.
              // The tile set is the player's, whatever index the options panel was last browsing.
              MAHJONG_LAYOUT* play = m.board;
              m.current_tileset = 0;
              game.pressKey('G');
              ASSERT_TRUE(m.IsEditorOpen());
              EXPECT_NE(m.board, play);
              ASSERT_NE(play->GetFaceSprite(), nullptr);
              EXPECT_EQ(m.board->GetFaceSprite()->fGetTexture(), play->GetFaceSprite()->fGetTexture());
              EXPECT_EQ(m.board->GetTiles().size(), 4u);
              EXPECT_STREQ(m.board->GetEditorPanel()->level_name->fGetTextC(), "pk1lv1");
              EXPECT_FALSE(play->GetIsEditor());
              game.pressKey('G');
              EXPECT_EQ(m.board, play);
              EXPECT_EQ(m.game_state, GAME_STATE_LEVEL);
              EXPECT_FALSE(m.board->GetIsEditor());
              ASSERT_EQ(play->GetTiles().size(), 4u);
              ASSERT_TRUE(player.act()) << "the level goes on";
              EXPECT_TRUE(game.runUntil([&] { return play->GetTiles().size() == 2; }, 300));
            }),
            0);
}

}  // namespace
}  // namespace editor_test
