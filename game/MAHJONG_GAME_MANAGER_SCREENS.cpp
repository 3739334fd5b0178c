// Screen changes: a screen sets next_state, plays its exit and then calls SwitchTonewGameState, which
// runs the leaving screen's exit actions and the next screen's entry actions and makes it current.
#include <cmath>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_NUMBERS.h"
#include "game/MAHJONG_TILESET.h"
#include "game/PLAYER_PROFILE.h"

using namespace QEL;

namespace {

// States whose exit slides the side panel in.
bool sLeavesForMenus(int32_t state) {
  return state == GAME_STATE_TITLE || state == GAME_STATE_END_LEVEL || state == GAME_STATE_END_COMICS ||
         state == GAME_STATE_LEVEL || state == GAME_STATE_START_LEVEL;
}

// States that come from a level. Entering the level buttons from these clears the mask at once
// instead of fading it.
bool sFromLevel(int32_t state) {
  return state == GAME_STATE_END_LEVEL || state == GAME_STATE_LEVEL || state == GAME_STATE_START_LEVEL;
}

}  // namespace

// Exit actions use game_state, entry actions use next_state. game_state changes only at the end,
// so the entry code still sees the state being left.
void MAHJONG_GAME_MANAGER::SwitchTonewGameState() {
  const QS_POINT size = ScreenSize();
  const MAHJONG_CONSTS* config = MAHJONG_CONSTS::GetInstance();
  const int32_t from = game_state;

  // The side panel is loaded and slides 300 to the right from where it stands. Leaving the title
  // also starts the mask fade.
  if (sLeavesForMenus(from)) {
    if (from == GAME_STATE_TITLE && screen_mask) screen_fade.Start(screen_mask, _fade_in_out_time, false);
    LoadLeftPanel();
    const float x = left_panel_back ? left_panel_back->fGetPos().x : 0.0f;
    panel_slide.Start(x, x + 300, _fade_in_out_time);
  }

  // After a level the side panel counts money and experience up: the profile keeps the real values,
  // the shown ones start where the level began.
  if ((from == GAME_STATE_END_LEVEL || from == GAME_STATE_END_COMICS) && next_state != GAME_STATE_LEVEL && profile &&
      (profile->money > shown_money || profile->XP > static_cast<float>(shown_xp))) {
    // The count starts from the beginning of its delay and step timers.
    counting = true;
    count_delay_timer = 0;
    count_step_timer = 0;
  }

  switch (next_state) {
    case GAME_STATE_LEVEL:
      if (tutorial_active) NextTutMessage();
      if (profile) {
        // The shown values catch up before a level, so the level's gains are counted after it
        // ends.
        shown_money = profile->money;
        shown_xp = fWholeInt(profile->XP);
      }
      if (bold_font) bold_font->fSetColor(config->color_help);
      // Six chip offsets plus one chip across and four offsets plus one chip down. For example,
      // offsets of 30 and a chip 60 wide give 240.
      if (board && BoardHintInterval() > 0) {
        if (!hint_frame) hint_frame = new QC_SPRITE(qcGAME->fResGetImage("board.png"));
        hint_frame->fSetSize(static_cast<float>(6 * _chip_offset_x + _layout_chip_width),
                             static_cast<float>(4 * _chip_offset_y + _layout_chip_height));
      }
      break;
    case GAME_STATE_TITLE: {
      if (screen_mask) screen_fade.Start(screen_mask, _fade_in_out_time, false);
      const float y = title_button_panel ? title_button_panel->fGetPos().y : 0.0f;
      // The title buttons' panel slides 600 upward.
      panel_slide.Start(y, y - 600, _fade_in_out_time);
      if (bold_font) bold_font->fSetColor(config->color_buttons);
      break;
    }
    case GAME_STATE_PACKS: {
      // Coming back from a level, the menus are loaded again and the board is freed.
      if (from == GAME_STATE_END_LEVEL || from == GAME_STATE_END_COMICS) {
        LoadMenus();
        delete board;
        board = nullptr;
      }
      // Coming from the start comics, a rank check runs with its announcement.
      if (from == GAME_STATE_START_COMICS) CheckRankAndXP(true);
      const float x = !pack_buttons.empty() && pack_buttons[0] && pack_buttons[0]->button
                          ? pack_buttons[0]->button->fGetPos().x
                          : 0.0f;
      page_slide.Start(x, 450, _fade_in_out_time);
      UnSelectBtns();
      // The career button is marked as the selected one.
      SelectBtn(career_button);
      break;
    }
    case GAME_STATE_TROPHIES: {
      if (regular_font) regular_font->fSetColor(config->color_title);
      const float x = trophies_shelf ? trophies_shelf->fGetPos().x : 0.0f;
      // The trophy shelf slides from where it stands to the screen's width.
      page_slide.Start(x, static_cast<float>(size.x), _fade_in_out_time);
      break;
    }
    case GAME_STATE_START_LEVEL:
      GiveBackMenuPictures();
      if (star_sprite) star_sprite->fSetFrame(2, 1, 1);
      start_panel_shown = false;
      hud_slide.Start(static_cast<float>(config->panel_offscreen_y), 0, _fade_in_out_time);
      // The page slide runs from the HUD offset to 0 as the level opens.
      page_slide.Start(GetHudOffset(), 0, _fade_in_out_time);
      break;
    case GAME_STATE_LEVEL_BUTTONS:
      EnterLevelButtons(from, size);
      break;
    default:
      break;
  }
  game_state = next_state;
}

