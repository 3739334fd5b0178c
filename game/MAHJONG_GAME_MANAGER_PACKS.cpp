// The packs screen and the level buttons of a pack.
#include <algorithm>
#include <pugixml.hpp>
#include <string>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/SERVICE/QRESOURCES.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_MENU_TOOLS.h"
#include "game/PLAYER_PROFILE.h"
#include "platform/QINPUT.h"
#include "platform/QRENDER.h"

using namespace QEL;

namespace {

// A plate's rims and a margin inside them: its text is made smaller rather than reach them.
constexpr float PLATE_RIMS = 28;

// The widest text that stays inside a plate's rims; no bound without the plate.
float sPlateText(const QC_SPRITE* plate) { return plate ? plate->fGetWidth() - PLATE_RIMS : 1e9f; }

// Makes the sprite once; later calls return it as it is and ignore the picture name.
QC_SPRITE* sMake(QC_SPRITE*& sprite, const char* picture) {
  if (!sprite) sprite = new QC_SPRITE(qcGAME->fResGetImage(picture));
  return sprite;
}

// One step of a flash that grows to `scale` over `grow` seconds, then fades out over `fade` seconds;
// false once it has ended (the sprite is then opaque white again). A grow time of 0 shows the full
// scale at once.
bool sFlashStep(QC_SPRITE* flash, float& t, float scale, float grow, float fade) {
  // The scale grows linearly from 1 to `scale`: scale 1.5, grow 0.4, t 0.2 gives 1.25.
  const auto grown = [&] { return grow > 0 ? 1 + (scale - 1) * t / grow : scale; };
  // Time is advanced before the scale is computed, so the scale uses the new time.
  if (t < grow) {
    t += sfDt;
    flash->fSetScale(grown(), grown(), 1);
    return true;
  }
  if (t < grow + fade) {
    t += sfDt;
    // Alpha falls from 255 to 0: fade 0.5 and a quarter second into it gives 127.
    const auto alpha = static_cast<uint32_t>(255 * (1 - (t - grow) / fade)) & 0xFFu;
    flash->fSetColor((alpha << 24) | 0x00FFFFFFu);
    flash->fSetScale(grown(), grown(), 1);
    return true;
  }
  // The timer is reset so the next flash starts from zero.
  t = 0;
  flash->fSetColor(0xFFFFFFFFu);
  return false;
}

// The same file name pattern the level update uses to restart a level.
std::string sLevelFile(int32_t pack, int32_t level) {
  return "pk" + std::to_string(pack) + "lv" + std::to_string(level) + ".xml";
}

// A click on level `level` of pack `pack`: the board is made (or reused), reads and starts the level,
// and the start-level panel follows. A level file that is missing or that the board cannot play is
// refused with "error.ogg": the screen stays and nothing is made.
void sStartLevel(MAHJONG_GAME_MANAGER& m, int32_t pack, int32_t level) {
  // The click sound plays before any check, so a refused level is heard twice.
  menus::Play("button_level_click.ogg");
  PLAYER_PROFILE* profile = m.profile;
  if (!profile) return;
  // A board made here is deleted on failure; a board that already existed stays.
  const bool madeHere = !m.board;
  if (madeHere) {
    m.board = new MAHJONG_LAYOUT(profile->tileset, profile, true, m.menu_background, m.room_shade);
    m.board->SetPromptText(m.pleaseclickanywhere);
  }
  if (!m.board->LoadFromXML(sLevelFile(pack, level))) {
    if (madeHere) {
      delete m.board;
      m.board = nullptr;
    }
    menus::Play("error.ogg");
    return;
  }
  // Pending unlock flashes are dropped once a level starts.
  m.levels_to_glow.clear();
  m.level = level;
  m.board->StartGame(pack, level);
  m.LoadStartLevelScreen();
  // The last level and pack are kept only once the end comics were seen; the pack stored is the
  // manager's current pack.
  if (profile->seen_end_comics) {
    profile->lastlevel = level;
    profile->lastpack = m.pack;
  }
  m.tutorial_hold = false;
  m.tutorial_active = false;
  // The tutorial runs only on pack 1 level 1 while tutorial_show is set; the second bonus's
  // progress is reset when the profile has one.
  if (profile->tutorial_show && pack == 1 && level == 1) {
    m.LoadTutorial();
    if (profile->bonuses.size() > 1) profile->bonuses[1].progress = 0;
  }
  m.level_specials = m.board->GetSpecialCount();
  // The level buttons slide 1200 to the right, reaching 1590 when the first one started at 390,
  // which UpdatePack treats as gone.
  const float x = m.level_buttons[0]->fGetPos().x;
  m.page_slide.Start(x, x + 1200, _fade_in_out_time);
  // The left panel slides sideways by panel_offscreen_y from its current x.
  const float panelX = m.left_panel_back ? m.left_panel_back->fGetPos().x : 0.0f;
  m.panel_slide.Start(panelX, panelX + static_cast<float>(MAHJONG_CONSTS::GetInstance()->panel_offscreen_y),
                      _fade_in_out_time);
  // Only the next state is set; UpdatePack switches to it once the buttons have left.
  m.next_state = GAME_STATE_START_LEVEL;
}

}  // namespace

