// The options panel and its credits page.
#include <cstdlib>
#include <pugixml.hpp>
#include <string>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_MENU_TOOLS.h"
#include "game/MAHJONG_SOUNDS.h"
#include "game/PLAYER_PROFILE.h"
#include "game/SLIDER.h"
#include "platform/QINPUT.h"
#include "platform/QRENDER.h"
#include "platform/QVKEYS.h"

using namespace QEL;

namespace {

// A slider's volume: its fraction, silence below 0.12.
float sVolume(const SLIDER* slider) {
  // E.g. 0.11 gives silence, 0.12 gives 0.12.
  const float fraction = slider->fPercentGet();
  return fraction < 0.12f ? 0.0f : fraction;
}

// Nothing of the panel is parented: the panel and every control on it move together.
void sMoveOptionsPanel(MAHJONG_GAME_MANAGER& m, float d) {
  // Every part shifts by the same d in y only, so the layout within the panel is kept.
  menus::MoveBy(m.options_panel, 0, d);
  menus::MoveBy(m.options_credits_button, 0, d);
  menus::MoveBy(m.fullscreen_checkbox, 0, d);
  menus::MoveBy(m.cursor_checkbox, 0, d);
  menus::MoveBy(m.sound_slider, 0, d);
  menus::MoveBy(m.music_slider, 0, d);
  menus::MoveBy(m.options_ok_button, 0, d);
  // Parked previews move as well; they stay far from the screen either way.
  for (QC_SPRITE* preview : m.tileset_previews) menus::MoveBy(preview, 0, d);
  menus::MoveBy(m.tileset_right_button, 0, d);
  menus::MoveBy(m.tileset_left_button, 0, d);
}

}  // namespace

// Controls are placed around the screen centre, then the whole panel is moved down by
// panel_offscreen_y so it starts off screen and UpdateOptions slides it in and out.
void MAHJONG_GAME_MANAGER::LoadOptionsPanel() {
  const QS_POINT size = ScreenSize();
  const float cx = static_cast<float>(size.x / 2), cy = static_cast<float>(size.y / 2);
  options_panel = new QC_SPRITE(qcGAME->fResGetImage("OptionsPanel_back.png"));
  options_panel->fSetPos(cx, cy, 0);
  options_ok_button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("Ok_middle.png"), nullptr, UI_CIRCLE, 0, 0);
  options_ok_button->fSetPos(cx, cy + 256);
  qcGAME->fResOpen("data/surfaces/options");

  // Without a profile both sliders start at 0.
  const float soundVolume = profile ? profile->sound_volume : 0;
  const float musicVolume = profile ? profile->music_volume : 0;
  const auto slider = [&](float y, float volume) {
    auto* made = new SLIDER(qcGAME->fResGetImage("sound_slider.png"), qcGAME->fResGetImage("Runner_button.png"));
    made->fSetPos(cx + 35, y);
    made->fSetMinMax(0, 100);
    // The profile keeps 0 to 1 and the slider 0 to 100: a volume of 0.75 sets 75.
    made->fSetPercent(volume * 100);
    return made;
  };
  sound_slider = slider(cy - 145, soundVolume);
  music_slider = slider(cy - 105, musicVolume);
  options_credits_button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("Credits_button.png"), nullptr, UI_RECTANGLE, 0, 0);
  options_credits_button->fSetPos(cx + 125, cy + 195);
  fullscreen_checkbox = new QC_AUTOCHECKBOX5(qcGAME->fResGetImage("Options_button.png"));
  fullscreen_checkbox->fSetPos(cx + 126, cy - 60);
  cursor_checkbox = new QC_AUTOCHECKBOX5(qcGAME->fResGetImage("Options_button.png"));
  cursor_checkbox->fSetPos(cx + 126, cy - 10);
  tileset_right_button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("RightPoint_smoll.png"), nullptr, UI_CIRCLE, 0, 0);
  tileset_right_button->fSetPos(cx + 180, cy + 105);
  tileset_left_button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("LeftPoint_smoll.png"), nullptr, UI_CIRCLE, 0, 0);
  tileset_left_button->fSetPos(cx - 180, cy + 105);

  // A child whose options_btn picture does not load gets no preview, so preview k is the k-th
  // child that has a picture.
  if (const pugi::xml_document* tiles = qcGAME->fResGetXmlDocument("tiles.xml")) {
    for (pugi::xml_node set : tiles->child("tiles").children()) {
      QS_TEXTURE* picture = qcGAME->fResGetImage(set.attribute("options_btn").value());
      if (!picture) continue;
      auto* preview = new QC_SPRITE(picture);
      // Parked off screen until fOptions_SetCurrentTileset places it.
      preview->fSetPos(-9000, 9000, 0);
      preview->fSetScale(0.8f, 0.8f, 1);
      tileset_previews.push_back(preview);
    }
  }
  // The profile's 1-based set number becomes a 0-based index: "3" gives 2; a text that is no
  // number gives -1, which the setter turns into the last preview.
  current_tileset = (profile ? std::atoi(profile->tileset.c_str()) : 1) - 1;
  // current_tileset is both the old and the new index here, so only the chosen preview is parked
  // and then placed again.
  fOptions_SetCurrentTileset(current_tileset);

  // The same distance the panel later slides back up from.
  const float d = static_cast<float>(MAHJONG_CONSTS::GetInstance()->panel_offscreen_y);
  sMoveOptionsPanel(*this, d);
  tileset_swap_pending = false;
}

