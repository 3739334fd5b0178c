// The manager's core: construction, the per-frame update and render with their overlays, input and
// focus, and the in-game menu's callbacks.
#include "game/MAHJONG_GAME_MANAGER.h"

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/PLAYER_PROFILE.h"
#include "game/TROPHY.h"
#include "platform/QFILESYS.h"

using namespace QEL;

// Null until the entry's Init makes the manager; the handlers that can run earlier check it.
MAHJONG_GAME_MANAGER* _ptr_manager = nullptr;

MAHJONG_GAME_MANAGER::MAHJONG_GAME_MANAGER() {
  InitPointer();
  LoadStrings();
  options_open = false;
  hud_visible = true;
  // The configuration's folder names are checked there: an empty or unsafe name never leaves the
  // application-data folder.
  const std::string folder = MAHJONG_CONSTS::GetInstance()->GetProfileFolder();
  // An empty folder leaves the path empty rather than giving "/player.xml".
  profile_path = folder.empty() ? std::string() : folder + "/player.xml";
}

// Only nulls pointers and resets flags and next_state; nothing is deleted, so it belongs before
// the screens load, which is where the constructor calls it. game_state, pack and level keep their
// values.
void MAHJONG_GAME_MANAGER::InitPointer() {
  next_state = GAME_STATE_TITLE;
  help_open = false;
  options_open = false;
  tutorial_active = false;
  credits_open = false;
  left_panel_flag = false;
  loc_table = nullptr;
  cursor_sprite = menu_background = room_background = panel_backdrop = room_shade = nullptr;
  bar_pattern = bar_stripe = screen_mask = nullptr;
  tutorial_skip_button = nullptr;
  tutorial_mask = tutorial_arrow = hint_frame = nullptr;
  credits_back = nullptr;
  credits_ok_button = nullptr;
  comics_text_target = nullptr;
  comics_text_sprite = nullptr;
  for (auto*& picture : comic_pictures) picture = nullptr;
  comics_second_picture = nullptr;
  title_background = title_button_panel = title_logo = nullptr;
  title_play_button = title_quit_button = title_players_button = nullptr;
  name_box = nullptr;
  players_back = players_highlight = nullptr;
  players_add_button = players_ok_button = nullptr;
  start_panel_back = time_icon = step_icon = special_icon = money_icon = nullptr;
  play_button = end_ok_button = comics_next_button = nullptr;
  for (auto*& node : star_nodes) node = nullptr;
  star_blob = nullptr;
  end_panel_back = nullptr;
  left_panel_back = left_panel_marker = money_box = xp_box = xp_bar = xp_bar_back = rank_sprite = nullptr;
  left_panel_extra = nullptr;
  career_button = trophies_button = options_button = help_button = back_button = nullptr;
  general_box = trophy_box = nullptr;
  right_arrow_picture = left_arrow_picture = nullptr;
  big_font = nullptr;
  page_arrow = level_page_arrow = nullptr;
  trophies_shelf = nullptr;
  for (auto*& card : trophy_cards) card = nullptr;
  trophy_card = nullptr;
  pack_glow = pack_lock = pack_lock_flash = pack_button_flash = rank_plate = name_plate = money_back = nullptr;
  level_glow = level_flash = star_sprite = nullptr;
  for (auto*& button : level_buttons) button = nullptr;
  for (auto*& picture : level_pictures) picture = nullptr;
  regular_font = bold_font = stroke_font = nullptr;
  help_panel = nullptr;
  help_ok_button = help_next_button = help_prev_button = nullptr;
  options_panel = nullptr;
  options_ok_button = options_credits_button = tileset_left_button = tileset_right_button = nullptr;
  fullscreen_checkbox = cursor_checkbox = nullptr;
  sound_slider = music_slider = nullptr;
  board = nullptr;
  profile = nullptr;
}

