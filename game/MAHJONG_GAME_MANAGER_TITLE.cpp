// The title screen and the new-player name box.
#include <cstdlib>
#include <pugixml.hpp>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QPARTICLES.h"
#include "framework/PRIMITIVES/QPARTICLES_XML.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "framework/gui/QLINEBOX.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_MENU_TOOLS.h"
#include "game/MAHJONG_NUMBERS.h"
#include "game/PARTICLE_LIST.h"
#include "game/PLAYER_PROFILE.h"
#include "platform/QRENDER.h"

using namespace QEL;

namespace {

// Where the title's pieces stand when "title_screen_logo.xml" is missing: the data set's own layout,
// so the screen keeps its panel and buttons instead of failing.
constexpr const char* DEFAULT_TITLE_LAYOUT = R"(<title_screen_logo>
  <logo pos_x="560" pos_y="108"/><btn_back pos_x="250" pos_y="770"/><btn_play pos_x="250" pos_y="740"/>
  <btn_select pos_x="250" pos_y="825"/><btn_quit pos_x="250" pos_y="895"/><text_shift pos_x="0" pos_y="-115"/>
</title_screen_logo>)";

// A position of the title's files: "pos_x" and "pos_y", kept near the screen.
QS_POINT sPos(const pugi::xml_node& node) {
  // A missing element or attribute reads as 0, so that piece stands at the scaled origin; each
  // coordinate passes through fScreenPixels.
  return QS_POINT{fScreenPixels(node.attribute("pos_x").as_int()), fScreenPixels(node.attribute("pos_y").as_int())};
}

QS_POINT sPosOf(const pugi::xml_node& root, const char* element) { return sPos(root.child(element)); }

}  // namespace

// ---------------------------------------------------------------- the name box

MAHJONG_GAME_MANAGER::SELECT_PLAYER_MSG_BOX::SELECT_PLAYER_MSG_BOX() = default;

// Only the line box is deleted here.
MAHJONG_GAME_MANAGER::SELECT_PLAYER_MSG_BOX::~SELECT_PLAYER_MSG_BOX() { delete line_box; }

// With yes/no, the OK button sits 60 left of x and the delete button 60 right, both 134 below; for
// example, x = 400 puts them at 340 and 460. With OK alone, OK is centred at x. The line box
// stands 20 above y and is enabled again on every call.
void MAHJONG_GAME_MANAGER::SELECT_PLAYER_MSG_BOX::SetPos(float x, float y) {
  message_back->fSetPos(x, y, 0);
  if (line_box) {
    line_box->QC_GUI_OBJECT::fSetPos(x, y - 20, 0);
    line_box->fSetEnabled(true);
  }
  ok_button->fSetPos(show_yn ? x - 60 : x, y + 134);
  delete_button->fSetPos(x + 60, y + 134);
}

// Runs the line box's per-frame work, keys and mouse included; nothing happens without a line box.
void MAHJONG_GAME_MANAGER::SELECT_PLAYER_MSG_BOX::fUpdate() {
  if (!line_box) return;
  line_box->fUpdate();
  line_box->fKeyDown();
  line_box->fKeyUp();
  line_box->fMouseMove();
}

bool MAHJONG_GAME_MANAGER::SELECT_PLAYER_MSG_BOX::Render(QC_FONT* font, const std::wstring& extra) {
  // Returns false and draws nothing while the box shows neither mode.
  if (!show_yn && !show_ok) return false;
  const MAHJONG_CONSTS* config = MAHJONG_CONSTS::GetInstance();
  if (font) font->fSetColor(config->color_help);
  dark_back->fRender();
  message_back->fRender();
  if (font) font->fSetHotSpot(QETEC::CENTER);
  const QS_VECTOR2 at = GetPos();
  if (name_entry && line_box) {
    QC_FONT* own = line_box->fGetFont();
    // The line box's own font colour is saved and put back, so the player-name colour does not
    // carry over to other text drawn with that font.
    const uint32_t kept = own ? own->fGetColor() : 0;
    if (own) own->fSetColor(config->color_player_name);
    line_box->fRender();
    if (own) own->fSetColor(kept);
    // The extra text goes 90 below the line box, and only after a refused name.
    if (name_error) menus::DrawText(font, at.x, line_box->fGetPos().y + 90, extra);
  } else if (!name_entry) {
    // Plain messages, such as the quit question, are drawn at the box centre.
    menus::DrawText(font, at.x, at.y, text);
  }
  ok_button->fRender();
  if (show_yn) delete_button->fRender();
  return true;
}

