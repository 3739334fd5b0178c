// The main-menu side panel with its money and experience count, and the rank check.
#include <algorithm>
#include <pugixml.hpp>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_NUMBERS.h"
#include "game/MAHJONG_MENU_TOOLS.h"
#include "game/PLAYER_PROFILE.h"
#include "platform/QRENDER.h"

using namespace QEL;

namespace {

// A new button with the given picture and shape, placed at the origin.
QC_AUTOBUTTON5* sButton(const char* picture, UI_TYPE shape) {
  return new QC_AUTOBUTTON5(qcGAME->fResGetImage(picture), nullptr, shape, 0, 0);
}

// Made once through the referenced pointer and returned on each call.
QC_SPRITE* sSprite(QC_SPRITE*& sprite, const char* picture) {
  if (!sprite) sprite = new QC_SPRITE(qcGAME->fResGetImage(picture));
  return sprite;
}

}  // namespace

// Panel parts are laid out from panel_offscreen_y. Sprites made earlier are reused and only placed
// again.
void MAHJONG_GAME_MANAGER::LoadLeftPanel() {
  const float h = static_cast<float>(MAHJONG_CONSTS::GetInstance()->panel_offscreen_y);
  const float halfH = static_cast<float>(ScreenSize().y / 2);
  // Hot spot at the middle left, so x gives the left edge.
  const auto middleLeft = [](QC_SPRITE* sprite, float x, float y) {
    sprite->fCalculateHotSpot(QETEC::MIDDLE_LEFT, 0, 0);
    sprite->fSetPos(x, y, 0);
  };
  middleLeft(sSprite(left_panel_back, "MainMenu_back.png"), h - 2, halfH);
  middleLeft(sSprite(left_panel_strip, "MainMenu_ButtonBack.png"), h, 475);
  middleLeft(sSprite(left_panel_top, "MainMenu_UpLayer.png"), h - 2, 475);
  sSprite(xp_box, "Experience_back.png")->fSetPos(h + 114, 130, 0);
  sSprite(xp_bar, "Experience_color.png")->fSetPos(h + 114, 153, 0);
  sSprite(money_box, "Money_back.png")->fSetPos(h + 116, 218, 0);
  if (!career_button) career_button = sButton("MainMenu_CareerButton.png", UI_RECTANGLE);
  if (!trophies_button) trophies_button = sButton("MainMenu_TrophiesButton.png", UI_RECTANGLE);
  if (!options_button) options_button = sButton("MainMenu_OptionsButton.png", UI_RECTANGLE);
  if (!help_button) help_button = sButton("MainMenu_HelpButton.png", UI_RECTANGLE);
  if (!back_button) back_button = sButton("Back_button.png", UI_CIRCLE);
  // The four buttons stack 68 apart: 368, 436, 504 and 572.
  float y = 368;
  for (QC_AUTOBUTTON5* button : {career_button, trophies_button, options_button, help_button}) {
    button->fSetPos(h + 110, y);
    y += 68;
  }
  back_button->fSetPos(h + 44, 724);
  // Made once, starting on the career button.
  if (!left_panel_marker) {
    // No transform of its own: it stands on whichever button is selected.
    left_panel_marker = new QC_SPRITE(qcGAME->fResGetImage("Glow.png"));
    left_panel_marker->fSetAlienTransform(career_button->fGetTransform());
  }
}

void MAHJONG_GAME_MANAGER::UnSelectBtns() {
  for (QC_AUTOBUTTON5* button : {career_button, trophies_button, options_button, help_button})
    if (button) button->fUnSelect();
}

void MAHJONG_GAME_MANAGER::SelectBtn(QC_AUTOBUTTON5* button) {
  if (!button) return;
  button->fSelect();
  if (left_panel_marker) left_panel_marker->fSetAlienTransform(button->fGetTransform());
}

