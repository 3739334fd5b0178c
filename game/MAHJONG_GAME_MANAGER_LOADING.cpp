// Staged loading: one stage per update while the loading screen shows the stage as its percentage;
// the reload of the menu screens; the full-screen quads and the manager's effect parameters.
#include <pugixml.hpp>

#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/SERVICE/QRESOURCES.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_MENU_TOOLS.h"
#include "game/MAHJONG_NUMBERS.h"
#include "game/PLAYER_PROFILE.h"

using namespace QEL;

namespace {

// The "effects" element of "fx_params.xml"; an empty node when the file is missing, so every value
// reads as 0.
pugi::xml_node sEffects() {
  // A missing file and a file without an "effects" element both give an empty node, and every
  // child and attribute read from it is empty as well.
  const pugi::xml_document* document = qcGAME ? qcGAME->fResGetXmlDocument("fx_params.xml") : nullptr;
  return document ? document->child("effects") : pugi::xml_node();
}

// One attribute of one child of the effects node: sRead(effects, "flashrank", "scale") reads the
// scale attribute of the flashrank element.
float sRead(const pugi::xml_node& effects, const char* element, const char* attribute) {
  return MAHJONG_CONSTS::ReadNumber(effects.child(element).attribute(attribute).value());
}

// A full-screen quad of the picture, centred.
QC_SPRITE* sScreenQuad(const char* picture) {
  const QS_POINT size = MAHJONG_GAME_MANAGER::ScreenSize();
  auto* quad = new QC_SPRITE(qcGAME->fResGetImage(picture));
  quad->fSetSize(static_cast<float>(size.x), static_cast<float>(size.y));
  quad->fCalculateHotSpot(4, 0, 0);
  // Centred with integer halves: a 1024 by 768 screen puts the quad at 512, 384.
  quad->fSetPos(static_cast<float>(size.x / 2), static_cast<float>(size.y / 2), 0);
  return quad;
}

}  // namespace

// Runs one case per call and moves stage to the next one, so the caller passes the same variable
// on every update until it reads 100; 0 and 50 only advance, and 30 falls into 40.
void MAHJONG_GAME_MANAGER::Initialize(int32_t& stage) {
  const QS_POINT size = MAHJONG_GAME_MANAGER::ScreenSize();
  switch (stage) {
    case 0:
      stage = 10;
      break;
    case 10:
      CheckPlayer();
      // Loads the fade times that the slides of stage 90 and later screens use.
      LoadFadeQuads();
      bar_pattern = new QC_SPRITE(qcGAME->fResGetImage("pazz.png"));
      bar_pattern->drawSet.addressMode = 3;
      bar_stripe = new QC_SPRITE(qcGAME->fResGetImage("golden_stripe.png"));
      cursor_sprite = new QC_SPRITE(qcGAME->fResGetImage("Cursor.png"));
      cursor_sprite->fCalculateHotSpot(0, 0, 0);
      options_open = false;
      hud_visible = true;
      menu_background = new QC_SPRITE(qcGAME->fResGetImage("screen_back.jpg"));
      menu_background->fSetPos(static_cast<float>(size.x / 2), static_cast<float>(size.y / 2), 0);
      LoadFonts();
      LoadLeftPanel();
      stage = 20;
      break;
    case 20:
      LoadTitleScreen();
      fTitleScreen_Load_Particles();
      stage = 30;
      break;
    case 30:
      LoadSelectPlayerScreeen();
      // Stage 30 also does the work of stage 40 in the same call, then goes on to 50.
      [[fallthrough]];
    case 40:
      LoadHelpPanel();
      right_arrow_picture = qcGAME->fResGetImage("RightPoint_smoll.png");
      left_arrow_picture = qcGAME->fResGetImage("LeftPoint_smoll.png");
      shelf_offset_middle = 310;
      shelf_offset_top = 510;
      // The only box made during staged loading; LoadMenus replaces it.
      general_box = new BASE_MESSAGE_BOX();
      stage = 50;
      break;
    case 50:
      stage = 60;
      break;
    case 60:
      LoadTrophies();
      stage = 70;
      break;
    case 70:
      LoadPacks();
      stage = 80;
      break;
    case 80:
      LoadOptionsPanel();
      stage = 90;
      break;
    case 90: {
      SetUpSettings();
      const float y = title_button_panel ? title_button_panel->fGetPos().y : 0.0f;
      // The title panel slide runs from the panel's current y to that y plus panel_offscreen_y
      // over the fade time.
      panel_slide.Start(y, y + static_cast<float>(MAHJONG_CONSTS::GetInstance()->panel_offscreen_y),
                        _fade_in_out_time);
      // The top byte is alpha, as sFlashStep builds colours, so the mask starts fully transparent.
      if (screen_mask) screen_mask->fSetColor(0x00FFFFFF);
      game_state = GAME_STATE_TITLE;
      SetUpEffects();
      counting = false;
      shown_money = 0;
      shown_xp = 0;
      // 100 matches no case: later calls reach default and do nothing.
      stage = 100;
      break;
    }
    default:
      break;
  }
}

