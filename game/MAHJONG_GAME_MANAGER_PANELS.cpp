// The start-level and end-level panels (states 9 and 10).
#include <string>

#include "_src/QMATRIX.h"
#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/bots/QBOT_BLOB.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/GAME_MENU.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_MENU_TOOLS.h"
#include "game/MAHJONG_SOUNDS.h"
#include "game/PLAYER_PROFILE.h"
#include "platform/QINPUT.h"

using namespace QEL;

namespace {

// Character codes for Enter and Escape, as tested by the input context's key-up check.
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;

// Pads with one leading '0' only when the value is 9 or less: 7 gives "07" and 12 gives "12".
std::string sTwoDigits(int value) {
  std::string text = std::to_string(value);
  if (value <= 9) text.insert(text.begin(), '0');
  return text;
}

// Seconds as minutes ":" seconds, each with a leading "0" when it is 9 or less.
std::string sMinutesText(int seconds) { return sTwoDigits(seconds / 60) + ":" + sTwoDigits(seconds % 60); }

// Each byte becomes one wide character; the callers pass only digits and ':' built by
// std::to_string and sMinutesText.
std::wstring sWide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Either key's release confirms a panel just as its button does; with no input context it reports
// false.
bool sConfirmKeys() {
  const QC_INPUT* input = QC_INPUT::_context;
  return input && (input->fKeyUp(KEY_ENTER) || input->fKeyUp(KEY_ESCAPE));
}

// Plays nothing when the _sounds object is not set.
void sPlay(const char* name) {
  if (_sounds) _sounds->Play(name);
}

// The slot is taken by reference and its old sprite deleted first, so re-creating an existing icon
// leaves no second copy.
void sMakeIcon(QC_SPRITE*& icon, const char* picture) {
  delete icon;
  icon = new QC_SPRITE(qcGAME->fResGetImage(picture));
}

// Time values are shown as minutes and seconds, so 125 becomes "02:05"; moves and money stay plain
// numbers.
std::wstring sTaskValueText(TASK_TYPE type, int value) {
  return sWide(type == TASK_TIME ? sMinutesText(value) : std::to_string(value));
}

}  // namespace

// ---------------------------------------------------------------- start-level panel

void MAHJONG_GAME_MANAGER::LoadStartLevelScreen() {
  const QS_POINT size = ScreenSize();
  // Frame 1 is the frame RenderEndLevelScreen uses for an unlit star, so the start panel's stars
  // are drawn dim.
  if (star_sprite) star_sprite->fSetFrame(2, 1, 1);
  // Rebuilt on every load; a task whose value is 0 gets no line.
  task_lines.clear();
  if (board) {
    for (int n = 0; n < 2; ++n) {
      const int value = board->GetTaskValue(n);
      if (value == 0) continue;
      // An equal text already listed keeps its line: the first task's.
      task_lines.emplace(sTaskValueText(board->GetTaskType(n), value), board->GetTaskType(n));
    }
  }
  // The panel and button are created once and reused; the panel starts 500 px above the screen
  // centre, so on a 768-high screen it sits at y -116 until panel_slide brings it down to 384.
  if (!start_panel_back || !play_button) {
    if (!start_panel_back) {
      start_panel_back = new QC_SPRITE(qcGAME->fResGetImage("FinishPanel_back.png"));
      start_panel_back->fSetPos(static_cast<float>(size.x / 2), static_cast<float>(size.y / 2 - 500), 0);
    }
    if (!play_button) play_button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("Ok_middle.png"), nullptr, UI_CIRCLE, 0, 0);
  }
  const QS_VECTOR2 at = start_panel_back->fGetPos();
  // The button follows wherever the panel now is: panel y plus half its height minus 24 (-10 - 35
  // + 21).
  play_button->fSetPos(static_cast<float>(size.x / 2), at.y + start_panel_back->fGetHeight() / 2 - 10 - 35 + 21);
  // A single missing icon re-creates all four; sMakeIcon deletes the ones that already exist.
  if (!time_icon || !step_icon || !special_icon || !money_icon) {
    sMakeIcon(time_icon, "Time_icon.png");
    sMakeIcon(step_icon, "Step_icon.png");
    sMakeIcon(special_icon, "Special_icon.png");
    sMakeIcon(money_icon, "Money_icon.png");
  }
  if (board) {
    GAME_MENU* hud = board->GetHud();
    // The ability and bonus items sit 60 px in from the left and right edges, ITEM_BOTTOM_GAP
    // above the bottom.
    hud->ability.fSetPos(60, size.y - GAME_MENU::ITEM_BOTTOM_GAP);
    hud->bonus.fSetPos(size.x - 60, size.y - GAME_MENU::ITEM_BOTTOM_GAP);
    // The pop-up menu's restart and main-menu buttons ask through the general box.
    hud->fSetCallBack(GAME_MENU_RESTART, MAKE_CLOSURE(&MAHJONG_GAME_MANAGER::fEventRestartLevel, this));
    hud->fSetCallBack(GAME_MENU_OPTIONS, MAKE_CLOSURE(&MAHJONG_GAME_MANAGER::fEventShowOptions, this));
    hud->fSetCallBack(GAME_MENU_EXIT_TO_MENU, MAKE_CLOSURE(&MAHJONG_GAME_MANAGER::fEventExitToMainMenu, this));
    hud->fSetCallBack(GAME_MENU_HELP, MAKE_CLOSURE(&MAHJONG_GAME_MANAGER::fEventShowHelp, this));
  }
}