// A record owns its button and background, and deleting it deletes both.
MAHJONG_GAME_MANAGER::PACK_BTN::PACK_BTN() = default;

MAHJONG_GAME_MANAGER::PACK_BTN::~PACK_BTN() {
  delete button;
  delete background;
}

// ---------------------------------------------------------------- building

void MAHJONG_GAME_MANAGER::LoadPacks() {
  const QS_POINT size = ScreenSize();
  // Sits one pixel below the screen's vertical centre.
  sMake(menu_background, "screen_back.jpg")->fSetPos(static_cast<float>(size.x / 2), static_cast<float>(size.y / 2 + 1), 0);
  menus::TakeBackPicture(menu_background, "screen_back.jpg");
  sMake(pack_lock, "Lock.png");
  sMake(pack_lock_flash, "Lock_flash.png");
  sMake(pack_button_flash, "pcbtn_flash.png");

  pugi::xml_document doc;
  menus::ReadProfile(profile_path, &doc);  // without the file every pack has no name and no rank
  const pugi::xml_node packsNode = doc.child("packs");
  const pugi::xml_node ranksNode = doc.child("ranks");
  // Old records are freed first, so LoadPacks can run again from LoadMenus.
  for (PACK_BTN* record : pack_buttons) delete record;
  pack_buttons.clear();
  // Two packs per row, 376 apart, rows 225 apart: pack 1 at 1650, 192, pack 2 at 2026, 192, pack 3
  // at 1650, 417.
  float x = 1650, y = 192;
  for (int n = 1; n <= PLAYER_PROFILE::PACKS; ++n) {
    if (n > 1) {
      if ((n - 1) % 2 == 1) {
        x += 376;
      } else {
        x = 1650;
        y += 225;
      }
    }
    auto* record = new PACK_BTN();
    record->button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("Pack_button.png"), nullptr, UI_RECTANGLE, 0, 0);
    record->background = new QC_SPRITE(qcGAME->fResGetImage(std::to_string(n) + "_back.png"));
    record->button->fSetPos(x, y);
    record->background->fSetPos(x, y, 0);
    // A pack is matched by an "id" equal to its number; without a match it keeps empty texts and
    // zero price and threshold.
    const pugi::xml_node definition = packsNode.find_child_by_attribute("id", std::to_string(n).c_str());
    if (definition) {
      record->displayName = packNames[definition.attribute("name").value()];
      record->rankKey = definition.attribute("rank").value();
      record->rankTitle = rankNames[record->rankKey];
      record->price = definition.attribute("price").as_int();
      // The threshold is the "xp" of the ranks entry whose title is this pack's rank key; without
      // that entry as_int gives 0.
      record->xpThreshold =
          ranksNode.find_child_by_attribute("rank", "title", record->rankKey.c_str()).attribute("xp").as_int();
    }
    // Pack 1 is always open; another pack is open when its profile flag is 1.
    if (n == 1 || (profile && profile->packs[n - 1] == 1))
      record->button->fActivate();
    else
      record->button->fSetNotActive();
    pack_buttons.push_back(record);
  }

  QC_SPRITE* plate = sMake(rank_plate, "Exp_back.png");
  // The plate picture holds two frames side by side, so the sprite takes half its width;
  // RenderPacks picks the frame.
  if (plate->fGetTexture()) {
    plate->fSetFrame(2, 1, 0);
    plate->fSetSize(static_cast<float>(plate->fGetTexture()->fGetWidth() / 2),
                    static_cast<float>(plate->fGetTexture()->fGetHeight()));
  }
  plate->fCalculateHotSpot(QETEC::BOTTOM_LEFT, 0, 0);
  sMake(money_back, "Money_back.png");
  sMake(name_plate, "PackName_button.png")->fCalculateHotSpot(QETEC::BOTTOM_CENTER, 0, 0);

  // The level buttons of a pack.
  sMake(level_flash, "flash.png");
  // The page arrow is shared with page_arrow, and the levels screen always starts on page 1.
  level_page_arrow = page_arrow;
  level_page = 1;
  // The page number is filled in at drawing time by FormatText.
  level_page_caption = page + L" %i/2";
  // Each button sits at 220 times its index plus x0: the first nine form rows of three at 1590,
  // 1810 and 2030, the tenth sits alone at 1810 in a fourth row, and the next ten repeat that
  // layout 960 further right.
  float levelY = 170, x0 = 1590;
  for (int n = 0; n < PLAYER_PROFILE::LEVELS_PER_PACK; ++n) {
    if (n == 3 || n == 6 || n == 9 || n == 10 || n == 13 || n == 16 || n == 19) {
      levelY += 150;
      x0 -= 660;
    }
    if (n == 10) {
      levelY = 170;
      x0 += 1180;
    }
    if (n == 9 || n == 19) x0 += 220;
    // Buttons are made once and only placed again on later calls.
    if (!level_buttons[n])
      level_buttons[n] = new QC_AUTOBUTTON5(qcGAME->fResGetImage("Levels_button.png"), nullptr, UI_RECTANGLE, 0, 0);
    level_buttons[n]->fSetPos(220.0f * static_cast<float>(n) + x0, levelY);
  }
  if (career_button) career_button->fSelect();
  QC_SPRITE* star = sMake(star_sprite, "star_active_passive.png");
  // Frame 1 is the passive star; renderers pick the frame per star.
  star->fSetFrame(2, 1, 1);
  if (star->fGetTexture())
    star->fSetSize(static_cast<float>(star->fGetTexture()->fGetWidth() / 2),
                   static_cast<float>(star->fGetTexture()->fGetHeight()));
  // Thumbnails follow the current pack.
  LoadLevelBtnsBacks();
  sMake(level_glow, "Levels_button_glow.png");
  sMake(pack_glow, "Pack_button_glow.png");

  if (profile) {
    // Kept in range in memory only: the file is outside input, and these index the buttons.
    profile->lastlevel = std::clamp(profile->lastlevel, 1, PLAYER_PROFILE::LEVELS_PER_PACK);
    profile->lastpack = std::clamp(profile->lastpack, 1, PLAYER_PROFILE::PACKS);
    GlowLevel(profile->lastlevel);
    GlowPack(profile->lastpack);
  }
  // Called last, after every pack record exists.
  CheckRankAndXP(false);
}

