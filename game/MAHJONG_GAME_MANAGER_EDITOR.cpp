// The way into the level editor and back: developer mode only, from the level buttons or a level in play.
#include <string>

#include "framework/SERVICE/QGAME.h"
#include "game/BASE_MESSAGE_BOX.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_EDITOR_MENU.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_LAYOUT.h"
#include "game/PLAYER_PROFILE.h"
#include "platform/QINPUT.h"

using namespace QEL;

bool MAHJONG_GAME_MANAGER::IsEditorOpen() const { return board && board->GetEditorPanel(); }

bool MAHJONG_GAME_MANAGER::CheckEditorKey() {
  // Escape over unsaved changes leaves the editor as G does, so the program does not end with them.
  const bool leaving = IsEditorOpen() && board->EditorAsksToLeave();
  if (!leaving && (!MAHJONG_CONSTS::GetInstance()->cheating || !qcINPUT || !qcINPUT->fKeyUp('G'))) return false;
  QC_GAME* game = QC_GAME::_context;
  if (!game || !profile) return false;

  if (IsEditorOpen()) {
    // A G typed into a level name or a background stays in its text box.
    if (!leaving && board->GetEditorPanel()->HasTextFocus()) return false;
    delete board;
    board = editor_return_board;
    editor_return_board = nullptr;
    game_state = next_state = editor_return_state;
    tutorial_active = editor_return_tutorial;
    return true;
  }

  if (game_state != GAME_STATE_LEVEL && game_state != GAME_STATE_LEVEL_BUTTONS) return false;
  // Not while the screen changes or a message waits for its answer.
  if (next_state != game_state) return false;
  if (general_box && (general_box->fIsShowYN() || general_box->fIsShowOK())) return false;

  // The board reads the editor's tile pictures with its tile set, and the panel's check boxes and
  // palette button are pictures of "data/buttons/".
  game->fResOpen("data/buttons/");
  game->fResOpen("data/editor/");
  auto* editor = new MAHJONG_LAYOUT(profile->tileset, profile, true, nullptr, nullptr);
  auto* panel = new EDITOR_MENU(game->fResGetImage("data/editor/ palette.png"));
  editor->SetEditorPanel(panel);
  if (game_state == GAME_STATE_LEVEL) {
    // The level in play is the one to edit; its file is loaded when it lies in the levels folder.
    const std::string name = "pk" + std::to_string(pack) + "lv" + std::to_string(level);
    panel->level_name->fSetText(name.c_str());
    editor->EditorLoad();
  }
  editor_return_board = board;
  editor_return_state = game_state;
  editor_return_tutorial = tutorial_active;
  tutorial_active = false;
  board = editor;
  game_state = next_state = GAME_STATE_LEVEL;
  return true;
}