// ---------------------------------------------------------------- the title screen

void MAHJONG_GAME_MANAGER::LoadTitleScreen() {
  // A second call only retakes the background picture; the sprites, buttons and particles are
  // built on the first call alone.
  if (title_background) {
    menus::TakeBackPicture(title_background, "title_screen.jpg");
    return;
  }
  const QS_POINT size = ScreenSize();
  title_background = new QC_SPRITE(qcGAME->fResGetImage("title_screen.jpg"));
  // The background is stretched to the current screen size and centred, one unit above the middle.
  title_background->fSetSize(static_cast<float>(size.x), static_cast<float>(size.y));
  title_background->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  title_background->fSetPos(static_cast<float>(size.x / 2), static_cast<float>(size.y / 2 - 1), 0);

  // The legal notice is optional; its text is copied into a wide string before the document goes
  // back to the loader.
  if (pugi::xml_document* legal = qcGAME->fResGetXmlDocument("legalinfo.xml")) {
    const pugi::xml_node root = legal->document_element();
    legal_pos = sPos(root);
    legal_text = pugi::as_wide(root.attribute("value").value());
    qcGAME->fResFreeXmlDocument(legal);
  }

  // The fallback lives in this stack frame, so every read of layout must finish before the
  // function returns; only a loader document is handed back at the end.
  pugi::xml_document fallback;
  pugi::xml_document* layout = qcGAME->fResGetXmlDocument("title_screen_logo.xml");
  if (!layout) {
    fallback.load_string(DEFAULT_TITLE_LAYOUT);
    layout = &fallback;
  }
  const pugi::xml_node root = layout->document_element();
  // Each call reads the element afresh, so an absent element puts its piece at the scaled origin.
  const auto at = [&](const char* element) {
    const QS_POINT p = sPosOf(root, element);
    return QS_VECTOR2(static_cast<float>(p.x), static_cast<float>(p.y));
  };
  title_logo = new QC_SPRITE(qcGAME->fResGetImage("logo.png"));
  title_logo->fSetPos(at("logo").x, at("logo").y, 0);
  title_button_panel = new QC_SPRITE(qcGAME->fResGetImage("TitleScreenButtun_back.png"));
  title_button_panel->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  title_button_panel->fSetPos(at("btn_back").x, at("btn_back").y, 0);
  title_play_button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("PlayButton.png"), nullptr, UI_RECTANGLE, 0, 0);
  title_play_button->fSetPos(at("btn_play").x, at("btn_play").y);
  title_quit_button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("QuitButtin.png"), nullptr, UI_CIRCLE, 0, 0);
  title_quit_button->fSetPos(at("btn_quit").x, at("btn_quit").y);
  title_players_button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("PlyersButton.png"), nullptr, UI_RECTANGLE, 207, 71);
  title_players_button->fSetPos(at("btn_select").x, at("btn_select").y);
  // Kept as an offset because the greeting is drawn relative to the panel and so slides with it.
  welcome_offset = sPosOf(root, "text_shift");
  if (layout != &fallback) qcGAME->fResFreeXmlDocument(layout);
  fTitleScreen_Load_Particles();
}

// Old emitters are deleted first, so a reload never adds a second set.
void MAHJONG_GAME_MANAGER::fTitleScreen_Load_Particles() {
  for (QC_PARTICLE_SYSTEM_EX* emitter : title_particles) delete emitter;
  title_particles.clear();
  pugi::xml_document* list = qcGAME->fResGetXmlDocument("particles.xml");
  if (!list) return;
  // Each child of TITLE_PARTICLES names a description file in "file"; an entry whose file cannot
  // be loaded is skipped.
  for (pugi::xml_node entry : list->child("TITLE_PARTICLES").children()) {
    pugi::xml_document* description = qcGAME->fResGetXmlDocument(entry.attribute("file").value());
    if (!description) continue;
    const pugi::xml_node particles = description->child("particles");
    auto* emitter = new QC_PARTICLE_SYSTEM_EX(qcRENDER ? qcRENDER->fGetDefaultTexture() : nullptr, nullptr);
    fLoadParticleSystem(
        emitter, particles, [](const char* name) { return qcGAME->fResGetImage(name); }, ScreenSize());
    emitter->fSetAreaPos(fEmitterCoordinate(entry.attribute("x")), fEmitterCoordinate(entry.attribute("y")));
    emitter->fStartEmission();
    // The texture name is read from the description before that document is freed on the next
    // line; swapping the two would read from a freed document.
    emitter->fSetTexture(qcGAME->fResGetImage(particles.attribute("texture").value()));
    qcGAME->fResFreeXmlDocument(description);
    title_particles.push_back(emitter);
  }
  qcGAME->fResFreeXmlDocument(list);
}