// Frees the previous pack's pictures, then loads "bgnd/Levels/<pack>/<n>.png" for each level and
// gives each thumbnail its new picture, reusing its sprite.
void MAHJONG_GAME_MANAGER::LoadLevelBtnsBacks() {
  for (QS_TEXTURE*& picture : level_pictures) {
    if (picture) qcGAME->fResFreeImage(picture);
    picture = nullptr;
  }
  if (qcRESOUCES) qcRESOUCES->fClear();
  for (int n = 1; n <= PLAYER_PROFILE::LEVELS_PER_PACK; ++n) {
    QS_TEXTURE* picture =
        qcGAME->fResGetImage("bgnd/Levels/" + std::to_string(pack) + "/" + std::to_string(n) + ".png");
    level_pictures[n - 1] = picture;
    if (!level_thumbs[n - 1])
      level_thumbs[n - 1] = new QC_SPRITE(picture);
    else
      level_thumbs[n - 1]->fTexInit(picture);
  }
}

// ---------------------------------------------------------------- the packs screen

void MAHJONG_GAME_MANAGER::UpdatePacks() {
  const QS_POINT size = ScreenSize();
  fTitleScreen_Update_Particles();
  if (pack_buttons.empty()) return;
  QC_AUTOBUTTON5* first = pack_buttons[0]->button;
  if (page_slide.isActive()) {
    const float d = page_slide.Update(sfDt) - first->fGetPos().x;
    // The glow and every pack move by the same amount, so the glow stays on its pack.
    menus::MoveBy(pack_glow, d, 0);
    for (PACK_BTN* record : pack_buttons) {
      menus::MoveBy(record->button, d, 0);
      menus::MoveBy(record->background, d, 0);
    }
    return;
  }
  // The first pack resting at 1650, where LoadPacks places it and where the slide after a click
  // ends, means the packs are off screen and the pending state is entered.
  if (first->fGetPos().x == 1650) {
    SwitchTonewGameState();
    return;
  }
  // An open message takes all input until it is confirmed.
  if (general_box && (general_box->fIsShowOK() || general_box->fIsShowYN())) {
    if (general_box->Update() == MSGBOX_CONFIRMED) general_box->Hide();
    return;
  }
  glow_pulse.Update(sfDt);
  // Each start flips the direction, so the glow pulses in and out.
  if (!glow_pulse.active && pack_glow)
    glow_pulse.Start(pack_glow, MAHJONG_CONSTS::GetInstance()->pack_level_highlight, !glow_pulse.fade_in);

  // Set after a pack whose rank is the player's: a locked pack after it names its own rank as too
  // low, while one at or before it gets the last-level message.
  bool rankMet = false;
  for (size_t i = 0; i < pack_buttons.size(); ++i) {
    PACK_BTN* record = pack_buttons[i];
    QC_AUTOBUTTON5* button = record->button;
    // When the button flash ends, the button becomes active.
    if (record->btnFlash && pack_button_flash &&
        !sFlashStep(pack_button_flash, flash_btn_timer, flash_btn_scale, flash_btn_time, flash_btn_fade)) {
      button->fActivate();
      record->btnFlash = false;
    }
    if (record->lockBreak && pack_lock_flash) {
      // Heard once, as the lock starts to break.
      if (flash_lock_timer == 0) menus::Play("pack_lock_broken.ogg");
      if (!sFlashStep(pack_lock_flash, flash_lock_timer, flash_lock_scale, flash_lock_time, flash_lock_fade)) {
        record->lockBreak = false;
        button->fActivate();
      }
    }
    // A locked pack that is not animating answers a release inside its frame with a message.
    if (button->fGetState() == QETEC::BTNSTATE_INACTIVE && !record->btnFlash && !record->lockBreak) {
      const int w = button->fGetWidth(), h = button->fGetHeight();
      const QS_VECTOR2 at = button->fGetPos();
      if (qcINPUT->fKeyUp(1) && general_box &&
          qcINPUT->fIsMouseInFrame(at.x - static_cast<float>(w / 2), at.y - static_cast<float>(h / 2),
                                   static_cast<float>(w), static_cast<float>(h))) {
        const float cx = static_cast<float>(size.x / 2), cy = static_cast<float>(size.y / 2);
        general_box->purpose = MSGBOX_PURPOSE_LOCKED_PACK;
        if (rankMet) {
          // Returns here, while after the last-level message the loop goes on with the other
          // packs.
          general_box->ShowOK(FormatText(rank2low, record->rankTitle), cx, cy);
          return;
        }
        general_box->ShowOK(lastlevelpack, cx, cy);
      }
    } else if (button->fUpdate() == BUTTON_CLICKED) {
      menus::Play("button_pack_click.ogg");
      if (career_button) career_button->fActivate();
      // Packs are 1-based: the first record is pack 1.
      pack = static_cast<int32_t>(i) + 1;
      // The packs slide back to 1650, which enters the next state.
      page_slide.Start(first->fGetPos().x, 1650, _fade_in_out_time);
      if (screen_mask) screen_fade.Start(screen_mask, _fade_in_out_time, true);
      // Thumbnails of the chosen pack are loaded before the level buttons appear.
      LoadLevelBtnsBacks();
      next_state = GAME_STATE_LEVEL_BUTTONS;
      return;
    }
    // English titles are compared: two ranks may share a display name.
    if (!record->rankKey.empty() && record->rankKey == rank_key) rankMet = true;
  }
}