// Runs once per frame as a chain of phases, each ending the frame: running HUD, page or robot
// transitions; the first idle frame, which arms the panel; the panel slide; the panel gone above
// the screen; and waiting for Play.
void MAHJONG_GAME_MANAGER::UpdateStartLevelScreen() {
  // Every phase needs the board's HUD, so without a board nothing moves.
  if (!board) return;
  const QS_POINT size = ScreenSize();
  GAME_MENU* hud = board->GetHud();
  board->UpdateEffects();
  hud->UpdateEffects(sfDt);

  // Clearing start_panel_shown makes the first frame after every transition arm the next step
  // again.
  if (hud_slide.isActive() || page_slide.isActive() || board->GetIsShowRunning() || board->GetIsHideRunning()) {
    start_panel_shown = false;
    hud_slide.Update(sfDt);
    hud->fMove(0, hud_slide.Get());
    board->UpdateShowRobot();
    board->UpdateHideLvlRobot();
    if (page_slide.isActive()) hud->side_offset = page_slide.Update(sfDt);
    return;
  }
  if (!start_panel_shown) {
    start_panel_shown = true;
    // For the start state the panel slides from wherever it is down to the screen centre while the
    // backdrop fades in; for the level-buttons state the manager switches at once.
    if (next_state == GAME_STATE_START_LEVEL) {
      panel_slide.Start(start_panel_back->fGetPos().y, static_cast<float>(size.y / 2), _fade_in_out_time);
      if (panel_backdrop) screen_fade.Start(panel_backdrop, _fade_in_out_time, true);
    } else if (next_state == GAME_STATE_LEVEL_BUTTONS) {
      SwitchTonewGameState();
    }
    return;
  }
  if (panel_slide.isActive()) {
    // The slide gives an absolute y, so the difference from the panel's current y moves the panel
    // and button together.
    const float d = panel_slide.Update(sfDt) - start_panel_back->fGetPos().y;
    menus::MoveBy(start_panel_back, 0, d);
    menus::MoveBy(play_button, 0, d);
    return;
  }
  // Once the panel rests above the screen top it has slid away: after Play the level starts,
  // otherwise the HUD slides to panel_offscreen_y, the page offset to 300 and the robot hides, and
  // the transition phase runs again.
  if (start_panel_back->fGetPos().y < 0) {
    if (next_state == GAME_STATE_LEVEL) {
      SwitchTonewGameState();
    } else {
      start_panel_shown = false;
      hud_slide.Start(0, static_cast<float>(MAHJONG_CONSTS::GetInstance()->panel_offscreen_y), _fade_in_out_time);
      page_slide.Start(hud->side_offset, 300, _fade_in_out_time);
      board->StartHideRobot();
    }
    return;
  }
  // The first tutorial message is requested only at tutorial step 0.
  if (tutorial_active && tutorial_step == 0) NextTutMessage();
  // The button is updated every frame even when its click is then ignored while tutorial_slide
  // runs.
  const bool clicked = play_button->fUpdate() == BUTTON_CLICKED;
  if (!(clicked || sConfirmKeys()) || tutorial_slide.active) return;
  if (profile && profile->DoTilesShadowing) board->DarkenTiles(true);
  HideTut();
  sPlay("button_click.ogg");
  // The board is set up for play here, before the panel leaves: pair score factor 1 and the hint
  // delay from ability_tip_lvl3.
  board->SetPairScoreFactor(1);
  board->SetHintDelay(MAHJONG_CONSTS::GetInstance()->ability_tip_lvl3);
  board->SetDarkenKey(true);
  // The profile is written at the start of every level.
  if (profile) profile->SaveToXML(profile_path.c_str());
  if (panel_backdrop) screen_fade.Start(panel_backdrop, _fade_in_out_time, false);
  // next_state is set to GAME_STATE_LEVEL so that, once the slide leaves the panel above the
  // screen top, the state switches to the level.
  panel_slide.Start(start_panel_back->fGetPos().y, static_cast<float>(MAHJONG_CONSTS::GetInstance()->panel_offscreen_y),
                    _fade_in_out_time);
  next_state = GAME_STATE_LEVEL;
}

