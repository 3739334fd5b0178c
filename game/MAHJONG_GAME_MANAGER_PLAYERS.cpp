// Player selection: the players of the profile file in rows, with add, delete and choose. The file is
// changed only after it was read whole, and always written in one step, so a file that cannot be read
// never loses its players to a save.
#include <cstdlib>
#include <pugixml.hpp>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "framework/gui/QLINEBOX.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_MENU_TOOLS.h"
#include "game/PLAYER_PROFILE.h"
#include "platform/QINPUT.h"
#include "platform/QRENDER.h"
#include "platform/QVKEYS.h"

using namespace QEL;

namespace {

// Characters a player name never holds.
const wchar_t FORBIDDEN_IN_NAMES[] = L"`~!@#$%^&*()_+=-[]{}?:;\u2116\"/|<>\\";

// Five rows is the limit for offering the add button, not for loading: LoadSelectPlayerScreeen
// makes a row for every player in the file, but with five or more rows neither it nor
// placeAddButton shows the add button.
constexpr int MAX_ROWS = 5;

// Row spacing comes from the delete button picture, for example a height of 40 gives 40 * 1.15 - 5
// = 41. If the picture is missing, the step is 0 and every row stands on the first row's line.
float sRowStep() {
  const QS_TEXTURE* picture = qcGAME->fResGetImage("DeleteButton_smoll.png");
  return picture ? static_cast<float>(picture->fGetHeight()) * 1.15f - 5 : 0.0f;
}

// Drops the fraction toward zero, so 286.6 becomes 286. Rows placed here and rows laid out again
// after a delete get the same whole y values, which highlighted() compares with ==.
float sTrunc(float v) { return static_cast<float>(static_cast<int>(v)); }

}  // namespace

// Builds the screen from the profile file. The back and highlight sprites are made once and
// reused; the name box, the rows and the add button are rebuilt on each call. The highlight ends
// on the row named by lastplayer/lpname.
void MAHJONG_GAME_MANAGER::LoadSelectPlayerScreeen() {
  const QS_POINT size = ScreenSize();
  const float cx = static_cast<float>(size.x / 2);
  const float cy = static_cast<float>(size.y / 2);
  if (!players_back) players_back = new QC_SPRITE(qcGAME->fResGetImage("ChangePlayerScreenTitle_back.png"));
  players_back->fSetPos(cx, cy, 0);
  if (!players_highlight) {
    players_highlight = new QC_SPRITE(qcGAME->fResGetImage("ChangePlayerScreenTitle_select.png"));
    players_highlight->fSetSize(461, 50);
    players_highlight->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  }
  // Parked at the origin, so that no row is highlighted when the file names no last player.
  players_highlight->fSetPos(0, 0, 0);

  delete name_box;  // the concrete type: the box owns its line box
  name_box = new SELECT_PLAYER_MSG_BOX();
  name_box->line_box = new QC_GUI_LINEBOX(1, qcGAME->fResGetImage("PackName_button.png"), bold_font);
  name_box->line_box->fSetInputArea(10, 0, 8, 25);
  name_box->line_box->fSetForbiddenSymbols(FORBIDDEN_IN_NAMES);

  // Each row owns its delete button, so the buttons are freed before the list is cleared.
  for (PLAYER_NAME& row : players_list) delete row.del;
  players_list.clear();
  pugi::xml_document doc;
  // The result is not checked. If the document stays empty, no rows are made and only the add
  // button appears, at the first row's place.
  menus::ReadProfile(profile_path, &doc);
  const std::string last = doc.child("lastplayer").attribute("lpname").value();
  const float step = sRowStep();
  // The first row's line, for example cy 384 gives 245.
  float y = cy - 139;
  for (pugi::xml_node player : doc.children("player")) {
    PLAYER_NAME row;
    row.name = pugi::as_wide(player.attribute("name").value());
    row.del = new QC_AUTOBUTTON5(qcGAME->fResGetImage("DeleteButton_smoll.png"), nullptr, UI_CIRCLE, 0, 0);
    row.del->fSetPos(cx + 190, y);
    players_list.push_back(row);
    // If two players share the last player's name, the later row keeps the highlight.
    if (last == player.attribute("name").value()) players_highlight->fSetPos(cx, y, 0);
    y = sTrunc(y + step);
  }
  delete players_add_button;
  players_add_button = nullptr;
  // After the loop, y is the slot for the next row. With step 41 and a first line of 245, the
  // limit is 409: four rows leave y at 409 and the button shows, five rows leave y at 450 and it
  // does not.
  if (players_list.empty() || y <= cy - 139 + 4 * step) {
    const float at = players_list.empty() ? cy - 139 : players_list.back().del->fGetPos().y + step;
    players_add_button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("PlusButton_smoll.png"), nullptr, UI_CIRCLE, 0, 0);
    players_add_button->fSetPos(cx - 190, at);
  }
  // Created once and only moved on later calls.
  if (!players_ok_button)
    players_ok_button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("Ok_middle.png"), nullptr, UI_CIRCLE, 0, 0);
  players_ok_button->fSetPos(cx, cy + 258);
}