// Returns 0 on every path.
int32_t MAHJONG_GAME_MANAGER::UpdateLeftPanel() {
  // One step of the count for the whole process: it only ever shrinks (see the step below).
  static float incr = 0;
  // incr takes count_step once per process and then keeps its value across counts.
  static bool incrSet = false;
  if (!left_panel_back || !profile) return 0;
  // While a general box asks or tells something, the panel stands still.
  if (general_box && (general_box->fIsShowYN() || general_box->fIsShowOK())) return 0;
  const QS_POINT size = ScreenSize();

  if (rank_flash) {
    flashrank_timer += sfDt;
    if (flashrank_timer > flashrank_duration) {
      flashrank_timer = 0;
      rank_flash = false;
    }
  }

  // The count waits count_delay, then waits count_step_delay before each step. A step raises money
  // by incr and experience by one.
  if (counting) {
    if (count_delay > count_delay_timer) {
      count_delay_timer += sfDt;
    } else if (count_step_delay > count_step_timer) {
      count_step_timer += sfDt;
    } else {
      if (!incrSet) {
        incr = static_cast<float>(count_step);
        incrSet = true;
      }
      const int32_t targetMoney = profile->money;
      const int32_t targetXp = fWholeInt(profile->XP);
      if (shown_money < targetMoney) {
        // When one step would cover the whole target, it becomes 40% of what is left. For example,
        // from 0 toward 100 with incr 150, incr becomes 40 and the count shows 40, 80, then 100.
        if (incr >= static_cast<float>(targetMoney))
          incr = static_cast<float>(int64_t{targetMoney} - shown_money) * 0.4f;
        // At least one a step, never past the target: the count always ends.
        shown_money = static_cast<int32_t>(
            std::min<int64_t>(targetMoney, int64_t{shown_money} + std::max(1, fWholeInt(incr))));
        menus::Play("money.ogg");
      }
      if (shown_xp < targetXp) ++shown_xp;
      // Ranks and trophies are checked on every step of the count.
      CheckRankAndXP(true);
      CheckTrophies(47);
      count_step_timer = 0;
      // The count stops only when both money and experience have reached their targets.
      if (shown_money >= targetMoney && shown_xp >= targetXp) counting = false;
    }
  }

  // The panel pieces and buttons move together in x, and nothing is clicked while they slide.
  if (panel_slide.isActive()) {
    const float d = panel_slide.Update(sfDt) - left_panel_back->fGetPos().x;
    for (QC_SPRITE* sprite : {left_panel_back, left_panel_strip, left_panel_top, xp_box, xp_bar, money_box})
      menus::MoveBy(sprite, d, 0);
    for (QC_AUTOBUTTON5* button : {career_button, trophies_button, options_button, help_button, back_button})
      button->fSetPos(button->fGetPos().x + d, button->fGetPos().y);
    return 0;
  }
  // When the panel has slid out past -2, the screen change takes place.
  if (left_panel_back->fGetPos().x < -2) {
    counting = false;
    SwitchTonewGameState();
  }

  bool menuChange = false;
  if (career_button->fUpdate() == BUTTON_CLICKED) {
    menus::Play("button_click.ogg");
    UnSelectBtns();
    SelectBtn(career_button);
    next_state = GAME_STATE_PACKS;
    menuChange = true;
  }
  if (help_button->fUpdate() == BUTTON_CLICKED) {
    menus::Play("button_click.ogg");
    fEventShowHelp();
  }
  if (trophies_button->fUpdate() == BUTTON_CLICKED) {
    menus::Play("button_click.ogg");
    // If the trophy screen is already showing, nothing else happens.
    LoadTrophies();
    if (game_state == GAME_STATE_TROPHIES) return 0;
    UnSelectBtns();
    SelectBtn(trophies_button);
    // The trophy screen opens on page 1, with the arrow placed as for the level buttons.
    if (trophies_page == 2) trophies_page = 1;
    if (page_arrow) {
      const std::wstring caption = page + L" %i/2";
      const int length = regular_font ? regular_font->GetLineLen(caption.c_str()) : 0;
      page_arrow->fGetSprite()->fSetTexture(right_arrow_picture);
      page_arrow->fSetPos(static_cast<float>(size.x / 2 + 65 + length / 2 + 30), static_cast<float>(size.y - 37));
    }
    next_state = GAME_STATE_TROPHIES;
    menuChange = true;
  }
  if (options_button->fUpdate() == BUTTON_CLICKED) {
    menus::Play("button_click.ogg");
    fEventShowOptions();
    return 0;
  }
  // Back from the level buttons returns to the packs. From anywhere else it slides the panel 300
  // left, fades and heads for the title.
  if (back_button->fUpdate() == BUTTON_CLICKED) {
    menus::Play("button_click.ogg");
    if (game_state == GAME_STATE_LEVEL_BUTTONS) {
      next_state = GAME_STATE_PACKS;
    } else {
      if (screen_mask) screen_fade.Start(screen_mask, _fade_in_out_time, true);
      const float x = left_panel_back->fGetPos().x;
      panel_slide.Start(x, x - 300, _fade_in_out_time);
      next_state = GAME_STATE_TITLE;
      counting = false;
    }
    menuChange = true;
  }

  // The page being left slides out to the right: trophies to 1200 past the screen's width, level
  // buttons to 1590 with a fade, and packs to 1650.
  if (menuChange) {
    if (game_state == GAME_STATE_TROPHIES && trophies_shelf) {
      page_slide.Start(trophies_shelf->fGetPos().x, static_cast<float>(size.x + 1200), _fade_in_out_time);
    } else if (game_state == GAME_STATE_LEVEL_BUTTONS && level_buttons[0]) {
      page_slide.Start(level_buttons[0]->fGetPos().x, 1590, _fade_in_out_time);
      if (screen_mask) screen_fade.Start(screen_mask, _fade_in_out_time, true);
    } else if (game_state == GAME_STATE_PACKS && !pack_buttons.empty()) {
      page_slide.Start(pack_buttons[0]->button->fGetPos().x, 1650, _fade_in_out_time);
    }
  }
  return 0;
}

