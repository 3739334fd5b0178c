#pragma once
// A board in the level editor on the real shell: the play tests' 48 x 64 tile set on a 12 x 20 grid
// (origin (30, 19), half tile 24 x 32), the panel's pictures and a font whose line height is 29.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/MAHJONG_EDITOR_MENU.h"
#include "game/MAHJONG_LAYOUT.h"
#include "game/PLAYER_PROFILE.h"
#include "game/play/play_fixture.h"
#include "support/game/game_harness.h"

namespace editor_test {

using game_test::GameHarness;

// Two letters, "0" and "1", 10 pixels wide on a 20 x 29 page.
constexpr const char* kFont = R"(<font><common lineHeight="29"/><chars count="2">
  <char id="48" x="0" y="0" width="10" height="29" xoffset="0" yoffset="0" xadvance="10"/>
  <char id="49" x="10" y="0" width="10" height="29" xoffset="0" yoffset="0" xadvance="10"/></chars></font>)";

// The panel's pictures and font.
inline void fWriteEditorPictures(const GameHarness& game) {
  for (const char* picture : {"editMenuBack", "tooltip-bubble", "save_btn", "BTN_load", "BTN_clear", "lvl_up",
                              "lvl_dwn", "money", "time", "walk", "circle", "bonus_btn", "spec_btn", "normal_btn"})
    game.write(std::string("data/editor/") + picture + ".png", GameHarness::png(100, 20));
  game.write("data/editor/textbox.png", GameHarness::png(120, 24));
  game.write("data/editor/empty-chip.png", GameHarness::png(225, 200));
  game.write("data/editor/free-chip.png", GameHarness::png(225, 200));
  game.write("data/editor/palette.png", GameHarness::png(225, 200));
  game.write("data/buttons/checkbox.png", GameHarness::png(80, 16));
  game.write("data/buttons/BTN_4.png", GameHarness::png(250, 50));
  game.write("data/fonts/TrebuchetMSREGULAR.fnt", kFont);
  game.write("data/fonts/TrebuchetMSREGULAR_0.png", GameHarness::png(20, 29));
}

inline void fWriteEditorData(GameHarness& game) {
  play_test::fWritePlayData(game, play_test::fLevel({}));
  fWriteEditorPictures(game);
}

// The board and its panel, polled once per step: the editor's update, then its drawing.
struct EditorBoard {
  GameHarness& game;
  std::unique_ptr<PLAYER_PROFILE> profile;
  std::unique_ptr<MAHJONG_LAYOUT> board;
  EDITOR_MENU* panel = nullptr;

  explicit EditorBoard(GameHarness& harness, bool poll = true) : game(harness) {
    game.game()->fResOpen("data/buttons/");
    game.game()->fResOpen("data/editor/");
    profile = std::make_unique<PLAYER_PROFILE>((game.appData() / "player.xml").string(), L"Ann");
    board = std::make_unique<MAHJONG_LAYOUT>("1", profile.get(), true, nullptr, nullptr);
    panel = new EDITOR_MENU(game.game()->fResGetImage("data/editor/ palette.png"));
    board->SetEditorPanel(panel);
    if (poll) game.add([this] { board->UpdateEditor(); }, [this] { board->RenderEditor(); });
  }

  // The screen point of a relative grid cell in half tiles; cells are counted from the screen's corner.
  static QEL::QS_VECTOR2 fCell(int hx, int hy) { return {24.0f * hx, 32.0f * hy}; }
  // The mouse comes to rest first, and a step with no button down follows a release (a drag ends there).
  void press(int x, int y, int button = 1) {
    game.moveTo(x, y);
    game.step();
    game.keyDown(button);
    game.step();
  }
  void release(int button = 1) {
    game.keyUp(button);
    game.step(2);
  }
  void clickAt(int x, int y, int button = 1) {
    press(x, y, button);
    release(button);
  }
};

}  // namespace editor_test