// One frame of the screen. The branches run in a fixed order, each ending the frame: the sliding
// panel, leaving, the delete question, name entry, row clicks, OK, then add.
void MAHJONG_GAME_MANAGER::UpdateSelectPlayer() {
  const QS_POINT size = ScreenSize();
  const float cx = static_cast<float>(size.x / 2);
  const float cy = static_cast<float>(size.y / 2);
  const float step = sRowStep();
  if (!players_back || !name_box) return;
  // Shifts a button vertically by d and does nothing for a null button.
  const auto moveY = [](QC_AUTOBUTTON5* b, float d) {
    if (b) b->fSetPos(b->fGetPos().x, b->fGetPos().y + d);
  };
  // The highlighted row is the one whose delete button stands on exactly the highlight's y. The
  // highlight is only ever set from those same y values.
  const auto highlighted = [&]() -> PLAYER_NAME* {
    for (PLAYER_NAME& row : players_list)
      if (row.del->fGetPos().y == players_highlight->fGetPos().y) return &row;
    return nullptr;
  };
  // Where the add button stands after the last row, or null when the list is full.
  const auto placeAddButton = [&]() {
    // The slot after the last row, or the first line when the list is empty.
    const float next = players_list.empty() ? cy - 139 : sTrunc(players_list.back().del->fGetPos().y + step);
    if (players_list.size() >= MAX_ROWS || next > cy - 139 + 4 * step) {
      delete players_add_button;
      players_add_button = nullptr;
      return;
    }
    // The add button is reused if it exists and made only when it is absent.
    if (!players_add_button)
      players_add_button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("PlusButton_smoll.png"), nullptr, UI_CIRCLE, 0, 0);
    players_add_button->fSetPos(cx - 190, next);
  };

  // slide.Update gives the new y. Each part moves by its difference from the back's current y, so
  // everything travels together. No input is read while the panel slides.
  if (panel_slide.isActive()) {
    const float d = panel_slide.Update(sfDt) - players_back->fGetPos().y;
    moveY(players_add_button, d);
    for (PLAYER_NAME& row : players_list) moveY(row.del, d);
    const QS_VECTOR2 back = players_back->fGetPos();
    players_back->fSetPos(back.x, back.y + d, 0);
    const QS_VECTOR2 bar = players_highlight->fGetPos();
    players_highlight->fSetPos(bar.x, bar.y + d, 0);
    moveY(players_ok_button, d);
    return;
  }

  // The panel has left the top of the screen and the fade has ended. The profile is loaded again
  // when there is none, when the chosen name differs, or when players were added or deleted.
  if (players_back->fGetPos().y < 0 && !screen_fade.active) {
    if (!profile || entered_name != profile->name || players_reload) {
      players_reload = false;
      // The new profile gets an empty name, so the template is carried over from the old one.
      const std::string kept_template = profile ? profile->template_xml : std::string();
      delete profile;
      profile = new PLAYER_PROFILE(profile_path, L"");
      profile->template_xml = kept_template;
      UnloadMenus();
      LoadMenus();
      SetUpSettings();
      // The tile-set chooser shows the new player's choice, never the previous player's.
      fOptions_SetCurrentTileset(std::atoi(profile->tileset.c_str()) - 1);
      // Any running money and experience count belongs to the previous player and stops here.
      counting = false;
      if (regular_font) regular_font->fSetHotSpot(QETEC::CENTER);
    }
    game_state = GAME_STATE_TITLE;
    return;
  }

  // The delete question: until it is confirmed, the rest of the screen does not update.
  if (name_box->fIsShowYN() && !name_box->name_entry) {
    if (name_box->Update() != MSGBOX_CONFIRMED) return;
    // The row was highlighted when its delete button was clicked.
    PLAYER_NAME* row = highlighted();
    pugi::xml_document doc;
    if (!row || !menus::ReadProfile(profile_path, &doc)) {
      // An unreadable file is left as it is: nothing is removed from it.
      if (row) menus::Play("error.ogg");
      name_box->Hide();
      return;
    }
    const std::string name = pugi::as_utf8(row->name);
    // Only the first player node with that name is removed.
    for (pugi::xml_node player : doc.children("player"))
      if (name == player.attribute("name").value()) {
        doc.remove_child(player);
        break;
      }
    // Clearing the name makes entered_name differ from it, so leaving the screen reloads the
    // profile.
    if (profile) profile->name.clear();
    delete row->del;
    // The index comes from the row's distance from the start of the vector's storage.
    players_list.erase(players_list.begin() + (row - players_list.data()));
    if (!players_list.empty()) {
      // The remaining rows close up from the first line. If the highlight stood on the deleted
      // row, it now marks the row that moved into that slot.
      float y = cy - 139;
      for (PLAYER_NAME& r : players_list) {
        r.del->fSetPos(cx + 190, y);
        y = sTrunc(y + step);
      }
      delete players_add_button;
      players_add_button = nullptr;
      placeAddButton();
      const float lastY = players_list.back().del->fGetPos().y;
      // If the last row was deleted, the highlight moves up onto the new last row.
      if (players_highlight->fGetPos().y > lastY) players_highlight->fSetPos(cx, lastY, 0);
      menus::WriteProfile(profile_path, doc);
      name_box->Hide();
    } else {
      // With no player left, the name box reopens at once for a new player. Its delete_button is
      // made inactive, and declining is ignored further down while the list is empty.
      name_box->Hide();
      name_box->ShowYN(typenewplname, cx, cy);
      name_box->name_entry = true;
      name_box->delete_button->fSetNotActive();
      if (name_box->line_box) name_box->line_box->fSetFocus(true);
      menus::WriteProfile(profile_path, doc);
    }
    return;
  }

  if (name_box->fIsShowYN()) {
    // Set on every frame of name entry, so even a declined entry reloads the profile when the
    // screen is left.
    players_reload = true;
    if (name_box->line_box) {
      name_box->line_box->fSetFocus(true);
      name_box->line_box->fSetEnabled(true);
    }
    name_box->fUpdate();
    const int answer = name_box->Update();
    const std::wstring typed = name_box->line_box ? name_box->line_box->fGetText() : std::wstring();
    // A confirmation with an empty name is ignored and the box stays open.
    if (answer == MSGBOX_CONFIRMED && !typed.empty()) {
      entered_name = typed;
      // A name that is already taken keeps the box open with the error shown. entered_name has
      // already been set to it.
      if (PLAYER_PROFILE::fIsNameTaken(profile_path, typed)) {
        menus::Play("error.ogg");
        name_box->name_error = true;
        if (name_box->line_box) name_box->line_box->fSetFocus(true);
        return;
      }
      name_box->name_error = false;
      // AddNewPlayer writes the file. The row is appended here rather than by reading the file
      // again.
      AddNewPlayer(typed);
      name_box->Hide();
      name_box->name_entry = false;
      if (name_box->line_box) name_box->line_box->fClear();
      const float y = players_list.empty() ? cy - 139 : sTrunc(players_list.back().del->fGetPos().y + step);
      PLAYER_NAME row;
      row.name = typed;
      row.del = new QC_AUTOBUTTON5(qcGAME->fResGetImage("DeleteButton_smoll.png"), nullptr, UI_CIRCLE, 0, 0);
      row.del->fSetPos(cx + 190, y);
      players_list.push_back(row);
      // The new player becomes the highlighted row.
      players_highlight->fSetPos(cx, y, 0);
      placeAddButton();
    } else if (answer == MSGBOX_DECLINED && !players_list.empty()) {
      name_box->name_entry = false;
      if (name_box->line_box) name_box->line_box->fClear();
    }
    return;
  }

  // A click on a delete button asks the question. Releasing key 1 with the pointer in the row's
  // band, 504 wide from cx - 220 and as high as the button is wide, highlights the row.
  for (PLAYER_NAME& row : players_list) {
    if (row.del->fUpdate() == BUTTON_CLICKED) {
      menus::Play("button_click.ogg");
      // Highlighted first, because the question acts on the highlighted row.
      players_highlight->fSetPos(cx, row.del->fGetPos().y, 0);
      name_box->ShowYN(deleteplayer + L"\n" + row.name + L"?", cx, cy);
      name_box->name_entry = false;
      name_box->name_error = false;
      return;
    }
    const QS_VECTOR2 at = row.del->fGetPos();
    const float w = static_cast<float>(row.del->fGetWidth());
    if (qcINPUT->fKeyUp(1) && qcINPUT->fIsMouseInFrame(cx - 220, at.y - w / 2, 504, w))
      players_highlight->fSetPos(cx, at.y, 0);
  }

  // OK, Return or Escape stores the highlighted player as the last player, then starts the panel
  // slide and the fade. The screen is left later, once the panel is off the top.
  if (players_ok_button->fUpdate() == BUTTON_CLICKED || qcINPUT->fKeyUp(QVK_RETURN) ||
      qcINPUT->fKeyUp(QVK_ESCAPE)) {
    menus::Play("button_click.ogg");
    pugi::xml_document doc;
    // An unreadable file is not written at all.
    if (menus::ReadProfile(profile_path, &doc)) {
      if (const PLAYER_NAME* row = highlighted()) {
        pugi::xml_node last = doc.child("lastplayer");
        // A missing lastplayer node is put first in the document.
        if (!last) last = doc.prepend_child("lastplayer");
        pugi::xml_attribute lpname = last.attribute("lpname");
        if (!lpname) lpname = last.append_attribute("lpname");
        lpname.set_value(pugi::as_utf8(row->name).c_str());
        entered_name = row->name;
      }
      // The document is written even when no row is highlighted.
      menus::WriteProfile(profile_path, doc);
    }
    panel_slide.Start(players_back->fGetPos().y, static_cast<float>(MAHJONG_CONSTS::GetInstance()->panel_offscreen_y),
                      _fade_in_out_time);
    screen_fade.Start(panel_backdrop, _fade_in_out_time, false);
    return;
  }

  if (players_add_button && players_add_button->fUpdate() == BUTTON_CLICKED) {
    menus::Play("button_click.ogg");
    if (regular_font) regular_font->fSetHotSpot(QETEC::CENTER);
    name_box->ShowYN(typenewplname, cx, cy);
    name_box->name_error = false;
    name_box->name_entry = true;
    if (name_box->line_box) {
      // The qualified call uses QC_GUI_OBJECT's version of fSetPos for the line box.
      name_box->line_box->QC_GUI_OBJECT::fSetPos(cx, cy - 20, 0);
      name_box->line_box->fSetFocus(true);
    }
  }
}

