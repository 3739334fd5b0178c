/*
 * Builds the single configuration object on first use, from "consts.xml" and then the "effects"
 * element of "fx_params.xml". Numbers, flags and colours pass through small readers that turn
 * absent or malformed text into 0, false or a fixed fallback. Profile folder names are checked
 * when the path is put together, so a bad name cannot lead outside the application-data folder.
 */
#include "game/MAHJONG_CONSTS.h"

#include <cmath>
#include <cstring>
#include <pugixml.hpp>

#include "_src/QSTRINGS.h"
#include "framework/SERVICE/QGAME.h"
#include "game/MAHJONG_NUMBERS.h"
#include "platform/QFILESYS.h"

using namespace QEL;

float _fade_in_out_time = 0;
float _show_level_time = 0;
float _hide_level_time = 0;

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t SHADOW = 0x22000000;
constexpr int32_t PANEL_OFFSCREEN_Y = -300;

// A colour attribute of "colors": hexadecimal text; missing or empty gives the colour's default.
uint32_t readColor(const pugi::xml_node& colors, const char* name, uint32_t fallback) {
  const char* text = colors.attribute(name).value();
  return text[0] ? TOOLS::STRINGS::fStringToHex(text) : fallback;
}

// A profile folder name that cannot leave the folder above it.
std::string safeFolder(const std::string& name) {
  // "../x" and "a/b" give "mahjong", while "My Studio" is kept.
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
    return "mahjong";
  return name;
}

}  // namespace

MAHJONG_CONSTS* MAHJONG_CONSTS::GetInstance() {
  // Constructed once, on the first call. If qcGAME or the resource loader is not up yet, every
  // field keeps its default for the rest of the run.
  static MAHJONG_CONSTS instance;
  return &instance;
}

float MAHJONG_CONSTS::ReadNumber(const char* text) {
  // A number beyond the float's range counts as none.
  const float value = fLeadingDecimalFloat(text);
  // A result of infinity or NaN becomes 0, as a missing attribute does.
  return std::isfinite(value) ? value : 0;
}

// A null text reads false, and so do "True" and "1".
bool MAHJONG_CONSTS::ReadFlag(const char* text) { return text && std::strcmp(text, "true") == 0; }

MAHJONG_CONSTS::MAHJONG_CONSTS() {
  QC_GAME* game = qcGAME;
  if (!game || !qcRESOUCES) return;
  pugi::xml_document* document = game->fResGetXmlDocument("consts.xml");
  // Without consts.xml the effects file is not read either, and all fields stay at their defaults.
  if (!document) return;

  const pugi::xml_node root = document->child("mahjong_consts");
  // Each helper reads one attribute of the root. A missing attribute reads as empty text, which
  // gives "", 0 or false.
  auto text = [&](const char* name) { return std::string(root.attribute(name).value()); };
  auto number = [&](const char* name) { return ReadNumber(root.attribute(name).value()); };
  auto flag = [&](const char* name) { return ReadFlag(root.attribute(name).value()); };

  sInitColors(root.child("colors"));
  panel_offscreen_y = PANEL_OFFSCREEN_Y;
  company_name = text("company_name");
  documents_folder_name = text("documents_folder_name");

  // The marker counts only as a file; its contents are never read.
  const std::string marker = std::string(qcFILESYS->fGetCurrentDirectory()) + "/cheating.txt";
  // The marker lies in the current directory; a folder of that name does not count.
  cheating = game->fFileIsItemExist(marker) == ITEM_FILE;

  window_header = text("window_header");
  blend_multiply = flag("blend_multiply");
  // Never taken from the file.
  show_fps = false;
  music = flag("MUSIC");
  sound = flag("SOUND");
  trophies_store_header_text_space = number("trophies_store_header_text_space");
  save_folder_studio = text("save_folder_studio");
  save_folder_game = text("save_folder_game");
  ability_tip_lvl1 = number("ability_tip_lvl1");
  ability_tip_lvl2 = number("ability_tip_lvl2");
  ability_tip_lvl3 = number("ability_tip_lvl3");
  ability_tip_lvl4 = number("ability_tip_lvl4");
  multiplier_sound_delay = number("multiplier_sound_delay");
  pack_level_highlight = number("pack_level_highlight");
  tutorial_flickering = number("tutorial_flickering");
  storebtn_flickering = number("storebtn_flickering");
  comics_fadein_speed = number("comics_fadein_speed");
  pause_fade_in_out = number("pause_fade_in_out");
  ability_show_tip_flickering = number("ability_show_tip_flickering");
  // Freed before the effects file is requested; the values read were already copied into fields.
  game->fResFreeXmlDocument(document);

  pugi::xml_document* effects = game->fResGetXmlDocument("fx_params.xml");
  if (!effects) return;
  ReadEffects(effects->child("effects"));
  game->fResFreeXmlDocument(effects);
}

void MAHJONG_CONSTS::ReadEffects(const pugi::xml_node& fx) {
  auto read = [&fx](const char* element, const char* attribute) {
    return ReadNumber(fx.child(element).attribute(attribute).value());
  };
  remove_chip_bezier_durration = fEffectSeconds(read("remove_chip_bezier_durration", "val"));
  chip_trail_frequency = fEffectSeconds(read("tilestrail", "chip_trail_frequency"));
  // Kept as read (a fraction too); the trail cuts it to whole points.
  chip_trail_length = fClampNumber(read("tilestrail", "chip_trail_length"), 0, EFFECT_MAX_COUNT);
  remove_chip_level_complete = fEffectSeconds(read("remove_chip_level_complete", "val"));
}

void MAHJONG_CONSTS::sInitColors(const pugi::xml_node& colors) {
  // Without "colors" every colour that has a default takes it; the last two have none and stay 0.
  color_buttons = readColor(colors, "buttons", WHITE);
  color_help = readColor(colors, "help", WHITE);
  color_money = readColor(colors, "money", WHITE);
  color_players_list = readColor(colors, "players_list", WHITE);
  color_player_name = readColor(colors, "player_name", WHITE);
  color_score = readColor(colors, "score", WHITE);
  color_text = readColor(colors, "text", WHITE);
  color_title = readColor(colors, "title", WHITE);
  color_w_title = readColor(colors, "w_title", WHITE);
  color_w_shadow = readColor(colors, "w_shadow", SHADOW);
  color_game_points = readColor(colors, "game_points", WHITE);
  // Without an attribute, these two are 0.
  color_end_level_task = readColor(colors, "end_level_task", 0);
  color_start_comix_text = readColor(colors, "start_comix_text", 0);
}

std::string MAHJONG_CONSTS::GetProfileFolder() const {
  // No file system or no safe directory gives an empty path, which callers must check before
  // building on it.
  const char* data = qcFILESYS ? qcFILESYS->fGetSafeDirectory() : nullptr;
  if (!data) return {};
  // A company_name of "Studio" with an empty documents_folder_name gives <data>/Studio/mahjong.
  return std::string(data) + "/" + safeFolder(company_name) + "/" + safeFolder(documents_folder_name);
}
