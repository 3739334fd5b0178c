// The configuration read from "consts.xml" and "fx_params.xml". It is built once per process, so each
// case builds it in a child process of its own.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <string>

#include "framework/SERVICE/QGAME.h"
#include "framework/SERVICE/QRESOURCES.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_NUMBERS.h"
#include "platform/QFILESYS.h"
#include "support/game/game_harness.h"
#include "support/test_support.h"

using game_test::GameHarness;

namespace {

// Every setting the reader knows, some in forms that test the parsing: "True" for SOUND, "12abc"
// and "abc" as numbers, a leading blank and 0x in a colour, a nine-digit colour, and
// panel_offscreen_y, which the reader ignores.
constexpr const char* FULL_CONSTS = R"(<?xml version="1.0"?>
<mahjong_consts company_name="Moss Studio" documents_folder_name="Six Gardens" window_header="Mahjong: Six Gardens"
  blend_multiply="true" MUSIC="true" SOUND="True" trophies_store_header_text_space="0.5"
  save_folder_studio="studio" save_folder_game="game" ability_tip_lvl1="1" ability_tip_lvl2="2.5"
  ability_tip_lvl3="12abc" ability_tip_lvl4="abc" multiplier_sound_delay="0.25" pack_level_highlight="0.75"
  tutorial_flickering="0.4" storebtn_flickering="0.6" comics_fadein_speed="1.5" pause_fade_in_out="0.3"
  ability_show_tip_flickering="0.35" panel_offscreen_y="55">
  <colors buttons="0xFF010203" help="FF040506" money="  0x80FF0000" players_list="FF0A0B0C" player_name="FF0D0E0F"
    score="FF101112" text="FF131415" title="FF161718" w_title="FF191A1B" w_shadow="441C1D1E"
    game_points="FF1F2021" end_level_task="FF222324" start_comix_text="1FFFFFFFF"/>
</mahjong_consts>)";

// Effect values that are read only when consts.xml exists, as the test without it shows.
constexpr const char* FX_PARAMS = R"(<effects><fade_in_out_time val="0.5"/>
  <remove_chip_bezier_durration val="0.45"/><tilestrail chip_trail_frequency="0.02" chip_trail_length="12.7"/>
  <remove_chip_level_complete val="0.05"/></effects>)";

// Runs `check` on the configuration built from the files a test wrote.
void inFreshGame(const std::function<void(GameHarness&)>& prepare, const std::function<void(MAHJONG_CONSTS&)>& check) {
  // Each call starts its own child, so the configuration is built from this call's files alone.
  EXPECT_EQ(GameHarness::inChildProcess([&] {
              GameHarness game;
              prepare(game);
              // prepare writes the files before start, which is when the configuration is built.
              game.start();
              check(*MAHJONG_CONSTS::GetInstance());
            }),
            0);
}

TEST(Configuration, ReadsEverySettingOfBothFiles) {
  inFreshGame(
      [](GameHarness& game) {
        game.write("consts.xml", FULL_CONSTS);
        game.write("fx_params.xml", FX_PARAMS);
      },
      [](MAHJONG_CONSTS& c) {
        EXPECT_EQ(c.company_name, "Moss Studio");
        EXPECT_EQ(c.documents_folder_name, "Six Gardens");
        EXPECT_EQ(c.window_header, "Mahjong: Six Gardens");
        EXPECT_EQ(c.save_folder_studio, "studio");
        EXPECT_EQ(c.save_folder_game, "game");
        EXPECT_TRUE(c.blend_multiply);
        EXPECT_TRUE(c.music);
        EXPECT_FALSE(c.sound) << "only the exact text \"true\" is a set flag";
        EXPECT_FALSE(c.show_fps);
        EXPECT_FALSE(c.cheating);
        EXPECT_FLOAT_EQ(c.trophies_store_header_text_space, 0.5f);
        EXPECT_FLOAT_EQ(c.ability_tip_lvl1, 1.0f);
        EXPECT_FLOAT_EQ(c.ability_tip_lvl2, 2.5f);
        EXPECT_FLOAT_EQ(c.ability_tip_lvl3, 12.0f) << "a number followed by text reads as the number";
        EXPECT_FLOAT_EQ(c.ability_tip_lvl4, 0.0f) << "text that begins with letters reads 0";
        EXPECT_FLOAT_EQ(c.multiplier_sound_delay, 0.25f);
        EXPECT_FLOAT_EQ(c.pack_level_highlight, 0.75f);
        EXPECT_FLOAT_EQ(c.tutorial_flickering, 0.4f);
        EXPECT_FLOAT_EQ(c.storebtn_flickering, 0.6f);
        EXPECT_FLOAT_EQ(c.comics_fadein_speed, 1.5f);
        EXPECT_FLOAT_EQ(c.pause_fade_in_out, 0.3f);
        EXPECT_FLOAT_EQ(c.ability_show_tip_flickering, 0.35f);
        EXPECT_EQ(c.panel_offscreen_y, -300) << "no attribute sets it";
        EXPECT_EQ(c.color_buttons, 0xFF010203u);
        EXPECT_EQ(c.color_help, 0xFF040506u);
        EXPECT_EQ(c.color_money, 0x80FF0000u) << "leading blanks and 0x are accepted";
        EXPECT_EQ(c.color_players_list, 0xFF0A0B0Cu);
        EXPECT_EQ(c.color_player_name, 0xFF0D0E0Fu);
        EXPECT_EQ(c.color_score, 0xFF101112u);
        EXPECT_EQ(c.color_text, 0xFF131415u);
        EXPECT_EQ(c.color_title, 0xFF161718u);
        EXPECT_EQ(c.color_w_title, 0xFF191A1Bu);
        EXPECT_EQ(c.color_w_shadow, 0x441C1D1Eu);
        EXPECT_EQ(c.color_game_points, 0xFF1F2021u);
        EXPECT_EQ(c.color_end_level_task, 0xFF222324u);
        EXPECT_EQ(c.color_start_comix_text, 0xFFFFFFFFu) << "beyond 32 bits";
        EXPECT_FLOAT_EQ(c.remove_chip_bezier_durration, 0.45f);
        EXPECT_FLOAT_EQ(c.chip_trail_frequency, 0.02f);
        EXPECT_FLOAT_EQ(c.chip_trail_length, 12.7f);
        EXPECT_FLOAT_EQ(c.remove_chip_level_complete, 0.05f);
      });
}