void MAHJONG_GAME_MANAGER::fTitleScreen_Update_Particles() {
  for (QC_PARTICLE_SYSTEM_EX* emitter : title_particles) emitter->fUpdate();
}

void MAHJONG_GAME_MANAGER::fTitleScreen_Render_Particles() {
  for (QC_PARTICLE_SYSTEM_EX* emitter : title_particles) emitter->fRender();
}

// Only a confirmed quit returns nonzero. Particles move even while a fade runs or before the panel
// exists.
int32_t MAHJONG_GAME_MANAGER::UpdateTitleScreen() {
  const QS_POINT size = ScreenSize();
  fTitleScreen_Update_Particles();
  if (screen_fade.active || !title_button_panel) return 0;
  if (panel_slide.isActive()) {
    // d is the step between the slide's new value and the panel's current y, so the panel and its
    // three buttons move together and keep their spacing. Example: panel at 770 and slide at 790,
    // so all four move 20 down.
    const float d = panel_slide.Update(sfDt) - title_button_panel->fGetPos().y;
    const auto down = [d](QC_AUTOBUTTON5* b) { b->fSetPos(b->fGetPos().x, b->fGetPos().y + d); };
    const QS_VECTOR2 panel = title_button_panel->fGetPos();
    title_button_panel->fSetPos(panel.x, panel.y + d, 0);
    down(title_play_button);
    down(title_quit_button);
    down(title_players_button);
    return 0;
  }
  // The play slide ends below the screen (for example 770 to 1370 on a screen 1080 high), and the
  // state changes on the first call after the slide is over.
  if (title_button_panel->fGetPos().y > static_cast<float>(size.y)) {
    SwitchTonewGameState();
    return 0;
  }
  const float cx = static_cast<float>(size.x / 2);
  const float cy = static_cast<float>(size.y / 2);
  if (!name_box) return 0;

  // While no yes/no question is open, the three title buttons are polled in order: play, quit,
  // players.
  if (!name_box->fIsShowYN()) {
    if (title_play_button->fUpdate() == BUTTON_CLICKED) {
      // Play with a named player slides the panel 600 down over the fade time; without a name, it
      // opens the name box in entry mode instead.
      if (profile && !profile->name.empty()) {
        menus::Play("button_play_click.ogg");
        const float y = title_button_panel->fGetPos().y;
        panel_slide.Start(y, y + 600, _fade_in_out_time);
        if (profile->seen_start_comics) {
          // The packs screen becomes the target of the switch made once the panel is off screen.
          next_state = GAME_STATE_PACKS;
          if (regular_font) regular_font->fSetHotSpot(QETEC::CENTER);
          return 0;
        }
        LoadStartComics();
      } else {
        menus::Play("button_click.ogg");
        if (regular_font) regular_font->fSetHotSpot(QETEC::CENTER);
        name_box->ShowYN(typenewplname, cx, cy);
        name_box->name_entry = true;
        name_box->name_error = false;
        // Placed 20 above centre, the same offset SetPos uses.
        if (name_box->line_box) name_box->line_box->QC_GUI_OBJECT::fSetPos(cx, cy - 20, 0);
        return 0;
      }
    }
    if (title_quit_button->fUpdate() == BUTTON_CLICKED) {
      menus::Play("button_click.ogg");
      // The quit question reuses the name box without entry; its confirmation is answered at the
      // end of this method.
      name_box->ShowYN(want2quit, cx, cy);
      name_box->name_entry = false;
      return 0;
    }
    if (title_players_button->fUpdate() == BUTTON_CLICKED) {
      menus::Play("button_click.ogg");
      game_state = GAME_STATE_SELECT_PLAYER;
      if (regular_font) regular_font->fSetHotSpot(QETEC::TOP_LEFT);
      // Every piece of the player list moves by the same panel_offscreen_y, keeping its layout;
      // the slide then brings the panel back to the screen's middle, with OK 256 below it.
      const float d = static_cast<float>(MAHJONG_CONSTS::GetInstance()->panel_offscreen_y);
      const auto up = [d](QC_AUTOBUTTON5* b) {
        if (b) b->fSetPos(b->fGetPos().x, b->fGetPos().y + d);
      };
      const QS_VECTOR2 back = players_back->fGetPos();
      players_back->fSetPos(back.x, back.y + d, 0);
      if (players_ok_button) players_ok_button->fSetPos(cx, back.y + d + 256);
      up(players_add_button);
      const QS_VECTOR2 bar = players_highlight->fGetPos();
      players_highlight->fSetPos(bar.x, bar.y + d, 0);
      for (PLAYER_NAME& row : players_list) up(row.del);
      panel_slide.Start(back.y + d, cy, _fade_in_out_time);
      screen_fade.Start(panel_backdrop, _fade_in_out_time, true);
    }
    return 0;
  }

  if (name_box->name_entry) {
    // Focus is set on every frame; nothing happens until the box is confirmed with a non-empty
    // name.
    if (name_box->line_box) name_box->line_box->fSetFocus(true);
    name_box->fUpdate();
    const int answer = name_box->Update();
    const std::wstring typed = name_box->line_box ? name_box->line_box->fGetText() : std::wstring();
    if (answer != MSGBOX_CONFIRMED || typed.empty()) return 0;
    // A name another player of the file has is refused here too: taking it would replace that player.
    if (PLAYER_PROFILE::fIsNameTaken(profile_path, typed)) {
      menus::Play("error.ogg");
      name_box->name_error = true;
      return 0;
    }
    entered_name = typed;
    AddNewPlayer(entered_name);
    name_box->Hide();
    // The template is copied out before the old profile is deleted, then given to the new one.
    const std::string kept_template = profile ? profile->template_xml : std::string();
    delete profile;
    profile = new PLAYER_PROFILE(profile_path, L"");
    profile->template_xml = kept_template;
    UnloadMenus();
    LoadMenus();  // replaces the name box: name_box is read again below, never kept across this call
    // The tile-set chooser shows the new player's choice, never the previous player's.
    fOptions_SetCurrentTileset(std::atoi(profile->tileset.c_str()) - 1);
    counting = false;
    if (regular_font) regular_font->fSetHotSpot(QETEC::CENTER);
    if (bold_font) bold_font->fSetColor(MAHJONG_CONSTS::GetInstance()->color_player_name);
    // A name that could not be saved leaves no player: the title stays as it was, and a screen change
    // left pending would hold back the notice that tells why.
    if (!profile->name.empty()) LoadStartComics();
    return 0;
  }

  // Here the box holds the quit question: confirming it returns QUIT_CONFIRMED.
  return name_box->Update() == MSGBOX_CONFIRMED ? QUIT_CONFIRMED : 0;
}