void MAHJONG_GAME_MANAGER::RenderStartLevelScreen() {
  if (!start_panel_back || !board) return;
  const MAHJONG_CONSTS* config = MAHJONG_CONSTS::GetInstance();
  if (panel_backdrop) panel_backdrop->fRender();
  start_panel_back->fRender();
  const QS_VECTOR2 at = start_panel_back->fGetPos();
  // Text is pinned to whole pixels: for a panel at (512, 384) and 600 px high, x is 509 and the
  // title row's y is 184.
  const float x = static_cast<float>(static_cast<int>(at.x - 3));
  float y = static_cast<float>(static_cast<int>(at.y - start_panel_back->fGetHeight() / 3));
  // Every task row gets a dim star 195 px right of its text, using the frame chosen in
  // LoadStartLevelScreen.
  const auto dimStar = [&](float starY) {
    if (star_sprite) star_sprite->fRender(x + 195, starY, 0, 1, 1);
  };
  if (big_font) {
    big_font->fSetColor(config->color_w_title);
    big_font->Render(x, y - 4, level_start.c_str());
  }
  y += 89;
  if (regular_font) {
    regular_font->fSetColor(config->color_text);
    regular_font->Render(x, y, FormatText(task_special, int64_t{board->GetSpecialCount()}).c_str());
  }
  dimStar(y);
  if (special_icon) special_icon->fRender(x - 165, y, 0, 1, 1);
  // The centre hot spot is set only after the specials line and stays on the font after this
  // method returns.
  if (regular_font) regular_font->fSetHotSpot(QETEC::CENTER);
  for (const auto& [text, type] : task_lines) {
    y += 45;
    dimStar(y);
    const std::wstring* pattern = nullptr;
    QC_SPRITE* icon = nullptr;
    switch (type) {
      case TASK_MONEY:
        pattern = &task_money;
        icon = money_icon;
        // The money icon is tinted here; LevelComplete and RenderEndLevelScreen set it back to
        // white.
        if (icon) icon->fSetColor(config->color_text);
        break;
      case TASK_MOVES:
        pattern = &task_moves;
        icon = step_icon;
        break;
      case TASK_TIME:
        pattern = &task_time;
        icon = time_icon;
        break;
      default:
        break;
    }
    // A task of another type still takes a row and a star but draws no text or icon.
    if (pattern && regular_font) regular_font->Render(x, y, FormatText(*pattern, text).c_str());
    if (icon) icon->fRender(x - 165, y, 0, 1, 1);
  }
  if (play_button) play_button->fRender();
  // Leaves the regular font in the money colour for whatever draws next.
  if (regular_font) regular_font->fSetColor(config->color_money);
}

// ---------------------------------------------------------------- end-level panel