// Order: back, strip, marker, buttons, then the top layer over them and the boxes.
void MAHJONG_GAME_MANAGER::RenderLeftPanel() {
  if (!left_panel_back) return;
  const MAHJONG_CONSTS* config = MAHJONG_CONSTS::GetInstance();
  left_panel_back->fRender();
  left_panel_strip->fRender();
  if (left_panel_marker) left_panel_marker->fRender();
  for (QC_AUTOBUTTON5* button : {career_button, trophies_button, options_button, help_button, back_button})
    button->fRender();
  left_panel_top->fRender();
  xp_box->fRender();
  xp_bar->fRender();
  money_box->fRender();

  // While counting, the shown values are drawn; otherwise the profile's values are.
  const int32_t money = counting ? shown_money : (profile ? profile->money : 0);
  const int32_t xp = counting ? shown_xp : (profile ? fWholeInt(profile->XP) : 0);
  const QS_VECTOR2 moneyAt = money_box->fGetPos();
  const float moneyY = moneyAt.y - money_box->fGetHeight() / 16 + 7;
  if (stroke_font) {
    stroke_font->fSetColor(counting ? config->color_title : config->color_money);
    menus::DrawText(stroke_font, moneyAt.x, moneyY, std::to_wstring(money));
    // Over flashrank_duration, the rank name grows from nothing to flashrank_scale while its alpha
    // falls from 255. Halfway through, alpha is 127.
    if (rank_flash && flashrank_duration > 0) {
      const float t = flashrank_timer / flashrank_duration;
      const uint32_t alpha = static_cast<uint32_t>((1 - t) * 255) & 0xFFu;
      stroke_font->fSetColor((config->color_title & 0x00FFFFFFu) | (alpha << 24));
      stroke_font->fSetSize(t * flashrank_scale);
      menus::DrawText(stroke_font, moneyAt.x, moneyY, rank_display_name);
      stroke_font->fSetSize(1);
    }
  }
  if (regular_font) {
    // The font's hot spot is put back as it was.
    const QETEC::HOT_SPOT kept = regular_font->fGetHotSpot();
    regular_font->fSetHotSpot(QETEC::CENTER);
    regular_font->fSetColor(config->color_score);
    const QS_VECTOR2 box = xp_box->fGetPos();
    menus::DrawText(regular_font, box.x, box.y - 16, rank_display_name);
    regular_font->fSetHotSpot(kept);
  }
  // Experience out of the next rank's threshold is shown only while a higher rank exists.
  if (next_rank_xp != 0) {
    const QS_VECTOR2 bar = xp_bar->fGetPos();
    menus::DrawText(stroke_font, bar.x, bar.y + 3, std::to_wstring(xp) + L"/" + std::to_wstring(next_rank_xp));
  }
  if (bold_font) bold_font->fSetColor(config->color_buttons);
  const std::pair<QC_AUTOBUTTON5*, const std::wstring*> captions[] = {
      {career_button, &career}, {help_button, &help}, {trophies_button, &trophies}, {options_button, &options}};
  for (const auto& [button, text] : captions)
    menus::DrawText(bold_font, button->fGetPos().x + 15, button->fGetPos().y + 5, *text);
}