TEST(Configuration, MissingElementsGiveTheirDefaults) {
  inFreshGame(
      [](GameHarness& game) {
        // Only two settings are given, so every other value checked below is its default.
        game.write("consts.xml", R"(<mahjong_consts window_header="Six Gardens" SOUND="true"/>)");
        game.write("fx_params.xml", R"(<effects><tilestrail chip_trail_length="9"/></effects>)");
      },
      [](MAHJONG_CONSTS& c) {
        EXPECT_EQ(c.window_header, "Six Gardens");
        EXPECT_TRUE(c.sound);
        EXPECT_FALSE(c.music);
        EXPECT_EQ(c.company_name, "");
        EXPECT_FLOAT_EQ(c.pause_fade_in_out, 0.0f);
        EXPECT_EQ(c.panel_offscreen_y, -300);
        // These ten colours default to 0xFFFFFFFF; w_shadow, end_level_task and start_comix_text
        // have defaults of their own, checked next.
        for (uint32_t colour : {c.color_title, c.color_text, c.color_player_name, c.color_players_list, c.color_money,
                                c.color_buttons, c.color_score, c.color_help, c.color_w_title, c.color_game_points})
          EXPECT_EQ(colour, 0xFFFFFFFFu);
        EXPECT_EQ(c.color_w_shadow, 0x22000000u);
        EXPECT_EQ(c.color_end_level_task, 0u);
        EXPECT_EQ(c.color_start_comix_text, 0u);
        EXPECT_FLOAT_EQ(c.chip_trail_length, 9.0f);
        // A tilestrail element with only chip_trail_length leaves chip_trail_frequency at 0, and
        // the missing elements leave their values 0.
        EXPECT_FLOAT_EQ(c.chip_trail_frequency, 0.0f);
        EXPECT_FLOAT_EQ(c.remove_chip_bezier_durration, 0.0f);
      });
}

TEST(Configuration, EffectValuesBeyondTheirRangesAreKeptToThem) {
  inFreshGame(
      [](GameHarness& game) {
        game.write("consts.xml", "<mahjong_consts/>");
        // The fixture's values lie outside their ranges; each expected value is the limit the
        // reader clamps to: 60 for the times and the frequency, 100 for the trail length.
        game.write("fx_params.xml", qel_test::readFile(std::string(QEL_TEST_SOURCE_DIR) +
                                                       "/tests/game/play/fixtures/fx_params_wild.xml"));
      },
      [](MAHJONG_CONSTS& c) {
        EXPECT_FLOAT_EQ(c.remove_chip_bezier_durration, 60.0f);
        EXPECT_FLOAT_EQ(c.chip_trail_frequency, 60.0f);
        EXPECT_FLOAT_EQ(c.chip_trail_length, 100.0f);
        EXPECT_FLOAT_EQ(c.remove_chip_level_complete, 60.0f);
      });
}