void MAHJONG_GAME_MANAGER::RenderPacks() {
  const MAHJONG_CONSTS* config = MAHJONG_CONSTS::GetInstance();
  // Stars are anchored at their right middle, so a column lines up on its right edge.
  if (star_sprite) star_sprite->fCalculateHotSpot(QETEC::MIDDLE_RIGHT, 0, 0);
  if (pack_glow) pack_glow->fRender();
  bool rankMet = false;
  for (PACK_BTN* record : pack_buttons) {
    QC_AUTOBUTTON5* button = record->button;
    const QS_VECTOR2 at = button->fGetPos();
    const int hw = button->fGetWidth() / 2, hh = button->fGetHeight() / 2;
    if (record->btnFlash && pack_button_flash) {
      pack_button_flash->fSetPos(at.x, at.y, 0);
      pack_button_flash->fRender();
    }
    record->background->fRender();
    button->fRender();
    if (star_sprite) {
      // The star column sits 18 in from the button's right edge, the first star 45 below its top,
      // cut to whole pixels.
      const float sx = static_cast<float>(static_cast<int>(at.x + static_cast<float>(hw) - 18));
      const float sy = static_cast<float>(static_cast<int>(at.y - static_cast<float>(hh) + 45));
      for (int k = 1; k <= 3; ++k) {
        // Frame 0 is a lit star: an average of 2 lights two and leaves one dark.
        star_sprite->fSetFrame(2, 1, record->avgStars >= k ? 0 : 1);
        star_sprite->fSetPos(sx, sy + 45.0f * static_cast<float>(k - 1), 0);
        star_sprite->fRender();
      }
    }
    if (stroke_font) stroke_font->fSetColor(config->color_score);
    if (button->fGetState() == QETEC::BTNSTATE_INACTIVE) {
      // The same rule as the click in UpdatePacks picks the plate frame.
      if (rank_plate) rank_plate->fSetFrame(2, 1, rankMet ? 0 : 1);
      if (pack_lock) {
        pack_lock->fSetPos(at.x - 12, at.y - 23, 0);
        if (record->lockBreak && pack_lock_flash) {
          pack_lock_flash->fSetPos(at.x - 12, at.y - 23, 0);
          pack_lock_flash->fRender();
          // The lock takes the flash's colour, so it fades out with it.
          pack_lock->fSetColor(pack_lock_flash->fGetColor(0));
        } else {
          pack_lock->fSetColor(0xFFFFFFFFu);
        }
        pack_lock->fRender();
      }
      if (rank_plate) {
        rank_plate->fSetPos(at.x - static_cast<float>(hw) - 5, at.y + static_cast<float>(hh), 0);
        rank_plate->fRender();
      }
      // The rank title is shrunk to fit inside the plate's rims.
      menus::DrawTextWithin(stroke_font, at.x - static_cast<float>(hw) + 95, at.y + static_cast<float>(hh) - 23,
                            record->rankTitle, sPlateText(rank_plate));
    } else {
      if (name_plate) {
        name_plate->fSetPos(at.x, at.y + static_cast<float>(hh), 0);
        name_plate->fRender();
      }
      menus::DrawTextWithin(stroke_font, at.x, at.y + static_cast<float>(hh) - 23, record->displayName,
                            sPlateText(name_plate));
    }
    // Updated after drawing, so the match affects only later packs.
    if (!record->rankKey.empty() && record->rankKey == rank_key) rankMet = true;
  }
  // The mask is drawn over the whole screen.
  if (screen_mask) screen_mask->fRender();
}

