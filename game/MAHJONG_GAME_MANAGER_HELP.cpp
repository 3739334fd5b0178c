// The help panel: four pages of pictures and texts over "Credits_back.png".
#include <pugixml.hpp>
#include <string>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/SERVICE/QLOCALIZATION.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_MENU_TOOLS.h"
#include "game/MAHJONG_TILESET.h"
#include "game/PLAYER_PROFILE.h"
#include "platform/QINPUT.h"
#include "platform/QRENDER.h"
#include "platform/QVKEYS.h"

using namespace QEL;

namespace {

// The example tiles of page 1: two pairs, then the two groups of four that match within the group.
constexpr int HELP_FACES[12] = {4, 14, 14, 4, 41, 40, 39, 38, 37, 36, 35, 34};

struct HELP_PAGE {
  const char* header;
  int first, last;  // help_text_N keys
};
constexpr HELP_PAGE HELP_PAGES[4] = {
    {"help_header_1", 1, 3}, {"help_header_1", 4, 6}, {"help_header_2", 7, 10}, {"help_header_3", 11, 12}};

}  // namespace

void MAHJONG_GAME_MANAGER::LoadHelpPanel() {
  const QS_POINT size = ScreenSize();
  const float offscreen = static_cast<float>(MAHJONG_CONSTS::GetInstance()->panel_offscreen_y);
  help_panel = new QC_SPRITE(qcGAME->fResGetImage("Credits_back.png"));
  help_panel->fSetPos(static_cast<float>(size.x / 2), offscreen, 0);
  const float px = help_panel->fGetPos().x, py = help_panel->fGetPos().y;
  const float pw = help_panel->fGetWidth(), ph = help_panel->fGetHeight();
  help_next_button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("RightPoint_smoll.png"), nullptr, UI_CIRCLE, 0, 0);
  help_next_button->fSetPos(px + 85, py + ph / 2 - 40);
  help_prev_button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("LeftPoint_smoll.png"), nullptr, UI_CIRCLE, 0, 0);
  help_prev_button->fSetPos(px - 80, py + ph / 2 - 40);
  help_ok_button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("Ok_middle.png"), nullptr, UI_CIRCLE, 0, 0);
  help_ok_button->fSetPos(px - pw / 2 + 80, py + ph / 2 - 80);
  help_page = 1;

  if (help_pictures.empty()) {
    // Without "tiles.xml" the tile geometry keeps its defaults and the tile pictures show the default
    // texture.
    std::string sheet;
    if (const pugi::xml_document* tiles = qcGAME->fResGetXmlDocument("tiles.xml")) {
      const pugi::xml_node root = tiles->child("tiles");
      if (root) {
        _layout_chip_width = root.attribute("sizeX").as_int();
        _layout_chip_height = root.attribute("sizeY").as_int();
        _chip_offset_x = root.attribute("layer_offsetX").as_int();
        _chip_offset_y = root.attribute("layer_offsetY").as_int();
      }
      const std::string name = profile ? profile->tileset : std::string();
      sheet = root.find_child_by_attribute("set", "name", name.c_str()).attribute("pic").value();
    }
    const float tw = static_cast<float>(_layout_chip_width), th = static_cast<float>(_layout_chip_height);
    const float bodyW = tw + 2 * static_cast<float>(_chip_offset_x);
    const float bodyH = th + 2 * static_cast<float>(_chip_offset_y);
    const auto picture = [&](const std::string& image, int columns, int rows, int cell, float w, float h) {
      auto* sprite = new QC_SPRITE(qcGAME->fResGetImage(image));
      if (columns > 0) sprite->fSetFrame(columns, rows, cell);
      if (w > 0) sprite->fSetSize(w, h);
      sprite->fCalculateHotSpot(QETEC::CENTER, 0, 0);
      help_pictures.push_back(sprite);
      return sprite;
    };
    const auto textureSize = [](const std::string& image) {
      const QS_TEXTURE* texture = qcGAME->fResGetImage(image);
      return texture ? texture->size : QS_POINT{};
    };
    picture("mult_back.png", 5, 7, 32, 66, 66);
    picture(sheet, 9, 6, 42, bodyW, bodyH);
    picture(sheet, 9, 6, 43, bodyW, bodyH);
    picture(sheet, 9, 6, 44, bodyW, bodyH);
    const QS_POINT sheetSize = textureSize(sheet);
    picture(sheet, 0, 0, 0, static_cast<float>(sheetSize.x / 9), static_cast<float>(sheetSize.y / 6));
    for (const char* icon : {"Time_icon.png", "Step_icon.png", "Special_icon.png", "Money_icon.png"})
      picture(icon, 0, 0, 0, 0, 0);
    for (const char* strip : {"Skill_01_small.png", "Bonus_01_small.png"}) {
      const QS_POINT stripSize = textureSize(strip);
      picture(strip, 5, 1, 1, static_cast<float>(stripSize.x / 5), static_cast<float>(stripSize.y));
    }
    picture("Skill3_s.png", 0, 0, 0, 0, 0);
    picture("Bonus1_2s.png", 0, 0, 0, 0, 0);
  }

  help_page = 1;
  help_header.clear();
  help_texts.clear();
  const auto text = [this](const std::string& key) {
    return loc_table ? pugi::as_wide(loc_table->fGetValue(key.c_str())) : std::wstring();
  };
  help_header = text(HELP_PAGES[0].header);
  for (int k = HELP_PAGES[0].first; k <= HELP_PAGES[0].last; ++k) help_texts.push_back(text("help_text_" + std::to_string(k)));

  const float tw = static_cast<float>(_layout_chip_width), th = static_cast<float>(_layout_chip_height);
  for (MAHJONG_CHIP* chip : help_chips) delete chip;
  help_chips.clear();
  for (int n = 0; n < 12; ++n) {
    const int r = n / 4, c = n % 4;
    const QS_VECTOR2 at(static_cast<float>(size.x / 2) - pw / 2 + static_cast<float>(3 + c) * tw,
                        offscreen - 2 * th + 2 * static_cast<float>(r) * th);
    auto* chip = new MAHJONG_CHIP(help_pictures[4], at, 0, false, false);
    chip->SetType(HELP_FACES[n]);
    help_chips.push_back(chip);
  }
}