// Draw order: backdrop, back, highlight, then each name with its delete button, the buttons, the
// title and last the name box.
void MAHJONG_GAME_MANAGER::RenderSelectPlayer() {
  const MAHJONG_CONSTS* config = MAHJONG_CONSTS::GetInstance();
  const float cx = static_cast<float>(ScreenSize().x / 2);
  if (!players_back) return;
  if (panel_backdrop) panel_backdrop->fRender();
  players_back->fRender();
  players_highlight->fRender();
  if (bold_font) {
    // A name's middle on its row's line: hung below the line, a name reached into the next row.
    bold_font->fSetHotSpot(QETEC::MIDDLE_LEFT);
    bold_font->fSetColor(config->color_players_list);
  }
  for (const PLAYER_NAME& row : players_list) {
    // Names start 210 left of the middle, on their delete button's y.
    menus::DrawText(bold_font, cx - 210, row.del->fGetPos().y, row.name);
    row.del->fRender();
  }
  if (players_add_button) players_add_button->fRender();
  if (players_ok_button) players_ok_button->fRender();
  if (big_font) {
    big_font->fSetHotSpot(QETEC::CENTER);
    big_font->fSetColor(config->color_title);
  }
  const QS_VECTOR2 back = players_back->fGetPos();
  // The title hangs 238 above the back's centre, so it follows the slide.
  menus::DrawText(big_font, back.x, back.y - 238, changeplscr);
  // Questions are asked in one font on every screen: the regular one, as over the title.
  if (name_box) name_box->Render(regular_font, plexists);
  // The bold font is left centred for the other screens.
  if (bold_font) bold_font->fSetHotSpot(QETEC::CENTER);
}