void MAHJONG_GAME_MANAGER::LevelComplete() {
  const QS_POINT size = ScreenSize();
  const MAHJONG_CONSTS* config = MAHJONG_CONSTS::GetInstance();
  // Clears the text-colour tint the start panel put on the money icon.
  if (money_icon) money_icon->fSetColor(0xFFFFFFFFu);
  tutorial_active = false;  // never outlives its level (play already ended it when the level was won)

  // Progress is touched only for a pack and level inside the profile's table.
  if (profile && pack >= 1 && pack <= PLAYER_PROFILE::PACKS && level >= 1 && level <= PLAYER_PROFILE::LEVELS_PER_PACK) {
    // With LEVELS_PER_PACK 10, pack 2 level 3 gives 13, read below as levels[1][3], the fourth
    // level of pack 2; the last level of the last pack gives PACKS * LEVELS_PER_PACK and fails the
    // bound.
    const int index = (pack - 1) * PLAYER_PROFILE::LEVELS_PER_PACK + level;  // the next entry, 0-based
    if (index < PLAYER_PROFILE::PACKS * PLAYER_PROFILE::LEVELS_PER_PACK &&
        profile->levels[index / PLAYER_PROFILE::LEVELS_PER_PACK][index % PLAYER_PROFILE::LEVELS_PER_PACK] == -1) {
      // Only while that next entry is still -1: the completed level is queued to glow and, except
      // after a pack's last level, lastlevel and lastpack move to the next one.
      levels_to_glow.push_back(level);
      if (level < PLAYER_PROFILE::LEVELS_PER_PACK) {
        profile->lastlevel = level + 1;
        profile->lastpack = pack;
      }
    }
  }
  // The first star always counts; stars 2 and 3 depend on the two tasks.
  stars_reached = 1;
  // The stars the board booked when the level was won: the panel and the profile agree.
  task1_done = board && board->GetTaskValue(0) != 0 && board->GetTaskMet(0);
  task2_done = board && board->GetTaskValue(1) != 0 && board->GetTaskMet(1);
  glow_timer = 0;

  if (!end_panel_back) {
    end_panel_back = new QC_SPRITE(qcGAME->fResGetImage("ChangePlayerScreenTitle_back.png"));
    end_panel_back->fSetPos(static_cast<float>(size.x / 2), static_cast<float>(config->panel_offscreen_y), 0);
  }
  const float panelY = end_panel_back->fGetPos().y;
  // Fresh nodes drop any position and scale a previous level's wobble left on them.
  for (QS_TRANSFORM3*& node : star_nodes) {
    delete node;
    node = new QS_TRANSFORM3();
  }
  // Stars sit 120 px right of centre, starting 140 px above the panel and 45 px lower only after
  // each task that exists, matching the text rows RenderEndLevelScreen draws.
  const float starX = static_cast<float>(size.x / 2 + 120);
  float starY = static_cast<float>(static_cast<int>(panelY - 140));
  star_nodes[0]->fSetPos(starX, starY, 0);
  if (board && board->GetTaskValue(0) != 0) starY += 45;
  star_nodes[1]->fSetPos(starX, starY, 0);
  if (board && board->GetTaskValue(1) != 0) starY += 45;
  star_nodes[2]->fSetPos(starX, starY, 0);
  delete star_blob;
  // Only the first star's wobble waits blob_delay; the later ones UpdateEndLevelScreen starts have
  // no delay.
  star_blob = new QC_BOT_BLOB(star_nodes[0], blob_duration, blob_amplitude, blob_frequency, blob_decay, 1, 1,
                              blob_delay, false);

  if (!play_button) play_button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("Ok_middle.png"), nullptr, UI_CIRCLE, 0, 0);
  // end_ok_button is the same object as play_button, so placing one places the other.
  end_ok_button = play_button;
  end_ok_button->fSetPos(static_cast<float>(size.x / 2), panelY + 225 + 31);
  if (!comics_next_button) comics_next_button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("nextbtn.png"), nullptr, UI_CIRCLE, 0, 0);
  // The next button sits 45 px right of centre, level with the OK button.
  comics_next_button->fSetPos(static_cast<float>(size.x / 2 + 45), end_ok_button->fGetPos().y);
  if (panel_backdrop) screen_fade.Start(panel_backdrop, _fade_in_out_time, true);
  // The panel slides from panel_offscreen_y to the screen centre while the backdrop fades in.
  panel_slide.Start(panelY, static_cast<float>(size.y / 2), _fade_in_out_time);
  game_state = GAME_STATE_END_LEVEL;

  // Storing the score first makes best_score include this run.
  current_score = board ? board->GetHud()->ScoreGet() : 0;
  if (profile) {
    profile->fSetMaxScore(pack, level, current_score);
    best_score = profile->fGetMaxScore(pack, level);
    profile->SaveToXML(profile_path.c_str());
  }
}

