// Level play: the update of state 0 and the drawing of the board.
#include <string>

#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/GAME_MENU.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_NUMBERS.h"
#include "game/PLAYER_PROFILE.h"

using namespace QEL;

namespace {

std::string sLevelFileName(int32_t pack, int32_t level) {
  return "pk" + std::to_string(pack) + "lv" + std::to_string(level) + ".xml";
}

}  // namespace

void MAHJONG_GAME_MANAGER::UpdateGame() {
  if (!board) return;
  if (board->GetIsEditor()) {
    board->fUpdate();  // the level editor's update; no play, no events
    return;
  }
  const QS_POINT size = ScreenSize();
  board->UpdateEffects();
  board->UpdateShowRobot();
  if (board->GetHintTile(0)) UpdateTip();

  if (board->UpdateHideLvlRobot()) {
    if (next_state == GAME_STATE_START_LEVEL) {
      game_state = GAME_STATE_START_LEVEL;
      board->RestartGame(sLevelFileName(pack, level));
      LoadStartLevelScreen();
    } else if (tileset_swap_pending && profile) {
      tileset_swap_pending = false;
      board->fLoadChipSet(profile->tileset, 9, 5);
      board->StartShowLevel();
    }
  }

  if (general_box && (general_box->fIsShowYN() || general_box->fIsShowOK())) {
    if (general_box->Update() != MSGBOX_CONFIRMED) return;
    general_box->Hide();
    // Routed by what the box asked, never by its text: two texts may be equal (or both placeholders).
    switch (general_box->purpose) {
      case MSGBOX_PURPOSE_LEAVE_LEVEL: {
        game_state = GAME_STATE_START_LEVEL;
        next_state = GAME_STATE_LEVEL_BUTTONS;
        tutorial_active = false;
        // The start-level panel is off the screen; it waits this long before the way out.
        const float y = start_panel_back ? start_panel_back->fGetPos().y : 0.0f;
        panel_slide.Start(y, y, _fade_in_out_time);
        break;
      }
      case MSGBOX_PURPOSE_RESTART_LEVEL:
      case MSGBOX_PURPOSE_LEVEL_FAIL:
        board->StartHideRobot();
        tutorial_slide.active = false;
        tutorial_active = false;
        if (profile && profile->tutorial_show && pack == 1 && level == 1) {
          tutorial_active = true;
          HideTut();
          tutorial_step = 0;
        }
        LoadStartLevelScreen();
        next_state = GAME_STATE_START_LEVEL;
        // The no-move events stay quiet while the tiles leave.
        if (general_box->purpose == MSGBOX_PURPOSE_LEVEL_FAIL) board->SetAvailableMoves(100);
        break;
      case MSGBOX_PURPOSE_NO_MOVES_BUT_BONUS:
        board->Action();
        if (board->GetHud()->bonus.button) board->GetHud()->bonus.button->fSetNotActive();
        board->PlayerBonus(PLAYER_PROFILE::BONUS_SHUFFLE);
        board->SetAvailableMoves(100);
        break;
      default:
        break;
    }
    return;
  }

  const int code = board->fUpdate();
  const auto showBox = [&](const std::wstring& text, MSGBOX_PURPOSE purpose) {
    if (!general_box) return;
    general_box->ShowOK(text, static_cast<float>(size.x / 2), static_cast<float>(size.y / 2));
    general_box->purpose = purpose;
  };
  const bool tutorialWaitsForItem = tutorial_active && (tutorial_step == 3 || tutorial_step == 7);
  switch (code) {
    case LAYOUT_EVENT_PAIR_REMOVED:
      UpdateTutorial(true);
      break;
    case LAYOUT_EVENT_LEVEL_WON:
      // The tutorial ends with its level: no message over the flying tiles or the end panel, and
      // nothing of it left to act on a board that is about to go.
      tutorial_active = false;
      board->DropChipsOnLevelComplete();
      break;
    case LAYOUT_EVENT_NO_MOVES:
      if (!tutorial_active) showBox(level_fail, MSGBOX_PURPOSE_LEVEL_FAIL);
      return;
    case LAYOUT_EVENT_NO_MOVES_SHUFFLE_LEFT:
      if (!tutorialWaitsForItem) {
        showBox(no_moves_but_bonus, MSGBOX_PURPOSE_NO_MOVES_BUT_BONUS);
        return;
      }
      break;
    case LAYOUT_EVENT_BOARD_EMPTY:
      LevelComplete();
      break;
    default:
      break;
  }

  if (tutorial_active && board && ((code == LAYOUT_EVENT_DARKEN_TOGGLED && tutorial_step == 3) ||
                                   (code == LAYOUT_EVENT_SHUFFLE_USED && tutorial_step == 7))) {
    HideTut();
    board->fCheckIsFreeForAll();
    board->CalcAvailableMoves();
  }
  CheckTrophies(code);
}

void MAHJONG_GAME_MANAGER::RenderLevel(bool hint, bool hud) {
  if (!board) return;
  if (board->GetIsEditor()) {
    board->RenderEditor();  // in place of the board, the hint, the tutorial mask and the HUD
    return;
  }
  board->fRender(stroke_font, money_icon);
  if (hint && board->GetHintTile(0) && board->GetHintTile(1)) RenderTip();
  if (tutorial_active && tutorial_mask &&
      (game_state == GAME_STATE_LEVEL || game_state == GAME_STATE_START_LEVEL))
    tutorial_mask->fRender(tutorial_mask_pos, 0, 1, 1);
  if (hud) board->fRenderGUI(stroke_font);
}

void MAHJONG_GAME_MANAGER::PauseLevel(bool pause) {
  if (!board) return;
  board->fStartPauseFade(pause);
  if (pause) board->GetHud()->fSwitchMenuButton(true);
}

float MAHJONG_GAME_MANAGER::GetHudOffset() const { return board ? board->GetHud()->side_offset : 300; }

float MAHJONG_GAME_MANAGER::BoardHintInterval() const { return board ? board->GetHintDelay() : 0; }

void MAHJONG_GAME_MANAGER::AddLevelScore(int32_t points) {
  if (board) board->GetHud()->ScoreSet(fSaturatedInt(int64_t{board->GetHud()->ScoreGet()} + points));
}
