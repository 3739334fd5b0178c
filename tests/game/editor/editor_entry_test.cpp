// The way into the editor: developer mode only, G released on the level buttons or in a level. The
// configuration that reads the marker is made once per process, so each case runs in a child.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/program/program_fixture.h"

namespace editor_test {
namespace {

// On a loaded game in `state`, with or without the marker: whether G opened the editor.
int fEnter(bool marker, int32_t state, bool withBoard) {
  return GameHarness::inChildProcess([&] {
    GameHarness game;
    program_test::writeGame(game);
    fWriteEditorData(game);
    if (marker) game.write("cheating.txt", "");
    game.startGame();
    ASSERT_TRUE(game.runUntilLoaded());
    MAHJONG_GAME_MANAGER* manager = game.manager();
    manager->game_state = state;
    MAHJONG_LAYOUT* before = withBoard ? new MAHJONG_LAYOUT("1", manager->profile, true, nullptr, nullptr) : nullptr;
    if (before) before->StartGame(1, 1);
    manager->board = before;
    bool entered = false;
    game.add([&] { entered = manager->CheckEditorKey() || entered; });
    game.pressKey('G');
    const bool expected = marker && (state == GAME_STATE_LEVEL || state == GAME_STATE_LEVEL_BUTTONS);
    ASSERT_EQ(entered, expected);
    if (!expected) {
      EXPECT_EQ(manager->board, before);
      return;
    }
    ASSERT_NE(manager->board, nullptr);
    if (before) EXPECT_EQ(manager->board, before) << "the level in play is edited";
    EXPECT_TRUE(manager->board->GetIsEditor());
    EXPECT_NE(manager->board->GetEditorPanel(), nullptr);
    EXPECT_EQ(manager->game_state, GAME_STATE_LEVEL);
    game.pressKey('G');
    EXPECT_EQ(manager->board->GetEditorPanel()->palette_open, false);
  });
}

TEST(EditorEntry, OnlyInDeveloperModeFromTheLevelButtonsOrALevel) {
  EXPECT_EQ(fEnter(false, GAME_STATE_LEVEL_BUTTONS, false), 0);
  EXPECT_EQ(fEnter(true, GAME_STATE_TITLE, false), 0);
  EXPECT_EQ(fEnter(true, GAME_STATE_LEVEL_BUTTONS, false), 0);
  EXPECT_EQ(fEnter(true, GAME_STATE_LEVEL, true), 0);
}

}  // namespace
}  // namespace editor_test