void MAHJONG_GAME_MANAGER::UpdateHelpPanel() {
  if (!help_open || !help_panel) return;
  const float offscreen = static_cast<float>(MAHJONG_CONSTS::GetInstance()->panel_offscreen_y);
  if (panel_slide.isActive()) {
    const float d = panel_slide.Update(sfDt) - help_panel->fGetPos().y;
    const QS_VECTOR2 at = help_panel->fGetPos();
    help_panel->fSetPos(at.x, at.y + d, 0);
    for (QC_AUTOBUTTON5* button : {help_next_button, help_prev_button, help_ok_button})
      button->fSetPos(button->fGetPos().x, button->fGetPos().y + d);
    for (MAHJONG_CHIP* chip : help_chips) chip->SetPos(chip->GetPos().x, chip->GetPos().y + d);
    return;
  }
  if (help_panel->fGetPos().y < 0) help_open = false;
  if (help_ok_button->fUpdate() == BUTTON_CLICKED || qcINPUT->fKeyUp(QVK_RETURN) || qcINPUT->fKeyUp(QVK_ESCAPE)) {
    menus::Play("button_click.ogg");
    panel_slide.Start(help_panel->fGetPos().y, offscreen, _fade_in_out_time);
    if (screen_mask) screen_fade.Start(screen_mask, _fade_in_out_time, false);
  }
  const int32_t before = help_page;
  if (help_page >= 1 && help_page <= 3 && help_next_button->fUpdate() == BUTTON_CLICKED) {
    menus::Play("button_click.ogg");
    ++help_page;
  }
  if (help_page > 1 && help_prev_button->fUpdate() == BUTTON_CLICKED) {
    menus::Play("button_click.ogg");
    --help_page;
  }
  if (help_page == before) return;
  const HELP_PAGE& shown = HELP_PAGES[help_page - 1];
  const auto text = [this](const std::string& key) {
    return loc_table ? pugi::as_wide(loc_table->fGetValue(key.c_str())) : std::wstring();
  };
  help_texts.clear();
  help_header = text(shown.header);
  for (int k = shown.first; k <= shown.last; ++k) help_texts.push_back(text("help_text_" + std::to_string(k)));
}

