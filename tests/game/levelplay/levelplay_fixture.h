#pragma once
// A loaded game with a small hand-made level 1 of pack 1 on a 48 x 64 tile set with 4-pixel layer
// offsets (board origin (30, 19)), the scores of pack 1 and every text the level screens draw; the
// player who takes the steps through the panels and the board is support/game/level_player.h.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/gui/QAUTOBUTTON.h"
#include "game/GAME_MENU.h"
#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/PLAYER_PROFILE.h"
#include "game/program/program_fixture.h"
#include "support/game/level_player.h"
#include "platform/QVKEYS.h"

using QEL::QVK_ESCAPE;
using QEL::QVK_RETURN;

namespace levelplay_test {

using game_test::LevelPlayer;

// One player with nothing earned yet; her shuffle is charged at a level's start when `shuffleCharged`.
inline std::string onePlayer(bool shuffleCharged = false, bool tutorial = false) {
  return std::string("<?xml version=\"1.0\"?>\n<lastplayer lpname=\"Ann\" />\n") +
         "<packs>\n\t<pack id=\"1\" name=\"Flourishing Lotus\" rank=\"Candidate\" price=\"0\" />\n</packs>\n"
         "<ranks>\n\t<rank title=\"Candidate\" xp=\"0\" />\n</ranks>\n"
         "<player name=\"Ann\" totalscore=\"0\" tileset=\"2\" money=\"0\" XP=\"0\" rank=\"0\" ability_slots=\"1\""
         " bonus_slots=\"1\" totaltilesremoved=\"0\" totalbonusused=\"0\" custom_cursor=\"false\" full_screen=\"false\""
         " sound_volume=\"0.5\" music_volume=\"0.5\" seen_start_comics=\"true\" DoTilesShadowing=\"false\""
         " seen_end_comics=\"false\" tutorial_show=\"" +
         (tutorial ? "true" : "false") +
         "\" show_shop_msg=\"false\" lastlevel=\"1\" lastpack=\"1\" sessionscount=\"1\">\n"
         "\t<bonuses slot1=\"2\" slot2=\"0\" slot3=\"0\">\n"
         "\t\t<bonus name=\"allclickable\" id=\"1\" recover=\"10\" impr=\"0\" set=\"0\" />\n"
         "\t\t<bonus name=\"tosschips\" id=\"2\" recover=\"10\" impr=\"0\" set=\"" +
         (shuffleCharged ? "1" : "0") +
         "\" />\n"
         "\t</bonuses>\n"
         "\t<abilities slot1=\"0\" slot2=\"0\" slot3=\"0\" />\n"
         "\t<trophies />\n\t<packs id1=\"\" />\n\t<levels />\n</player>\n";
}

// One tile of a level file, in half-tile units.
struct TILE {
  int posx, posy, layer, type;
  bool special = false;
  bool bonus = false;
};

inline std::string levelFile(const std::vector<TILE>& tiles, const std::string& tasks = "") {
  std::string xml = "<tiles specsTotal=\"0\" tilesDistance=\"0\">";
  for (const TILE& t : tiles) {
    xml += "<tile posx=\"" + std::to_string(t.posx) + "\" posy=\"" + std::to_string(t.posy) + "\" level=\"" +
           std::to_string(t.layer) + "\" type=\"" + std::to_string(t.type) + "\" fixed=\"true\"";
    if (t.special) xml += " isspecial=\"true\"";
    if (t.bonus) xml += " isbonus=\"true\"";
    xml += "/>";
  }
  return xml + "</tiles><suits digits=\"true\" dots=\"true\"/>" + tasks;
}

// Four tiles in a row at screen x 126, 174, 222, 270 and y 211: the outer two are a special pair.
inline std::vector<TILE> fourInARow() {
  return {{4, 6, 0, 0, true}, {6, 6, 0, 1}, {8, 6, 0, 1}, {10, 6, 0, 0, true}};
}

// Every text the level screens draw; `changed` replaces the texts of some keys.
inline std::vector<std::pair<std::string, std::string>> levelTexts(
    const std::vector<std::pair<std::string, std::string>>& changed = {}) {
  std::vector<std::pair<std::string, std::string>> rows = {
      {"level_start", "Level goals"},  {"task_special", "Specials %i"}, {"task_money", "Money %s"},
      {"task_moves", "Moves %s"},      {"task_time", "Time %s"},        {"level_end", "Level done"},
      {"endlvl_best_score", "Best"},   {"endlvl_current_score", "Now"}, {"endlvl_score", "%i points"},
      {"level_fail", "No moves left"}, {"no_moves_but_bonus", "Shuffle?"}, {"want2quit", "Leave?"},
      {"restartlevel", "Restart?"},    {"skiptutorial", "Skip the tutorial?"},
      {"pleaseclickanywhere", "Click anywhere"}};
  for (int n = 1; n <= 10; ++n) rows.emplace_back("tut" + std::to_string(n), "Message " + std::to_string(n));
  for (auto& row : rows)
    for (const auto& [key, text] : changed)
      if (row.first == key) row.second = text;
  return rows;
}

inline void writeLevelGame(const game_test::GameHarness& game, const std::string& level,
                           const std::string& profileTemplate = onePlayer(),
                           const std::vector<std::pair<std::string, std::string>>& changedTexts = {}) {
  program_test::GAME_FILES files;
  files.profileTemplate = profileTemplate;
  files.texts = levelTexts(changedTexts);
  program_test::writeGame(game, files);
  game.write("XML/config/fx_params.xml",
             R"(<effects><fade_in_out_time val="0.1"/><show_level_time val="0.1"/><hide_level_time val="0.1"/>)"
             R"(<increment_money_and_xp effect_delay="0.05" incr_delay="0.01" increment="100"/>)"
             R"(<lvlbtn_unblock incr_to_scale="1.5" incr_time="0.05" fade_time="0.05"/>)"
             R"(<browse_screens_speed trophy="0.1" levels="0.1"/><flashrank duration="0.1" scale="2"/>)"
             R"(<stars_blob duration="0.1" amplitude="0.3" frequency="8" decay="4" delayTime="0.05"/>)"
             R"(<remove_chip_bezier_durration val="0.2"/><remove_chip_bezier_end val_x="900" val_y="0"/>)"
             R"(<remove_chip_bezier_mid val_x="500" val_y="100"/><pts_delay_time val="0.1"/>)"
             R"(<pts_fade_time val="0.1"/><show_layers_delay val="0.01"/></effects>)");
  game.write("tiles.xml",
             R"(<tiles layer_offsetX="4" layer_offsetY="4" shadow_offsetX="2" shadow_offsetY="2" sizeX="48")"
             R"( sizeY="64"><set name="2" pic="sheet.png" options_btn="sheet_btn.png"/></tiles>)"
             R"(<layout rows="12" columns="20"/>)");
  game.write("balance.xml",
             R"(<multiplier multi_bonus="1" multi_pair="2" multi_incr_ap="5" multi_time_decr="20"/>)"
             R"(<packs><pack id="1" score_one="5" score_pair="10" score_one_spec="25" score_pair_spec="50")"
             R"( score_end_level="5" xp1="1" xp2="2" xp3="3"/></packs>)");
  game.write("pk1lv1.xml", level);
}

// Opens level 1, confirms the panel and plays its special pair (the outer two of four in a row).
inline bool playThrough(LevelPlayer& player) {
  return player.toLevelButtons() && player.openLevel(1) && player.startPlay() &&
         (player.clickAt(126, 211), player.clickAt(270, 211), true);
}

}  // namespace levelplay_test