// Priority runs from the top. The screen fade always advances; an open help panel, then an open
// options panel, then a profile notice each take the whole update; the trophy box comes next. Only
// after all of these do the tutorial and the current screen run.
int32_t MAHJONG_GAME_MANAGER::fUpdate() {
  if (screen_fade.active) screen_fade.Update(sfDt);
  if (help_open) {
    UpdateHelpPanel();
    return 0;
  }
  if (options_open) {
    UpdateOptions();
    return 0;
  }
  if (UpdateProfileNotice()) return 0;
  // A confirmed trophy box records the card's trophy in the profile and saves it before hiding.
  // While the box animates the screen stays held, and any other answer lets the screen update.
  if (trophy_box) {
    const int answer = trophy_box->Update();
    if (answer == MSGBOX_CONFIRMED) {
      if (trophy_card && profile) {
        profile->trophies.push_back(trophy_card->id);
        profile->SaveToXML(profile_path.c_str());
      }
      trophy_box->Hide();
      return 0;
    }
    if (answer == MSGBOX_ANIMATING) return 0;
  }
  UpdateTutorial(false);
  switch (game_state) {
    case GAME_STATE_LEVEL:
      // When the editor key opens or closes the editor, the board has just been swapped, so the
      // game update waits until the next call.
      if (!CheckEditorKey()) UpdateGame();
      break;
    case GAME_STATE_START_COMICS:
      UpdateStartComics();
      break;
    case GAME_STATE_END_COMICS:
      UpdateEndComics();
      break;
    case GAME_STATE_BOARD_ONLY:
      // Nothing enters this state in play; the board runs on undrawn and its events go unheard.
      if (board) board->fUpdate();
      break;
    case GAME_STATE_TITLE:
      // Returned directly so that QUIT_CONFIRMED reaches the entry's Update; the developer keys
      // below are not checked on the title screen.
      return UpdateTitleScreen();
    case GAME_STATE_SELECT_PLAYER:
      UpdateSelectPlayer();
      break;
    case GAME_STATE_PACKS:
      UpdatePacks();
      UpdateLeftPanel();
      break;
    case GAME_STATE_TROPHIES:
      UpdateTrophies();
      UpdateLeftPanel();
      break;
    case GAME_STATE_START_LEVEL:
      UpdateStartLevelScreen();
      if (general_box) general_box->Update();
      break;
    case GAME_STATE_END_LEVEL:
      UpdateEndLevelScreen();
      break;
    case GAME_STATE_LEVEL_BUTTONS:
      if (CheckEditorKey()) break;
      UpdateLeftPanel();
      UpdatePack(pack);
      break;
    default:
      break;
  }
  // The editor's keys and text boxes have the keyboard: a typed level name sets off no developer key.
  if (!IsEditorOpen()) CheckCheats();
  return 0;
}

void MAHJONG_GAME_MANAGER::fRender() {
  // Draws room, shade and board, in that order. State 0 passes the hint and the player's HUD
  // choice; states 9 and 10 pass no hint and always show the HUD.
  const auto roomAndBoard = [this](bool hint, bool hud) {
    if (room_background) room_background->fRender();
    if (room_shade) room_shade->fRender();
    RenderLevel(hint, hud);
  };
  switch (game_state) {
    case GAME_STATE_LEVEL:
      roomAndBoard(true, hud_visible);
      break;
    case GAME_STATE_START_COMICS:
      RenderStartComics();
      break;
    case GAME_STATE_END_COMICS:
      RenderEndComics();
      break;
    case GAME_STATE_TITLE:
      RenderTitleScreen();
      break;
    case GAME_STATE_SELECT_PLAYER:
      RenderTitleScreen();
      RenderSelectPlayer();
      break;
    case GAME_STATE_PACKS:
      if (menu_background) menu_background->fRender();
      fTitleScreen_Render_Particles();
      RenderPacks();
      RenderLeftPanel();
      break;
    case GAME_STATE_TROPHIES:
      if (menu_background) menu_background->fRender();
      fTitleScreen_Render_Particles();
      RenderTrophies();
      RenderLeftPanel();
      break;
    case GAME_STATE_START_LEVEL:
      roomAndBoard(false, true);
      // The start-level panel appears only once start_panel_shown is set; until then only the
      // board is drawn.
      if (start_panel_shown) RenderStartLevelScreen();
      break;
    case GAME_STATE_END_LEVEL:
      roomAndBoard(false, true);
      RenderEndLevelScreen();
      break;
    case GAME_STATE_LEVEL_BUTTONS:
      RenderPack();
      RenderLeftPanel();
      break;
    default:
      break;
  }
  // Overlays follow the screen in this order, so the help panel ends up on top of the options
  // panel, the message boxes and the tutorial.
  RenderTutorial();
  // The card is drawn only when the box's Render returns true, and it is placed from the box's
  // position each frame: a box at (512, 384) puts the card at (412, 484).
  if (trophy_box && trophy_box->Render(regular_font) && trophy_card) {
    const QS_VECTOR2 at = trophy_box->GetPos();
    trophy_card->fSetPos(at.x - 100, at.y + 100);
    const MAHJONG_CONSTS* config = MAHJONG_CONSTS::GetInstance();
    if (bold_font) bold_font->fSetColor(config->color_title);
    if (regular_font) regular_font->fSetColor(config->color_text);
    trophy_card->fRender(bold_font, regular_font);
  }
  if (general_box) general_box->Render(regular_font);
  RenderOptions();
  RenderHelpPanel();
}

