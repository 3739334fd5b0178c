/*
 * Sets up a game manager on the test harness with a small data set of its own, and gives tests
 * ways to drive it. The constructor writes constants, effect timings, the profile template, texts
 * and button pictures of fixed sizes. By option it also writes the tile sets, extra files and a
 * ready profile. Then it starts the harness, makes the manager and runs its loading stages,
 * swapping in the harness's test font after the first two. settle, type and click then move the
 * game on through the harness, and the destructor puts the tile-geometry globals back.
 */
#include "menus_fixture.h"

#include <algorithm>
#include <set>
#include <vector>

#include "game/MAHJONG_TILESET.h"
#include "platform/QINPUT.h"
#include "support/game/level_player.h"

namespace menus_test {

namespace {

// The manager is never destroyed in the game; the tests keep theirs reachable the same way.
// Never destroyed either (a static vector would free its buffer before the leak check at exit).
std::vector<MAHJONG_GAME_MANAGER*>& sParked() {
  // Each Menus adds one manager here and nothing takes it out, so the list only grows during the
  // test process.
  static auto* managers = new std::vector<MAHJONG_GAME_MANAGER*>();
  return *managers;
}

struct PICTURE_SIZE {
  const char* name;
  int width, height;
};

// Strips of five frames give each button one frame of width / 5.
constexpr PICTURE_SIZE PICTURES[] = {
    {"PlayButton.png", 500, 40},         {"QuitButtin.png", 300, 60},
    {"PlyersButton.png", 1035, 71},      {"Ok_middle.png", 300, 60},
    {"Delete_middle.png", 300, 60},      {"DeleteButton_smoll.png", 150, 30},
    {"PlusButton_smoll.png", 150, 30},   {"Pack_button.png", 1000, 150},
    {"Levels_button.png", 750, 100},     {"MainMenu_CareerButton.png", 900, 50},
    {"MainMenu_TrophiesButton.png", 900, 50}, {"MainMenu_OptionsButton.png", 900, 50},
    {"MainMenu_HelpButton.png", 900, 50}, {"Back_button.png", 300, 60},
    {"RightPoint_smoll.png", 200, 40},   {"LeftPoint_smoll.png", 200, 40},
    {"Options_button.png", 200, 40},     {"Credits_button.png", 500, 40},
    {"PackName_button.png", 200, 50},    {"Experience_color.png", 200, 10},
    {"Message_back.png", 400, 300},      {"Credits_back.png", 800, 600},
    {"OptionsPanel_back.png", 600, 600}, {"sound_slider.png", 200, 10},
    {"Runner_button.png", 20, 20},       {"Exp_back.png", 200, 40},
    {"star_active_passive.png", 40, 20}, {"sheet.png", 360, 300},
    {"prev1.png", 64, 64},               {"prev2.png", 64, 64},
    {"prev3.png", 64, 64},               {"Time_icon.png", 40, 32},
};

}  // namespace

// Each harness step advances the game by 10 ms, and the effect timings written below are sized
// against that step.
Menus::Menus(const MenusOptions& options) : game({.stepMs = 10, .appData = options.appData}) {
  game.write("consts.xml",
             R"(<mahjong_consts company_name="Moss" documents_folder_name="Gardens" pack_level_highlight="0.5">)"
             R"(<colors text="FF3A2616" score="FFFFF0C8"/></mahjong_consts>)");
  // The fade time and count increment come from the options, and the increment is pasted in as
  // text, so a test can set "0" to check that counting still ends.
  game.write("fx_params.xml", R"(<effects>
  <fade_in_out_time val=")" + std::to_string(options.fade) + R"("/>
  <increment_money_and_xp effect_delay="0" incr_delay="0" increment=")" + options.increment + R"("/>
  <flash_pack_lock incr_to_scale="2" incr_time="0.05" fade_time="0.05"/>
  <flash_pack_btn incr_to_scale="2" incr_time="0.05" fade_time="0.05"/>
  <lvlbtn_unblock incr_to_scale="2" incr_time="0.05" fade_time="0.05"/>
  <browse_screens_speed levels="0.1" trophy="0.1"/>
  <flashrank duration="0.2" scale="2"/>
</effects>)");
  // The template holds an empty last-player name and the same packs and ranks that ProfileFile
  // puts in every test profile.
  game.write("default_player.xml",
             std::string("<?xml version=\"1.0\"?>\n<lastplayer lpname=\"\"/>\n") + PACKS_AND_RANKS);
  game.write("strings.xml", game_test::stringsTable({
                                {"page", "Page"},
                                {"welcome", "Welcome"},
                                {"players", "Players"},
                                {"quit", "Quit"},
                                {"want2quit", "Leave?"},
                                {"deleteplayer", "Delete"},
                                {"typenewplname", "Your name"},
                                {"plexists", "Taken"},
                                {"rank2low", "Needs %s"},
                                {"lastlevelpack", "Win the last level"},
                                {"help_header_1", "H1"},
                                {"help_header_2", "H2"},
                                {"help_header_3", "H3"},
                                {"help_text_1", "t1"},  {"help_text_2", "t2"},   {"help_text_3", "t3"},
                                {"help_text_4", "t4"},  {"help_text_5", "t5"},   {"help_text_6", "t6"},
                                {"help_text_7", "t7"},  {"help_text_8", "t8"},   {"help_text_9", "t9"},
                                {"help_text_10", "t10"}, {"help_text_11", "t11"}, {"help_text_12", "t12"},
                                {"Candidate", "Cand"},   {"Novice", "Nov"},       {"Experienced", "Exp"},
                                {"Expert", "Expt"},      {"Master", "Mast"},      {"Grand Master", "Grand"},
                                {"Golden Shadoof", "Shadoof"},
                                {"profile_kept", "Kept as %s in %s"},
                                {"profile_not_saved", "Not saved to %s in %s"},
                                {"profile_cause_denied", "No permission"},
                                {"profile_cause_full", "Disk full"},
                                {"profile_cause_other", "System: %s"},
                            }));
  // Each picture is written as a PNG of its listed size; a 500 by 40 play strip, for example,
  // gives frames 100 pixels wide.
  for (const PICTURE_SIZE& picture : PICTURES) game.write(picture.name, GameHarness::png(picture.width, picture.height));
  // Leaving tiles.xml out lets tests check that the options chooser and the help panel cope
  // without tile sets.
  if (options.withTiles)
    game.write("tiles.xml", R"(<tiles sizeX="40" sizeY="50" layer_offsetX="4" layer_offsetY="5">
  <set name="1" pic="sheet.png" options_btn="prev1.png"/>
  <set name="2" pic="sheet.png" options_btn="prev2.png"/>
  <set name="3" pic="sheet.png" options_btn="prev3.png"/>
</tiles>)");
  // Extra files go in after the fixture's own and before the game starts and reads them.
  for (const auto& [name, bytes] : options.files) game.write(name, bytes);
  // A given profile is written to the player file under the home folder, with its folders made
  // first, so the game finds it at start-up.
  if (!options.profile.empty()) {
    std::filesystem::create_directories(profilePath().parent_path());
    std::ofstream(profilePath()) << options.profile;
  }
  game.start();
  PLAYER_PROFILE::fTakeNotice();  // nothing left over from an earlier test of this process

  // Menus never deletes the manager; the parked list keeps the pointer reachable after the fixture
  // ends.
  m = new MAHJONG_GAME_MANAGER();
  sParked().push_back(m);
  int32_t stage = 0;
  // Initialize takes the stage by reference and moves it on; two stages run first so the font
  // members are set when they are replaced below.
  m->Initialize(stage);
  m->Initialize(stage);
  // The fonts of the data set are not part of these fixtures: every font is the harness's.
  std::set<QEL::QC_FONT*> made = {m->regular_font, m->bold_font, m->stroke_font, m->big_font};
  for (QEL::QC_FONT* font : made) delete font;
  m->regular_font = m->bold_font = m->stroke_font = m->big_font = game.testFont();
  while (stage < 100) m->Initialize(stage);
  // Every update stores the manager's return value in lastResult for tests to check.
  game.add([this] { lastResult = m->fUpdate(); }, [this] { m->fRender(); });
}

Menus::~Menus() {
  // Globals of the tile geometry go back to their defaults for the next test.
  _layout_chip_width = 48;
  _layout_chip_height = 64;
  _chip_offset_x = _chip_offset_y = 0;
}

void Menus::settle(int limit) {
  // Screens that never come to rest are recorded as a non-fatal failure, so the test goes on
  // running.
  if (!game_test::settleScreens(game, m, limit)) ADD_FAILURE() << "the screens did not come to rest in " << limit << " updates";
}

void Menus::type(const std::string& text) {
  // The cast to unsigned char keeps toupper's argument non-negative; each letter goes as its
  // upper-case key, so "ann" presses A, N, N.
  for (char c : text) game.pressKey(std::toupper(static_cast<unsigned char>(c)));
}

void Menus::click(const QEL::QC_AUTOBUTTON5* button) {
  // ASSERT_NE returns from this method on a null button, which skips the click but does not end
  // the calling test.
  ASSERT_NE(button, nullptr);
  const QEL::QS_VECTOR2 at = button->fGetPos();
  // The position is truncated to whole pixels, so 512.7 clicks at 512.
  game.click(static_cast<int>(at.x), static_cast<int>(at.y));
}

int Menus::countSound(const std::string& name) const {
  // Counts exact name matches among the sounds the harness has recorded.
  return static_cast<int>(std::count(game.sounds().begin(), game.sounds().end(), name));
}

}  // namespace menus_test