TEST(Configuration, AColourMissingOrEmptyInsideColorsTakesItsDefault) {
  inFreshGame(
      [](GameHarness& game) {
        // title is set, text and w_shadow are empty and help is absent; an empty attribute gets
        // the same default as a missing one.
        game.write("consts.xml", R"(<mahjong_consts><colors title="FF000001" text="" w_shadow=""/></mahjong_consts>)");
      },
      [](MAHJONG_CONSTS& c) {
        EXPECT_EQ(c.color_title, 0xFF000001u);
        EXPECT_EQ(c.color_text, 0xFFFFFFFFu);
        EXPECT_EQ(c.color_help, 0xFFFFFFFFu);
        EXPECT_EQ(c.color_w_shadow, 0x22000000u);
        EXPECT_EQ(c.color_end_level_task, 0u);
      });
}

// Without consts.xml nothing is read: even the -300 and the colour defaults stay 0, and
// fx_params.xml is skipped although it exists.
TEST(Configuration, WithoutConstsEverythingStaysZeroAndFxParamsIsNotRead) {
  inFreshGame([](GameHarness& game) { game.write("fx_params.xml", FX_PARAMS); },
              [](MAHJONG_CONSTS& c) {
                EXPECT_EQ(c.panel_offscreen_y, 0);
                EXPECT_EQ(c.color_text, 0u);
                EXPECT_EQ(c.color_w_shadow, 0u);
                EXPECT_FALSE(c.sound);
                EXPECT_EQ(c.window_header, "");
                EXPECT_FLOAT_EQ(c.remove_chip_bezier_durration, 0.0f);
              });
}