int32_t MAHJONG_GAME_MANAGER::fKeyDown(uint32_t) { return 0; }
int32_t MAHJONG_GAME_MANAGER::fKeyUp(uint32_t) { return 0; }
int32_t MAHJONG_GAME_MANAGER::fMouseMove() { return 0; }

void MAHJONG_GAME_MANAGER::fMahjongFocusGet() {
  // Only a level in play with a board pauses; menus and the start and end panels ignore focus
  // changes.
  if (game_state == GAME_STATE_LEVEL && board) PauseLevel(false);
}

void MAHJONG_GAME_MANAGER::fMahjongFocusLost() {
  if (game_state == GAME_STATE_LEVEL && board) PauseLevel(true);
}

// The panel slides from its current height to mid-screen, halved in integers first: 768 gives 384,
// and 767 gives 383.
void MAHJONG_GAME_MANAGER::fEventShowOptions() {
  if (panel_backdrop) screen_fade.Start(panel_backdrop, _fade_in_out_time, true);
  const float from = options_panel ? options_panel->fGetPos().y : 0.0f;
  panel_slide.Start(from, static_cast<float>(ScreenSize().y / 2), _fade_in_out_time);
  options_open = true;
}

// Help shares panel_slide with the options panel and dims with screen_mask rather than
// panel_backdrop.
void MAHJONG_GAME_MANAGER::fEventShowHelp() {
  help_open = true;
  const float from = help_panel ? help_panel->fGetPos().y : 0.0f;
  panel_slide.Start(from, static_cast<float>(ScreenSize().y / 2), _fade_in_out_time);
  if (screen_mask) screen_fade.Start(screen_mask, _fade_in_out_time, true);
}

// Without a general box nothing is asked. Otherwise a yes/no box appears at the screen centre,
// tagged so that its answer is routed as a restart.
void MAHJONG_GAME_MANAGER::fEventRestartLevel() {
  if (!general_box) return;
  const QS_POINT size = ScreenSize();
  general_box->ShowYN(restartlevel, static_cast<float>(size.x / 2), static_cast<float>(size.y / 2));
  general_box->purpose = MSGBOX_PURPOSE_RESTART_LEVEL;
}

void MAHJONG_GAME_MANAGER::fEventExitToMainMenu() {
  if (!general_box) return;
  const QS_POINT size = ScreenSize();
  general_box->ShowYN(want2quit, static_cast<float>(size.x / 2), static_cast<float>(size.y / 2));
  general_box->purpose = MSGBOX_PURPOSE_LEAVE_LEVEL;
}

// Pack 3 gives "Bamboo_room3.jpg"; 0, 7 or a negative pack falls back to the Lotus room.
const char* MAHJONG_GAME_MANAGER::RoomPicture(int32_t pack) {
  static const char* const ROOMS[6] = {"Lotus_room.jpg",   "Crane_room2.jpg",     "Bamboo_room3.jpg",
                                       "Phoenix_room.jpg", "CherryTree_room.jpg", "Dragon_room6.jpg"};
  return pack >= 1 && pack <= 6 ? ROOMS[pack - 1] : ROOMS[0];
}

QS_POINT MAHJONG_GAME_MANAGER::ScreenSize() {
  return qcGAME ? qcGAME->fGetCurrentResolution() : QS_POINT{1024, 768};
}