// ---------------------------------------------------------------- the level buttons

void MAHJONG_GAME_MANAGER::UpdatePack(int32_t pack_number) {
  const QS_POINT size = ScreenSize();
  QC_AUTOBUTTON5* first = level_buttons[0];
  if (!first) return;
  // The glow and every button move together.
  const auto moveAll = [&](float d) {
    menus::MoveBy(level_glow, d, 0);
    for (QC_AUTOBUTTON5* button : level_buttons) menus::MoveBy(button, d, 0);
  };
  if (page_slide.isActive()) {
    moveAll(page_slide.Update(sfDt) - first->fGetPos().x);
    return;
  }
  // The first button resting at 1590, where LoadPacks places it, means the buttons have left: the
  // menu background is taken back, the mask fades and the pending state is entered.
  if (first->fGetPos().x == 1590) {
    menus::TakeBackPicture(menu_background, "screen_back.jpg");
    if (screen_mask) screen_fade.Start(screen_mask, _fade_in_out_time, false);
    SwitchTonewGameState();
    return;
  }
  // Only levels 1..19 open another level's button; anything else has no button to flash.
  while (!levels_to_glow.empty() && (levels_to_glow.front() < 1 || levels_to_glow.front() > 19))
    levels_to_glow.erase(levels_to_glow.begin());
  // Only the front level flashes; once its flash ends the next one waits its turn.
  if (!levels_to_glow.empty() && level_flash &&
      !sFlashStep(level_flash, glow_timer, unblock_scale, unblock_time, unblock_fade))
    levels_to_glow.erase(levels_to_glow.begin());

  // The arrow answers only when no page slide is running.
  level_page_slide.Update(sfDt);
  if (!level_page_slide.isActive() && level_page_arrow && level_page_arrow->fUpdate() == BUTTON_CLICKED) {
    menus::Play("button_click.ogg");
    // The arrow sits 30 beyond the caption's edge: on a 1024-wide screen with a 100-pixel caption,
    // page 1 moves it to 512 + 65 - 50 - 30 = 497.
    const int length = regular_font ? regular_font->GetLineLen(level_page_caption.c_str()) : 0;
    const float arrowY = static_cast<float>(size.y - 37);
    if (level_page == 1) {
      level_page_slide.Start(first->fGetPos().x, LEVELS_FIRST_X - LEVELS_PAGE_DISTANCE, levels_browse_time);
      level_page_arrow->fGetSprite()->fSetTexture(left_arrow_picture);
      level_page_arrow->fSetPos(static_cast<float>(size.x / 2 + 65 - length / 2 - 30), arrowY);
    } else {
      level_page_slide.Start(first->fGetPos().x, LEVELS_FIRST_X, levels_browse_time);
      level_page_arrow->fGetSprite()->fSetTexture(right_arrow_picture);
      level_page_arrow->fSetPos(static_cast<float>(size.x / 2 + 65 + length / 2 + 30), arrowY);
    }
    // Two pages only: 1 and 2 alternate.
    level_page = level_page == 1 ? 2 : 1;
    level_page_caption = page + L" %i/2";
  }
  // The buttons follow the slide's value, not its step.
  if (level_page_slide.isActive()) moveAll(level_page_slide.Get() - first->fGetPos().x);

  glow_pulse.Update(sfDt);
  if (!glow_pulse.active && level_glow)
    glow_pulse.Start(level_glow, MAHJONG_CONSTS::GetInstance()->pack_level_highlight, !glow_pulse.fade_in);

  for (int n = 0; n < PLAYER_PROFILE::LEVELS_PER_PACK; ++n) {
    // The first clicked button starts its level and no further button is updated this frame.
    if (!level_buttons[n] || level_buttons[n]->fUpdate() != BUTTON_CLICKED) continue;
    sStartLevel(*this, pack_number, n + 1);
    break;
  }
}