void MAHJONG_GAME_MANAGER::fOptions_SetCurrentTileset(int32_t index) {
  const int32_t n = static_cast<int32_t>(tileset_previews.size());
  // Without previews or arrow buttons nothing is placed and current_tileset keeps its value.
  if (n == 0 || !tileset_left_button || !tileset_right_button) return;
  // ((i % n) + n) % n keeps negatives in range: n = 4, i = -2 gives 2.
  const auto wrap = [n](int32_t i) { return ((i % n) + n) % n; };
  // Any negative index becomes the last preview and any index past the end the first, so the
  // arrows wrap round.
  if (index < 0) index = n - 1;
  if (index >= n) index = 0;
  // The old index may come from a damaged profile: only a preview that exists is parked.
  if (current_tileset >= 0 && current_tileset < n) {
    tileset_previews[current_tileset]->fSetScale(0.8f, 0.8f, 1);
    // The old choice is shrunk back to 0.8 and parked off screen before the new one is placed.
    tileset_previews[current_tileset]->fSetPos(-9000, -9000, 0);
  }
  current_tileset = index;
  tileset_previews[index]->fSetScale(1, 1, 1);
  const QS_VECTOR2 left = tileset_left_button->fGetPos();
  const QS_VECTOR2 right = tileset_right_button->fGetPos();
  // The middle between the arrows, cut to a whole pixel: arrows at 332 and 692 give 512.
  const float centre = static_cast<float>(static_cast<int>(left.x + (right.x - left.x) / 2));
  const float row = static_cast<float>(static_cast<int>(left.y));
  tileset_previews[index]->fSetPos(centre, row, 0);
  // Neighbours one step away sit 70 to each side, wrapping round the list.
  tileset_previews[wrap(index - 1)]->fSetPos(centre - 70, row, 0);
  tileset_previews[wrap(index + 1)]->fSetPos(centre + 70, row, 0);
  // The outer pair at 140 is placed only with five or more previews.
  if (n >= 5) {
    tileset_previews[wrap(index - 2)]->fSetPos(centre - 140, row, 0);
    tileset_previews[wrap(index + 2)]->fSetPos(centre + 140, row, 0);
  }
}