void MAHJONG_GAME_MANAGER::RenderHelpPanel() {
  if (!help_open || !help_panel) return;
  const QS_POINT size = ScreenSize();
  const MAHJONG_CONSTS* config = MAHJONG_CONSTS::GetInstance();
  if (screen_mask) screen_mask->fRender();
  help_panel->fRender();
  if (help_page >= 1 && help_page <= 3) help_next_button->fRender();
  if (help_page >= 2 && help_page <= 4) help_prev_button->fRender();
  help_ok_button->fRender();
  const float px = help_panel->fGetPos().x, py = help_panel->fGetPos().y;
  const float pw = help_panel->fGetWidth(), ph = help_panel->fGetHeight();
  if (bold_font) {
    bold_font->fSetHotSpot(QETEC::CENTER);
    bold_font->fSetColor(config->color_title);
  }
  menus::DrawText(bold_font, static_cast<float>(size.x / 2), py - ph / 2 + 150, help_header);
  if (regular_font) {
    regular_font->fSetColor(config->color_text);
    regular_font->fSetHotSpot(QETEC::TOP_LEFT);
  }
  const float tw = static_cast<float>(_layout_chip_width), th = static_cast<float>(_layout_chip_height);
  const float halfTw = static_cast<float>(_layout_chip_width / 2);
  const auto textAt = [&](size_t n, float x, float y) {
    if (n < help_texts.size()) menus::DrawText(regular_font, x, y, help_texts[n]);
  };
  const auto draw = [&](size_t n, float x, float y) {
    if (n < help_pictures.size()) help_pictures[n]->fRender(QS_VECTOR2(x, y), 0, 1, 1);
  };
  switch (help_page) {
    case 1:
      for (size_t n = help_chips.size(); n-- > 0;) help_chips[n]->fRender(help_pictures[1], false, nullptr);
      for (size_t r = 0; r < 3 && 4 * r + 3 < help_chips.size(); ++r) {
        const QS_VECTOR2 at = help_chips[4 * r + 3]->GetPos();
        textAt(r, at.x + 2 * tw, at.y - halfTw);
      }
      break;
    case 2: {
      const float x = px - pw / 4;
      float y = py - ph / 4 + th;
      draw(0, x, y);
      if (regular_font) regular_font->fSetHotSpot(QETEC::CENTER);
      menus::DrawText(regular_font, x, y, L"x3");
      if (regular_font) regular_font->fSetHotSpot(QETEC::TOP_LEFT);
      textAt(0, x + th, y - halfTw);
      y += 2 * th;
      draw(2, x, y);
      textAt(1, x + th, y - halfTw);
      y += 2 * th;
      draw(3, x, y);
      textAt(2, x + th, y - halfTw);
      break;
    }
    case 3: {
      const float x = px - pw / 4;
      float y = py - ph / 4 + th + tw;
      const float e = static_cast<float>(static_cast<int>(help_pictures.size() > 5 ? help_pictures[5]->fGetHeight() / 4 : 0));
      for (size_t k = 0; k < 4; ++k) {
        draw(5 + k, x, y);
        textAt(k, x + th, y - e);
        y += th;
      }
      break;
    }
    case 4: {
      const float x = px - pw / 5, y = py - ph / 5;
      textAt(0, x + th, y - halfTw);
      draw(9, x, y);
      draw(11, x, y);
      const float y2 = py + 1.5f * (help_pictures.size() > 10 ? help_pictures[10]->fGetHeight() : 0);
      draw(10, x, y2);
      draw(12, x, y2);
      textAt(1, x + th, y2 - halfTw);
      break;
    }
    default:
      break;
  }
  if (regular_font) regular_font->fSetHotSpot(QETEC::CENTER);
  menus::DrawText(regular_font, px, py + ph / 2 - 40, page + L" " + std::to_wstring(help_page) + L"/4");
}