void MAHJONG_GAME_MANAGER::RenderPack() {
  const QS_POINT size = ScreenSize();
  const MAHJONG_CONSTS* config = MAHJONG_CONSTS::GetInstance();
  // The shaded room, the mask, the arrow and its caption are drawn under the buttons.
  if (room_background) room_background->fRender();
  if (room_shade) room_shade->fRender();
  if (screen_mask) screen_mask->fRender();
  if (level_page_arrow) level_page_arrow->fRender();
  // In the light score colour, not the dark text colour: the caption stands on the shaded room.
  if (regular_font) {
    regular_font->fSetColor(config->color_score);
    regular_font->fSetHotSpot(QETEC::CENTER);
  }
  menus::DrawText(regular_font, static_cast<float>(size.x / 2 + 65), static_cast<float>(size.y - 37),
                  FormatText(level_page_caption, static_cast<int64_t>(level_page)));
  if (!levels_to_glow.empty() && !page_slide.isActive() && level_flash) {
    // Entry k flashes button k, the button of level k + 1.
    const int k = levels_to_glow.front();
    if (k >= 1 && k <= 19 && level_buttons[k]) {
      const QS_VECTOR2 at = level_buttons[k]->fGetPos();
      level_flash->fSetPos(at.x, at.y, 0);
      level_flash->fRender();
    }
  }
  // The glow shows only on the last pack played.
  if (profile && pack == profile->lastpack && level_glow) level_glow->fRender();
  if (star_sprite) star_sprite->fCalculateHotSpot(QETEC::MIDDLE_RIGHT, 0, 0);
  // Clamped because it indexes the profile's results.
  const int p = std::clamp(pack, 1, PLAYER_PROFILE::PACKS) - 1;
  for (int n = 0; n < PLAYER_PROFILE::LEVELS_PER_PACK; ++n) {
    if (!level_buttons[n]) continue;
    const QS_VECTOR2 at = level_buttons[n]->fGetPos();
    if (level_thumbs[n]) level_thumbs[n]->fRender(at, 0, 1, 1);
    level_buttons[n]->fRender();
    if (!star_sprite) continue;
    // Without a profile -1 leaves every star dark.
    const int result = profile ? profile->levels[p][n] : -1;
    for (int k = 1; k <= 3; ++k) {
      star_sprite->fSetFrame(2, 1, result >= k ? 0 : 1);
      // Stars sit 90 right of the button centre, 42 above, on and below it.
      star_sprite->fSetPos(at.x + 90, at.y + 42.0f * static_cast<float>(k - 2), 0);
      star_sprite->fRender();
    }
  }
}