// While the credits page is open it takes all input; otherwise a running slide blocks the
// controls, and one shared panel_slide moves either the page or the panel.
void MAHJONG_GAME_MANAGER::UpdateOptions() {
  const QS_POINT size = ScreenSize();
  const float offscreen = static_cast<float>(MAHJONG_CONSTS::GetInstance()->panel_offscreen_y);
  if (!options_panel) return;
  if (credits_open && credits_back) {
    if (panel_slide.isActive()) {
      // The slide gives a target y; moving by its difference from the current y makes the page
      // follow it exactly.
      const float d = panel_slide.Update(sfDt) - credits_back->fGetPos().y;
      menus::MoveBy(credits_back, 0, d);
      menus::MoveBy(credits_ok_button, 0, d);
    } else if (credits_back->fGetPos().y < 0) {
      credits_open = false;
    } else if (credits_ok_button->fUpdate() == BUTTON_CLICKED) {
      menus::Play("button_click.ogg");
      // The page slides back to the off-screen y while the mask fades.
      panel_slide.Start(credits_back->fGetPos().y, offscreen, _fade_in_out_time);
      if (screen_mask) screen_fade.Start(screen_mask, _fade_in_out_time, false);
    }
    return;
  }

  // No control answers while the panel is moving.
  if (panel_slide.isActive()) {
    const float d = panel_slide.Update(sfDt) - options_panel->fGetPos().y;
    sMoveOptionsPanel(*this, d);
    return;
  }
  // Once the panel has slid above the top, the panel stops being drawn.
  if (options_panel->fGetPos().y < 0) options_open = false;

  // OK, Enter or Escape close the panel and save every setting.
  if (options_ok_button->fUpdate() == BUTTON_CLICKED || qcINPUT->fKeyUp(QVK_RETURN) || qcINPUT->fKeyUp(QVK_ESCAPE)) {
    menus::Play("button_click.ogg");
    if (profile) {
      // Kept to tell whether the set changed.
      const std::string kept = profile->tileset;
      // Without previews there is nothing to choose: the player's tile set stays.
      if (!tileset_previews.empty()) profile->tileset = std::to_string(current_tileset + 1);
      profile->custom_cursor = cursor_checkbox->fIsChecked();
      // The tiles leave first; the level update reloads the set and shows them once they are gone.
      if (game_state == GAME_STATE_LEVEL && profile->tileset != kept && board) {
        board->StartHideRobot();
        tileset_swap_pending = true;
      }
      profile->sound_volume = sVolume(sound_slider);
      profile->music_volume = sVolume(music_slider);
      profile->full_screen = fullscreen_checkbox->fIsChecked();
      // The settings are written to the profile file, then SetUpSettings applies them.
      profile->SaveToXML(profile_path.c_str());
      SetUpSettings();
    }
    if (panel_backdrop) screen_fade.Start(panel_backdrop, _fade_in_out_time, false);
    panel_slide.Start(options_panel->fGetPos().y, offscreen, _fade_in_out_time);
    if (options_button) options_button->fUnSelect();
  }

  // On a return of 1 the sound volume follows the slider at once, before OK saves it.
  if (sound_slider->fUpdate() == 1) {
    if (_sounds) _sounds->SetVolume(sVolume(sound_slider));
    if (qcINPUT->fKeyUp(1)) menus::Play("button_click.ogg");
  }
  // The music volume follows only when music is enabled in the constants and a player exists.
  if (music_slider->fUpdate() == 1 && MAHJONG_CONSTS::GetInstance()->music && _music)
    _music->SetVolume(sVolume(music_slider));

  if (options_credits_button->fUpdate() == BUTTON_CLICKED) {
    menus::Play("button_click.ogg");
    // The page and its OK button are made on the first opening and reused after.
    if (!credits_back) credits_back = new QC_SPRITE(qcGAME->fResGetImage("Credits_back.png"));
    credits_back->fSetPos(static_cast<float>(size.x / 2), offscreen, 0);
    if (!credits_ok_button)
      credits_ok_button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("Ok_middle.png"), nullptr, UI_CIRCLE, 0, 0);
    // The OK sits 420 left of and 290 below the page's centre.
    credits_ok_button->fSetPos(credits_back->fGetPos().x - 420, credits_back->fGetPos().y + 290);
    // The page slides from off screen to the screen centre while the mask fades in.
    panel_slide.Start(offscreen, static_cast<float>(size.y / 2), _fade_in_out_time);
    if (screen_mask) screen_fade.Start(screen_mask, _fade_in_out_time, true);
    credits_open = true;
  }

  if (cursor_checkbox->fUpdate() == BUTTON_CLICKED) menus::Play("button_click.ogg");
  if (fullscreen_checkbox->fUpdate() == BUTTON_CLICKED) menus::Play("button_click.ogg");
  // The left arrow is updated only on a frame when the right arrow was not clicked.
  if (tileset_right_button->fUpdate() == BUTTON_CLICKED)
    fOptions_SetCurrentTileset(current_tileset + 1);
  else if (tileset_left_button->fUpdate() == BUTTON_CLICKED)
    fOptions_SetCurrentTileset(current_tileset - 1);
}

