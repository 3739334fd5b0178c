#pragma once
// The game's configuration: text colours, window title, profile folder names, sound and music switches,
// developer mode and effect timings, read once from "consts.xml" and four entries of "fx_params.xml" on
// the first GetInstance(). Fields are read directly; after construction only show_fps changes.
#include <cstdint>
#include <string>

namespace pugi {
class xml_node;
}

// Timings of the game manager's panels and board animations in seconds, read from "fx_params.xml" while
// the game loads; 0 until then.
extern float _fade_in_out_time;
extern float _show_level_time;
extern float _hide_level_time;

class MAHJONG_CONSTS {
 public:
  static MAHJONG_CONSTS* GetInstance();

  // How the configuration's number attributes read: the leading decimal number of the text, 0 when the
  // text does not begin with one (hexadecimal, "inf" and "nan" included).
  static float ReadNumber(const char* text);
  // Flags are true only for the exact text "true".
  static bool ReadFlag(const char* text);
  // The tile flight and trail values of the "effects" element of "fx_params.xml", each kept to its range.
  void ReadEffects(const pugi::xml_node& effects);

  // <application data>/<company_name>/<documents_folder_name>, where a folder name that is empty, "." or
  // "..", or holds a slash, is replaced by "mahjong" so the profile stays inside the application-data
  // folder. Empty when the environment names no application-data folder.
  std::string GetProfileFolder() const;

  std::string window_header;
  std::string company_name;
  std::string documents_folder_name;
  bool blend_multiply = false;
  bool show_fps = false;
  bool cheating = false;
  float pack_level_highlight = 0;
  float remove_chip_level_complete = 0;
  float ability_tip_lvl1 = 0;
  float ability_tip_lvl2 = 0;
  float ability_tip_lvl3 = 0;
  float ability_tip_lvl4 = 0;
  float comics_fadein_speed = 0;
  float remove_chip_bezier_durration = 0;
  float chip_trail_frequency = 0;
  float chip_trail_length = 0;
  float ability_show_tip_flickering = 0;
  float tutorial_flickering = 0;
  float storebtn_flickering = 0;
  float pause_fade_in_out = 0;
  float multiplier_sound_delay = 0;
  bool sound = false;
  bool music = false;
  float trophies_store_header_text_space = 0;
  int32_t panel_offscreen_y = 0;
  std::string save_folder_studio;
  std::string save_folder_game;
  uint32_t color_title = 0;
  uint32_t color_text = 0;
  uint32_t color_player_name = 0;
  uint32_t color_players_list = 0;
  uint32_t color_money = 0;
  uint32_t color_buttons = 0;
  uint32_t color_score = 0;
  uint32_t color_help = 0;
  uint32_t color_w_title = 0;
  uint32_t color_w_shadow = 0;
  uint32_t color_game_points = 0;
  uint32_t color_end_level_task = 0;
  uint32_t color_start_comix_text = 0;

  MAHJONG_CONSTS(const MAHJONG_CONSTS&) = delete;
  MAHJONG_CONSTS& operator=(const MAHJONG_CONSTS&) = delete;

 private:
  MAHJONG_CONSTS();
  ~MAHJONG_CONSTS() = default;
  void sInitColors(const pugi::xml_node& colors);
};