// Drawing order: background, logo, legal notice, panel and buttons, particles over them, then the
// greeting and button labels, the name box, and last the screen mask over all.
void MAHJONG_GAME_MANAGER::RenderTitleScreen() {
  const MAHJONG_CONSTS* config = MAHJONG_CONSTS::GetInstance();
  if (title_background) title_background->fRender();
  if (title_logo) title_logo->fRender();
  if (!legal_text.empty() && regular_font) {
    regular_font->fSetHotSpot(QETEC::CENTER);
    regular_font->fSetColor(config->color_text);
    menus::DrawText(regular_font, static_cast<float>(legal_pos.x), static_cast<float>(legal_pos.y), legal_text);
  }
  if (title_button_panel) {
    title_button_panel->fRender();
    title_quit_button->fRender();
    title_players_button->fRender();
    title_play_button->fRender();
  }
  fTitleScreen_Render_Particles();
  if (title_button_panel) {
    const QS_VECTOR2 panel = title_button_panel->fGetPos();
    if (stroke_font) stroke_font->fSetColor(config->color_player_name);
    // No player (the last one deleted and no name typed yet): no one to greet.
    if (profile && !profile->name.empty())
      menus::DrawText(stroke_font, panel.x + static_cast<float>(welcome_offset.x),
                      panel.y + static_cast<float>(welcome_offset.y), welcome + L"\n     " + profile->name);
    if (bold_font) bold_font->fSetColor(config->color_buttons);
    const QS_VECTOR2 p = title_players_button->fGetPos();
    // Labels go 5 below each button's centre, in the bold button colour.
    menus::DrawText(bold_font, p.x, p.y + 5, players);
    const QS_VECTOR2 q = title_quit_button->fGetPos();
    menus::DrawText(bold_font, q.x, q.y + 5, quit);
  }
  // The duplicate-name notice is passed only while name_error is set; otherwise the text is empty.
  if (name_box) name_box->Render(regular_font, name_box->name_error ? plexists : std::wstring());
  if (screen_mask) screen_mask->fRender();
}