// Draws the panel and its controls, then the texts, and the credits page with its mask over all of
// them.
void MAHJONG_GAME_MANAGER::RenderOptions() {
  if (!options_open || !options_panel) return;
  const QS_POINT size = ScreenSize();
  const MAHJONG_CONSTS* config = MAHJONG_CONSTS::GetInstance();
  if (panel_backdrop) panel_backdrop->fRender();
  options_panel->fRender();
  options_ok_button->fRender();
  sound_slider->fRender();
  music_slider->fRender();
  options_credits_button->fRender();
  cursor_checkbox->fRender();
  fullscreen_checkbox->fRender();
  for (QC_SPRITE* preview : tileset_previews) preview->fRender();
  tileset_right_button->fRender();
  tileset_left_button->fRender();

  const QS_VECTOR2 panel = options_panel->fGetPos();
  if (big_font) {
    big_font->fSetHotSpot(QETEC::CENTER);
    big_font->fSetColor(config->color_w_title);
  }
  menus::DrawText(big_font, panel.x, panel.y - 229, options);
  if (regular_font) {
    regular_font->fSetColor(config->color_text);
    regular_font->fSetHotSpot(QETEC::TOP_LEFT);
    // Labels start 160 left of the screen centre, each at its control's y.
    const float x = static_cast<float>(size.x / 2 - 160);
    menus::DrawText(regular_font, x, sound_slider->fGetPos().y, sound);
    menus::DrawText(regular_font, x, music_slider->fGetPos().y, music);
    menus::DrawText(regular_font, x, fullscreen_checkbox->fGetPos().y, fullscr);
    menus::DrawText(regular_font, x, cursor_checkbox->fGetPos().y, customcursor);
    // Restored to centre for the other screens that draw with this font.
    regular_font->fSetHotSpot(QETEC::CENTER);
  }
  if (bold_font) {
    bold_font->fSetHotSpot(QETEC::CENTER);
    bold_font->fSetColor(config->color_title);
    menus::DrawText(bold_font, panel.x, panel.y + 50, fronts);
    bold_font->fSetColor(config->color_buttons);
    const QS_VECTOR2 at = options_credits_button->fGetPos();
    menus::DrawText(bold_font, at.x, at.y + 5, credits);
  }

  if (!credits_open || !credits_back) return;
  if (screen_mask) screen_mask->fRender();
  credits_back->fRender();
  credits_ok_button->fRender();
  // Every credits line is centred on the screen's middle.
  for (QC_FONT* font : {regular_font, bold_font, stroke_font})
    if (font) font->fSetHotSpot(QETEC::CENTER);
  if (regular_font) regular_font->fSetColor(config->color_text);
  if (stroke_font) stroke_font->fSetColor(config->color_text);
  const float x = static_cast<float>(size.x / 2);
  // The first line goes 25 below the top of the page.
  int y = static_cast<int>(credits_back->fGetPos().y - credits_back->fGetHeight() / 2 + 25);
  int previous = 0;
  for (const CREDITS_LINE& line : creditsList) {
    y = static_cast<int>(static_cast<float>(y) + (line.style == 1 ? 24.0f : 40.0f));
    if (previous == 2) y += 7;
    if (previous == 3) y -= 7;
    // Style 1 is regular, 2 bold, 3 stroke; any other style draws with no font.
    QC_FONT* font = line.style == 1 ? regular_font : line.style == 2 ? bold_font : line.style == 3 ? stroke_font : nullptr;
    menus::DrawText(font, x, static_cast<float>(y), line.lineText);
    previous = line.style;
  }
}