TEST(Configuration, DamagedFilesGiveTheDefaults) {
  inFreshGame(
      [](GameHarness& game) {
        // Cut off inside the colors tag, so the document does not parse and no setting is read.
        game.write("consts.xml", "<mahjong_consts SOUND=\"true\"><colors");
        game.write("fx_params.xml", FX_PARAMS);
      },
      [](MAHJONG_CONSTS& c) {
        EXPECT_FALSE(c.sound) << "a document that does not parse counts as missing";
        EXPECT_EQ(c.panel_offscreen_y, 0);
      });
  // Here consts.xml parses but has the wrong root, so defaults apply (-300, white text) but SOUND
  // is not read; fx_params.xml is damaged and the trail length stays 0.
  inFreshGame(
      [](GameHarness& game) {
        game.write("consts.xml", "<other_root SOUND=\"true\"/>");
        game.write("fx_params.xml", "<effects><tilestrail");
      },
      [](MAHJONG_CONSTS& c) {
        EXPECT_FALSE(c.sound);
        EXPECT_EQ(c.panel_offscreen_y, -300);
        EXPECT_EQ(c.color_text, 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(c.chip_trail_length, 0.0f);
      });
}

TEST(Configuration, DeveloperModeNeedsTheMarkerAsAFile) {
  for (const bool asFile : {true, false}) {
    SCOPED_TRACE(asFile ? "file" : "folder");
    inFreshGame(
        [asFile](GameHarness& game) {
          game.write("consts.xml", "<mahjong_consts/>");
          // A folder named cheating.txt must not switch developer mode on.
          if (asFile) game.write("cheating.txt", "");
          else std::filesystem::create_directories(game.resources() / "cheating.txt");
        },
        [asFile](MAHJONG_CONSTS& c) { EXPECT_EQ(c.cheating, asFile); });
  }
}

TEST(Configuration, IsBuiltOnceAndNeverRebuilt) {
  // GetInstance must return the same object and keep the first header after the file is deleted
  // and the resource loader is cleared.
  inFreshGame([](GameHarness& game) { game.write("consts.xml", R"(<mahjong_consts window_header="first"/>)"); },
              [](MAHJONG_CONSTS& c) {
                EXPECT_EQ(MAHJONG_CONSTS::GetInstance(), &c);
                // With the file gone and the loader swept, a rebuild would read nothing.
                std::filesystem::remove(QEL::qcFILESYS->fGetResourceDirectory() + "consts.xml");
                QEL::qcRESOUCES->fClear();
                EXPECT_EQ(MAHJONG_CONSTS::GetInstance()->window_header, "first");
              });
}

TEST(Configuration, ProfileFolderStaysInsideTheApplicationDataFolder) {
  struct CASE {
    const char* company;
    const char* documents;
    const char* folder;  // under the application-data folder
  };
  // Each company and documents name with the folder expected under XDG_DATA_HOME: a name that is
  // "..", empty or holds a slash falls back to "mahjong", and "." falls back only for the company
  // here while "Six" is kept.
  for (const CASE& c : {CASE{"Moss Studio", "Six Gardens", "Moss Studio/Six Gardens"},
                        CASE{"..", "..", "mahjong/mahjong"}, CASE{"", "", "mahjong/mahjong"},
                        CASE{"../../etc", "a/b", "mahjong/mahjong"}, CASE{".", "Six", "mahjong/Six"}}) {
    SCOPED_TRACE(std::string(c.company) + " | " + c.documents);
    inFreshGame(
        [&](GameHarness& game) {
          game.write("consts.xml", std::string("<mahjong_consts company_name=\"") + c.company +
                                       "\" documents_folder_name=\"" + c.documents + "\"/>");
        },
        [&](MAHJONG_CONSTS& consts) {
          // The expected path is XDG_DATA_HOME, a slash, then the case's folder.
          EXPECT_EQ(consts.GetProfileFolder(), std::string(std::getenv("XDG_DATA_HOME")) + "/" + c.folder);
        });
  }
}

// The two kinds of number every game file holds; each file's clamp is its reader's (configuration,
// profile, level file) and is tested there.
TEST(Numbers, IntegersAndDecimalNumbersReadTheSameInEveryFile) {
  // Each text with the integer and the decimal the leading-number readers give. They read only as
  // far as the text forms a number, so "1e3x" is 1 as an integer and 1000 as a decimal; hex, inf
  // and nan read 0, and integers beyond int clamp to its limits.
  const struct {
    const char* text;
    int integer;
    double decimal;
  } cases[] = {{"12abc", 12, 12},      {"0x1A", 0, 0},          {"0x10", 0, 0},      {" \t\n-7.9e1z", -7, -79},
               {"+3", 3, 3},           {".5", 0, 0.5},          {"5.", 5, 5},        {"1e3x", 1, 1000},
               {"inf", 0, 0},          {"nan", 0, 0},           {"", 0, 0},          {"- 5", 0, 0},
               {"+-5", 0, 0},          {"1,5", 1, 1},           {"2.5e", 2, 2.5},    {"-0", 0, 0},
               {"99999999999", 2147483647, 99999999999.0},       {"-99999999999", -2147483647 - 1, -99999999999.0},
               // Signed exponents, as Python writes small and large numbers; a sign without digits ends the number.
               {"2.5e-1", 2, 0.25},    {"-6.25E-2", -6, -0.0625}, {"1.5e+2", 1, 150},  {"5E+0x", 5, 5},
               {"3e-", 3, 3},          {"3e+x", 3, 3},           {"3e--1", 3, 3},     {"7e-0", 7, 7}};
  // A locale whose decimal point is a comma, where the machine has one, changes nothing.
  const std::string kept = std::setlocale(LC_NUMERIC, nullptr);
  // The previous locale name is copied into a string first, as the pointer setlocale returns may
  // be overwritten by the next call. If the machine lacks this locale, setlocale fails and the
  // current one stays, so the loop still runs.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  for (const auto& c : cases) {
    EXPECT_EQ(fLeadingInt(c.text), c.integer) << c.text;
    EXPECT_EQ(fLeadingDecimal(c.text), c.decimal) << c.text;
    EXPECT_EQ(fLeadingDecimalFloat(c.text), static_cast<float>(c.decimal)) << c.text;
  }
  // Restores the locale saved above, so the tests after this one run under the same locale as
  // before.
  std::setlocale(LC_NUMERIC, kept.c_str());
  EXPECT_EQ(fLeadingDecimal("1e400"), HUGE_VAL) << "beyond a double: the caller clamps";
  EXPECT_EQ(fLeadingDecimalFloat("-1e39"), -HUGE_VALF);
  // fLeadingInteger takes its own bounds: 4294967296 clamps to the upper 4294967295 and -1 to the
  // lower 0.
  EXPECT_EQ(fLeadingInteger("4294967296", 0, 4294967295), 4294967295);
  EXPECT_EQ(fLeadingInteger("-1", 0, 4294967295), 0);
}

TEST(Configuration, NumbersAndFlagsReadAsTheFilesMeanThem) {
  // ReadNumber mostly matches the decimal reader, but "1e99", beyond a float, reads 0, as does "-"
  // with no digits.
  const std::pair<const char*, float> numbers[] = {
      {"12abc", 12}, {"abc", 0}, {"", 0}, {"  2.5s", 2.5f}, {"-1.5", -1.5f}, {"+3", 3}, {".5", 0.5f},
      {"1e3x", 1000}, {"0x10", 0}, {"inf", 0}, {"nan", 0}, {"-", 0}, {"1e99", 0}};
  for (const auto& [text, value] : numbers) EXPECT_FLOAT_EQ(MAHJONG_CONSTS::ReadNumber(text), value) << text;
  // Only the exact lowercase "true", with no blank on either side, is a set flag.
  const std::pair<const char*, bool> flags[] = {{"true", true}, {"True", false}, {"TRUE", false}, {"1", false},
                                                {"", false},    {" true", false}, {"true ", false}};
  for (const auto& [text, value] : flags) EXPECT_EQ(MAHJONG_CONSTS::ReadFlag(text), value) << text;
}

}  // namespace