void MAHJONG_GAME_MANAGER::CheckRankAndXP(bool announce) {
  if (!profile) return;
  // While the count runs the panel shows the counted experience: ranks and packs follow it.
  const float xp = counting ? static_cast<float>(shown_xp) : profile->XP;
  // A pack's stars are the whole-number average of its levels with a result of 0 or more. For
  // example, 3, 2 and 2 give 2.
  for (size_t i = 0; i < pack_buttons.size() && i < PLAYER_PROFILE::PACKS; ++i) {
    PACK_BTN* record = pack_buttons[i];
    record->avgStars = 0;
    if (!record->button || record->button->fGetState() == QETEC::BTNSTATE_INACTIVE) continue;
    int sum = 0, played = 0;
    for (int result : profile->levels[i])
      if (result >= 0) sum += result, ++played;
    record->avgStars = played ? sum / played : 0;
  }

  pugi::xml_document doc;
  menus::ReadProfile(profile_path, &doc);  // an unreadable file reads as no ranks
  // The walk takes ranks in file order and stops at the first that needs more experience. With
  // ranks at 0, 100 and 250 and xp 120, the rank is 100 and next_rank_xp is 250.
  pugi::xml_node rank = doc.child("ranks").first_child();
  next_rank_xp = 0;
  for (pugi::xml_node next = rank.next_sibling(); next; next = next.next_sibling()) {
    if (next.attribute("xp").as_float() > xp) {
      next_rank_xp = next.attribute("xp").as_int();
      break;
    }
    rank = next;
  }

  if (xp_bar && xp_bar->fGetTexture()) {
    const int full = xp_bar->fGetTexture()->fGetWidth();
    const float from = rank.attribute("xp").as_float();
    const float span = static_cast<float>(next_rank_xp) - from;
    // The top rank (or ranks that do not rise) shows a full bar; the width never leaves 0..full.
    float width = static_cast<float>(full);
    // Continuing the example with a 300 wide bar: (120 - 100) / 150 * 300 = 40.
    if (span > 0) width = std::clamp((xp - from) / span * static_cast<float>(full), 0.0f, static_cast<float>(full));
    xp_bar->fSetSize(static_cast<float>(static_cast<int>(width)),
                     static_cast<float>(xp_bar->fGetTexture()->fGetHeight()));
    xp_bar->fTile();
  }

  // At most one pack is unlocked per call. It is the first closed pack, not already broken open,
  // whose threshold the experience reaches and whose previous pack's last level has a result above
  // 0. The unlock is saved at once.
  if (announce) {
    for (size_t n = 2; n <= pack_buttons.size() && n <= PLAYER_PROFILE::PACKS; ++n) {
      PACK_BTN* record = pack_buttons[n - 1];
      if (!record->button || record->button->fGetState() != QETEC::BTNSTATE_INACTIVE || record->lockBreak) continue;
      if (static_cast<float>(record->xpThreshold) > xp) continue;
      if (profile->levels[n - 2][PLAYER_PROFILE::LEVELS_PER_PACK - 1] <= 0) continue;
      record->lockBreak = true;
      flash_lock_timer = 0;
      record->btnFlash = true;
      profile->packs[n - 1] = 1;
      profile->lastlevel = 1;
      profile->lastpack = static_cast<int>(n);
      GlowLevel(1);
      GlowPack(static_cast<int32_t>(n));
      profile->SaveToXML(profile_path.c_str());
      break;
    }
    // An announcing call always starts the rank flash, whether or not the rank changed.
    rank_flash = true;
    flashrank_timer = 0;
  }
  rank_key = rank.attribute("title").value();
  rank_display_name = rankNames[rank_key];
}

void MAHJONG_GAME_MANAGER::GlowPack(int32_t n) {
  // Numbers out of range are clamped to the first or last pack.
  n = std::clamp(n, 1, PLAYER_PROFILE::PACKS);
  if (pack_glow && static_cast<size_t>(n) <= pack_buttons.size() && pack_buttons[n - 1]->button) {
    const QS_VECTOR2 at = pack_buttons[n - 1]->button->fGetPos();
    pack_glow->fSetPos(at.x, at.y, 0);
  }
}

void MAHJONG_GAME_MANAGER::GlowLevel(int32_t n) {
  // Numbers out of range are clamped to the first or last level.
  n = std::clamp(n, 1, PLAYER_PROFILE::LEVELS_PER_PACK);
  if (level_glow && level_buttons[n - 1]) {
    const QS_VECTOR2 at = level_buttons[n - 1]->fGetPos();
    level_glow->fSetPos(at.x, at.y, 0);
  }
}