void MAHJONG_GAME_MANAGER::EnterLevelButtons(int32_t from, QS_POINT size) {
  // Coming from the packs, the menus are already loaded; from anywhere else they are loaded again
  // and the board is freed.
  if (from != GAME_STATE_PACKS) {
    LoadMenus();
    delete board;
    board = nullptr;
  }
  level_page = 1;
  level_page_arrow = page_arrow;
  // %i stands for the page number, out of 2.
  level_page_caption = page + L" %i/2";
  const int captionLength = regular_font ? regular_font->GetLineLen(level_page_caption.c_str()) : 0;
  if (page_arrow) {
    page_arrow->fGetSprite()->fSetTexture(right_arrow_picture);
    // The arrow sits 30 right of the caption's end. A 1024 wide screen and a caption 100 long give
    // 512 + 65 + 50 + 30 = 657.
    page_arrow->fSetPos(static_cast<float>(size.x / 2 + 65 + captionLength / 2 + 30), static_cast<float>(size.y - 37));
  }

  // A pack number out of range falls back to the first pack.
  const int p = (pack >= 1 && pack <= PLAYER_PROFILE::PACKS ? pack : 1) - 1;
  // -1 marks a level never finished. Without a profile, every level reads as -1.
  const auto result = [&](int level) { return profile ? profile->levels[p][level - 1] : -1; };
  const auto setActive = [&](int level, bool active) {
    QC_AUTOBUTTON5* button = level_buttons[level - 1];
    if (!button) return;
    if (active)
      button->fActivate();
    else
      button->fSetNotActive();
  };
  // Levels with a result are opened and the rest are closed.
  for (int i = 1; i <= PLAYER_PROFILE::LEVELS_PER_PACK; ++i) setActive(i, result(i) != -1);
  bool secondPage = false;
  // Only the first unfinished level after a finished one is opened. For example, if levels 1 to 12
  // have results and 13 has none, 13 opens and the second page is shown.
  for (int i = 2; i <= PLAYER_PROFILE::LEVELS_PER_PACK; ++i) {
    if (result(i) == -1 && result(i - 1) >= 0) {
      setActive(i, true);
      secondPage = i >= 11;
      break;
    }
  }
  // Level 1 is always open.
  setActive(1, true);

  // The room before is given back after the new one is taken, so that the same room is not read again.
  auto* room = new QC_SPRITE(qcGAME->fResGetImage(RoomPicture(pack)));
  // The old room's texture is freed before its sprite.
  if (room_background) qcGAME->fResFreeImage(room_background->fGetTexture());
  delete room_background;
  room_background = room;
  room_background->fSetPos(static_cast<float>(size.x / 2), static_cast<float>(size.y / 2), 0);
  if (career_button) career_button->fActivate();

  const float x = level_buttons[0] ? level_buttons[0]->fGetPos().x : 0.0f;
  // On page two the buttons slide one page distance left, and the arrow turns to point left of the
  // caption.
  if (secondPage) {
    page_slide.Start(x, LEVELS_FIRST_X - LEVELS_PAGE_DISTANCE, _fade_in_out_time);
    if (page_arrow) {
      page_arrow->fGetSprite()->fSetTexture(left_arrow_picture);
      page_arrow->fSetPos(static_cast<float>(size.x / 2 + 65 - 30 - captionLength / 2), static_cast<float>(size.y - 37));
    }
    level_page = 2;
  } else {
    page_slide.Start(x, LEVELS_FIRST_X, _fade_in_out_time);
  }

  // Keeping only the low 24 bits of each corner colour zeroes the top byte, which holds alpha (the
  // side panel builds colours as alpha << 24), so the mask turns clear at once.
  if (sFromLevel(from)) {
    if (screen_mask) {
      const auto clear = [this](int corner) { return screen_mask->fGetColor(corner) & 0x00FFFFFFu; };
      screen_mask->fSetColor(clear(0), clear(1), clear(2), clear(3));
    }
  } else if (screen_mask) {
    screen_fade.Start(screen_mask, _fade_in_out_time, false);
  }
}
