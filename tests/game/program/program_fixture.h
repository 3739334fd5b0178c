#pragma once
// A small game the program can start on: configuration, effect timings, language choice, strings with
// the font keys, one font, the loading screen's description and the profile template. Pictures the
// game asks for and the fixture lacks come out as the renderer's default texture.
#include <string>
#include <utility>
#include <vector>

#include "game/profile/profile_fixture.h"
#include "support/game/game_harness.h"

namespace program_test {

// Every printable ASCII letter 8 x 8 on a 128 x 48 page.
inline std::string fontDescription() {
  std::string description = "<font><common lineHeight=\"8\"/><chars count=\"95\">";
  for (int code = 32; code < 127; ++code) {
    const int cell = code - 32;
    description += "<char id=\"" + std::to_string(code) + "\" x=\"" + std::to_string(cell % 16 * 8) + "\" y=\"" +
                   std::to_string(cell / 16 * 8) + "\" width=\"8\" height=\"8\" xoffset=\"0\" yoffset=\"0\"/>";
  }
  return description + "</chars></font>";
}

inline std::vector<std::pair<std::string, std::string>> fontKeys() {
  return {{"regular_font_fnt", "test.fnt"}, {"regular_font_png", "test.png"}, {"bold_font_fnt", "test.fnt"},
          {"bold_font_png", "test.png"},    {"bold_font_stroke_png", "test.png"}};
}

struct GAME_FILES {
  bool consts = true;
  bool strings = true;
  bool loadingScreen = true;
  std::string language = "en";          // the "lang" value of "game.xml"; empty: no "game.xml"
  std::string splashTime = "0";         // seconds each splash shows
  bool splash = false;                  // one splash picture
  std::string profileTemplate = profile_test::kTwoPlayers;
  std::vector<std::pair<std::string, std::string>> texts;  // rows of "strings.xml" before the font keys
};

inline void writeGame(const game_test::GameHarness& game, const GAME_FILES& files = {}) {
  if (files.consts)
    game.write("XML/config/consts.xml",
               R"(<mahjong_consts company_name="Moss" documents_folder_name="Gardens" window_header="Test game")"
               R"( MUSIC="false" SOUND="true"><colors title="FF112233" text="FF445566" buttons="FF778899")"
               R"( help="FFAABBCC"/></mahjong_consts>)");
  game.write("XML/config/fx_params.xml",
             R"(<effects><fade_in_out_time val="0.5"/><show_level_time val="0.6"/><hide_level_time val="0.7"/>)"
             R"(<increment_money_and_xp effect_delay="0.25" incr_delay="0.125" increment="-2.9"/>)"
             R"(<lvlbtn_unblock incr_to_scale="1.5" incr_time="0.3" fade_time="0.4"/>)"
             R"(<flash_pack_lock incr_to_scale="1.25" incr_time="0.2" fade_time="0.1"/>)"
             R"(<flash_pack_btn incr_to_scale="1.75" incr_time="0.35" fade_time="0.45"/>)"
             R"(<browse_screens_speed trophy="0.625" levels="0.375"/><flashrank duration="1.5" scale="2"/>)"
             R"(<stars_blob duration="0.6" amplitude="0.3" frequency="8" decay="4" delayTime="0.2"/></effects>)");
  if (files.loadingScreen) {
    std::string splashes = files.splash ? R"(<splash param="splash.png"/>)" : "";
    game.write("XML/config/loading_screen.xml", R"(<loading font="bold_font_fnt" time_per_splash=")" +
                                                    files.splashTime + R"(" percent_pos="512 560"><splashes>)" +
                                                    splashes + R"(</splashes><background param="back.png"/></loading>)");
    if (files.splash) game.writeInGameDirectory("splash.png", game_test::GameHarness::png(4, 4));
  }
  if (!files.language.empty())
    game.write("data/localization/game.xml", R"(<game><lang value=")" + files.language + R"("/></game>)");
  if (files.strings) {
    // The first row of a key wins: a test's rows come first.
    std::vector<std::pair<std::string, std::string>> rows = files.texts;
    for (const auto& row : fontKeys()) rows.push_back(row);
    game.write("data/localization/en/strings.xml", game_test::stringsTable(rows));
  } else {
    game.write("data/localization/en/readme.txt", "no strings");
  }
  game.write("data/fonts/test.fnt", fontDescription());
  game.write("data/fonts/test.png", game_test::GameHarness::png(128, 48));
  game.write("XML/config/default_player.xml", files.profileTemplate);
}

}  // namespace program_test
