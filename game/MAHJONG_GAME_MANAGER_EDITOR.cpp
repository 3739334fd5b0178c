// The way into the level editor: developer mode only, from the level buttons or a level in play.
#include <string>

#include "framework/SERVICE/QGAME.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_EDITOR_MENU.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_LAYOUT.h"
#include "platform/QINPUT.h"

using namespace QEL;

bool MAHJONG_GAME_MANAGER::CheckEditorKey() {
  if (!MAHJONG_CONSTS::GetInstance()->cheating || !qcINPUT || !qcINPUT->fKeyUp('G')) return false;
  if (game_state != GAME_STATE_LEVEL && game_state != GAME_STATE_LEVEL_BUTTONS) return false;
  QC_GAME* game = QC_GAME::_context;
  if (!game) return false;
  if (board && board->GetIsEditor() && board->GetEditorPanel()) return false;
  if (!board) board = new MAHJONG_LAYOUT(std::to_string(current_tileset + 1), profile, true, nullptr, nullptr);
  // The panel's check boxes and palette button are pictures of "data/buttons/".
  game->fResOpen("data/buttons/");
  game->fResOpen("data/editor/");
  board->SetEditorPanel(new EDITOR_MENU(game->fResGetImage("data/editor/ palette.png")));
  game_state = GAME_STATE_LEVEL;
  return true;
}