// Reloads the menu screens in one call, without the stages; fonts, fade quads, the options panel
// and the help panel are left as they are.
void MAHJONG_GAME_MANAGER::LoadMenus() {
  LoadLeftPanel();
  LoadTitleScreen();
  LoadSelectPlayerScreeen();
  right_arrow_picture = qcGAME->fResGetImage("RightPoint_smoll.png");
  left_arrow_picture = qcGAME->fResGetImage("LeftPoint_smoll.png");
  shelf_offset_middle = 310;
  shelf_offset_top = 510;
  // The old box is deleted before its replacement is made, so a message it showed is gone.
  delete general_box;
  general_box = new BASE_MESSAGE_BOX();
  LoadTrophies();
  LoadPacks();
}

void MAHJONG_GAME_MANAGER::UnloadMenus() {}

void MAHJONG_GAME_MANAGER::GiveBackMenuPictures() {
  menus::GiveBackPicture(title_background);
  menus::GiveBackPicture(menu_background);
  for (int n = 0; n < PLAYER_PROFILE::LEVELS_PER_PACK; ++n) {
    // Giving back the thumbnail gives back its picture too, so the picture pointer is only cleared
    // here.
    menus::GiveBackPicture(level_thumbs[n]);  // the thumbnail holds level_pictures[n]
    level_pictures[n] = nullptr;
  }
  // The resource cache is cleared only when the resources service exists.
  if (qcRESOUCES) qcRESOUCES->fClear();
}

void MAHJONG_GAME_MANAGER::LoadFadeQuads() {
  const pugi::xml_node effects = sEffects();
  // Each timing is the "val" attribute of its element, turned into seconds by fEffectSeconds.
  _fade_in_out_time = fEffectSeconds(sRead(effects, "fade_in_out_time", "val"));
  _show_level_time = fEffectSeconds(sRead(effects, "show_level_time", "val"));
  _hide_level_time = fEffectSeconds(sRead(effects, "hide_level_time", "val"));
  // The backdrop and the room shade are two separate quads of the same picture.
  panel_backdrop = sScreenQuad("Dark_back.png");
  room_shade = sScreenQuad("Dark_back.png");
  screen_mask = sScreenQuad("black_mask.png");
}

void MAHJONG_GAME_MANAGER::SetUpEffects() {
  const pugi::xml_node effects = sEffects();
  auto seconds = [&effects](const char* element, const char* attribute) {
    return fEffectSeconds(sRead(effects, element, attribute));
  };
  auto scale = [&effects](const char* element, const char* attribute) {
    return fEffectScale(sRead(effects, element, attribute));
  };
  // Each field is one attribute of fx_params.xml: times go through fEffectSeconds and sizes
  // through fEffectScale.
  count_delay = seconds("increment_money_and_xp", "effect_delay");
  count_step_delay = seconds("increment_money_and_xp", "incr_delay");
  // The count step is read as a whole number through fWholeInt.
  count_step = fWholeInt(sRead(effects, "increment_money_and_xp", "increment"));
  unblock_scale = scale("lvlbtn_unblock", "incr_to_scale");
  unblock_time = seconds("lvlbtn_unblock", "incr_time");
  unblock_fade = seconds("lvlbtn_unblock", "fade_time");
  flash_lock_scale = scale("flash_pack_lock", "incr_to_scale");
  flash_lock_time = seconds("flash_pack_lock", "incr_time");
  flash_lock_fade = seconds("flash_pack_lock", "fade_time");
  flash_btn_scale = scale("flash_pack_btn", "incr_to_scale");
  flash_btn_time = seconds("flash_pack_btn", "incr_time");
  flash_btn_fade = seconds("flash_pack_btn", "fade_time");
  browse_slide_time = seconds("browse_screens_speed", "trophy");
  levels_browse_time = seconds("browse_screens_speed", "levels");
  flashrank_duration = seconds("flashrank", "duration");
  flashrank_scale = scale("flashrank", "scale");
  blob_duration = seconds("stars_blob", "duration");
  blob_amplitude = scale("stars_blob", "amplitude");
  blob_frequency = scale("stars_blob", "frequency");
  blob_decay = scale("stars_blob", "decay");
  blob_delay = seconds("stars_blob", "delayTime");
}