void MAHJONG_GAME_MANAGER::UpdateEndLevelScreen() {
  const QS_POINT size = ScreenSize();
  const MAHJONG_CONSTS* config = MAHJONG_CONSTS::GetInstance();
  if (!end_panel_back || !end_ok_button) return;
  GAME_MENU* hud = board ? board->GetHud() : nullptr;

  // When leaving for the comics or the packs, the manager waits while the mask fades in, then,
  // once the top byte of its first colour is 0xFF, starts fading it out and switches state.
  if (next_state == GAME_STATE_END_COMICS || next_state == GAME_STATE_PACKS) {
    if (screen_fade.active && screen_mask) return;
    if (screen_mask && (screen_mask->fGetColor(0) >> 24) == 0xFF) {
      screen_fade.Start(screen_mask, _fade_in_out_time, false);
      if (next_state == GAME_STATE_END_COMICS && comics_next_button)
        comics_next_button->fSetPos(static_cast<float>(size.x - 50), static_cast<float>(size.y - 60));
      SwitchTonewGameState();
      return;
    }
  }
  if (hud_slide.isActive() || page_slide.isActive() || (board && board->GetIsHideRunning())) {
    start_panel_shown = false;
    hud_slide.Update(sfDt);
    if (hud) hud->fMove(0, hud_slide.Get());
    if (board) board->UpdateHideLvlRobot();
    if (page_slide.isActive()) {
      const float offset = page_slide.Update(sfDt);
      if (hud) hud->side_offset = offset;
    }
    return;
  }
  // The first idle frame starts the mask fade for the comics or packs; any other next state
  // switches at once.
  if (!start_panel_shown) {
    start_panel_shown = true;
    if (next_state == GAME_STATE_END_COMICS || next_state == GAME_STATE_PACKS) {
      if (screen_mask) screen_fade.Start(screen_mask, _fade_in_out_time, true);
    } else {
      SwitchTonewGameState();
    }
    return;
  }
  if (panel_slide.isActive()) {
    const float d = panel_slide.Update(sfDt) - end_panel_back->fGetPos().y;
    menus::MoveBy(end_panel_back, 0, d);
    menus::MoveBy(end_ok_button, 0, d);
    menus::MoveBy(comics_next_button, 0, d);
    // The star nodes move with the panel so each wobble stays on its star.
    for (QS_TRANSFORM3* node : star_nodes)
      if (node) node->position.y += d;
    return;
  }
  // The panel has slid off after OK: the HUD, page and robot hide as on the start panel.
  if (end_panel_back->fGetPos().y < 0) {
    start_panel_shown = false;
    hud_slide.Start(0, static_cast<float>(config->panel_offscreen_y), _fade_in_out_time);
    page_slide.Start(hud ? hud->side_offset : 0, 300, _fade_in_out_time);
    if (board) board->StartHideRobot();
    return;
  }

  // When the running wobble's update returns -113, the next earned star starts its own: both tasks
  // met go 1, 2, 3; only the second task met goes from 1 straight to 3; at 3 nothing follows.
  if (star_blob && star_blob->fUpdate() == -113) {
    int to = 0;
    if (stars_reached == 1 && task1_done) {
      to = 2;
    } else if (stars_reached <= 2 && task2_done) {
      to = 3;
    }
    if (to != 0) {
      delete star_blob;
      star_blob = new QC_BOT_BLOB(star_nodes[to - 1], blob_duration, blob_amplitude, blob_frequency, blob_decay, 1, 1,
                                  0, false);
      stars_reached = to;
    }
  }
  const bool clicked = end_ok_button->fUpdate() == BUTTON_CLICKED;
  // A trophy box over the panel is modal: until it has gone, its click, Enter and Escape are its own.
  if (trophy_box && trophy_box->fIsShowOK()) return;
  if (!clicked && !sConfirmKeys()) return;
  sPlay("button_click.ogg");
  // The last level of the last pack shows the end comics once; the last level of any other pack
  // goes to the packs and drops the glow list; every other level returns to the level buttons.
  if (pack == PLAYER_PROFILE::PACKS && level == PLAYER_PROFILE::LEVELS_PER_PACK && profile &&
      !profile->seen_end_comics) {
    LoadEndComics();
    next_state = GAME_STATE_END_COMICS;
  } else if (level == PLAYER_PROFILE::LEVELS_PER_PACK) {
    next_state = GAME_STATE_PACKS;
    levels_to_glow.clear();
  } else {
    next_state = GAME_STATE_LEVEL_BUTTONS;
  }
  // The backdrop fades out while the panel slides back to panel_offscreen_y.
  if (panel_backdrop) screen_fade.Start(panel_backdrop, _fade_in_out_time, false);
  panel_slide.Start(end_panel_back->fGetPos().y, static_cast<float>(config->panel_offscreen_y), _fade_in_out_time);
}

void MAHJONG_GAME_MANAGER::RenderEndLevelScreen() {
  if (!end_panel_back) return;
  const QS_POINT size = ScreenSize();
  const MAHJONG_CONSTS* config = MAHJONG_CONSTS::GetInstance();
  if (panel_backdrop) panel_backdrop->fRender();
  end_panel_back->fRender();
  const float x = static_cast<float>(size.x / 2);
  // Rows start 140 px above the panel, the same y LevelComplete gave the first star node.
  float y = static_cast<float>(static_cast<int>(end_panel_back->fGetPos().y - 140));
  if (big_font) {
    big_font->fSetColor(config->color_w_title);
    big_font->Render(x, y - 95, level_end.c_str());
  }
  if (stroke_font) {
    stroke_font->fSetColor(config->color_end_level_task);
    stroke_font->Render(x, y, std::to_string(level_specials).c_str());
  }
  if (special_icon) special_icon->fRender(x - 100, y, 0, 1, 1);
  // The stars are drawn after the texts: a star drawn at its wobbling node's scale left the texts
  // that followed it invisible.
  bool lit[3] = {true, false, false};
  // The first star is always drawn lit; stars 2 and 3 are drawn only for tasks that exist.
  bool shown[3] = {true, false, false};
  const auto star = [&](int n, bool on) {
    shown[n] = true;
    lit[n] = on;
  };
  const GAME_MENU* hud = board ? board->GetHud() : nullptr;
  for (int n = 0; n < 2 && board; ++n) {
    const int value = board->GetTaskValue(n);
    if (value == 0) continue;
    y += 45;
    std::string line;
    QC_SPRITE* icon = nullptr;
    switch (board->GetTaskType(n)) {
      case TASK_MOVES:
        // Each line reads "achieved / target", e.g. "14 / 20" moves, the time line as the board's
        // time text over the target as minutes and seconds.
        line = std::to_string(board->GetMovesMade()) + " / " + std::to_string(value);
        icon = step_icon;
        break;
      case TASK_MONEY:
        line = std::to_string(hud ? hud->ScoreGet() : 0) + " / " + std::to_string(value);
        icon = money_icon;
        if (icon) icon->fSetColor(0xFFFFFFFFu);
        break;
      case TASK_TIME:
        line = board->GetTimeText() + " / " + sMinutesText(value);
        icon = time_icon;
        break;
      default:
        break;
    }
    if (stroke_font) stroke_font->Render(x, y, line.c_str());
    if (icon) icon->fRender(x - 100, y, 0, 1, 1);
    const bool done = n == 0 ? task1_done : task2_done;
    // A met task's star lights only once stars_reached has passed it, that is once its own wobble
    // has begun.
    star(n + 1, done && stars_reached > n + 1);
  }
  if (regular_font) {
    regular_font->fSetColor(config->color_end_level_task);
    // Best score label and value, then the current score label and value, spaced 80, 20, 50 and 20
    // px.
    y += 80;
    regular_font->Render(x, y, endlvl_best_score.c_str());
    y += 20;
    regular_font->Render(x, y, FormatText(endlvl_score, best_score).c_str());
    y += 50;
    regular_font->Render(x, y, endlvl_current_score.c_str());
    y += 20;
    regular_font->Render(x, y, FormatText(endlvl_score, current_score).c_str());
  }
  // Centred on their nodes: the packs screen leaves the sprite anchored at its right edge.
  if (star_sprite) star_sprite->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  for (int n = 0; n < 3; ++n) {
    const QS_TRANSFORM3* node = star_nodes[n];
    if (!shown[n] || !star_sprite || !node) continue;
    // Frame 0 is the lit star and frame 1 the dim one; the node's scale carries the wobble.
    star_sprite->fSetFrame(2, 1, lit[n] ? 0 : 1);
    star_sprite->fRender(node->position.x, node->position.y, 0, node->scale.x, node->scale.y);
  }
  end_ok_button->fRender();
  // The mask is drawn last, over the whole panel, only while leaving for the comics or the packs.
  if ((next_state == GAME_STATE_END_COMICS || next_state == GAME_STATE_PACKS) && screen_mask) screen_mask->fRender();
}
