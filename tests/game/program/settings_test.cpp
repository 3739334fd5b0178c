// The profile file at start-up (made, kept, kept aside, renewed), the player's settings applied to the
// running game, and new players.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>

#include "framework/SERVICE/QGAME.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/MAHJONG_ENTRY.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_SOUNDS.h"
#include "game/PLAYER_PROFILE.h"
#include "game/SLIDER.h"
#include "game/program/program_fixture.h"
#include "platform/QAPP.h"
#include "platform/QRECDEVICE.h"
#include "platform/QRENDER.h"
#include "support/test_support.h"

using game_test::GameHarness;
namespace fs = std::filesystem;

namespace {

// Where the fixture's configuration puts the profile file.
fs::path playerFile(const GameHarness& game) { return game.appData() / "data/Moss/Gardens/player.xml"; }

std::string templateText() {
  pugi::xml_document document;
  document.load_string(profile_test::kTwoPlayers);
  return PLAYER_PROFILE::fDocumentText(document);
}

struct FOUND_FILE {
  const char* name;
  std::string bytes;
  bool keptAside;        // the old bytes move to "player.xml.unreadable-1"
  bool renewed;          // player.xml is the template afterwards
  const wchar_t* player; // who is loaded
};

TEST(CheckPlayer, AProfileFileFoundAtStartIsKeptKeptAsideOrRenewed) {
  const std::string bea = std::string("<?xml version=\"1.0\"?>\n<lastplayer lpname=\"Bea\"/>\n") +
                          "<player name=\"Bea\" money=\"77\"/>\n";
  const FOUND_FILE cases[] = {
      {"with players", bea, false, false, L"Bea"},
      {"unparsable", "<player name=\"Bea\" money=", true, true, L"Cid"},
      {"binary", std::string("\x00\x01\x02", 3), true, true, L"Cid"},
      {"without a player", "<lastplayer lpname=\"Bea\"/>\n<packs/>\n", false, true, L"Cid"},
  };
  for (const FOUND_FILE& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness game;
    program_test::writeGame(game);
    fs::create_directories(playerFile(game).parent_path());
    std::ofstream(playerFile(game), std::ios::binary) << c.bytes;
    game.startGame();
    game.step(2);
    const fs::path aside = playerFile(game).string() + ".unreadable-1";
    EXPECT_EQ(fs::exists(aside), c.keptAside);
    if (c.keptAside) {
      EXPECT_EQ(qel_test::readFile(aside), c.bytes) << "the players in it stay for rescue";
    }
    EXPECT_EQ(game.readPlayerXml(), c.renewed ? templateText() : c.bytes);
    ASSERT_NE(game.manager()->profile, nullptr);
    EXPECT_EQ(game.manager()->profile->name, c.player);
  }
}

TEST(CheckPlayer, AFolderInThePlaceOfTheFileIsLeftAlone) {
  GameHarness game;
  program_test::writeGame(game);
  fs::create_directories(playerFile(game) / "inside");
  game.startGame();
  game.step(2);
  EXPECT_TRUE(fs::is_directory(playerFile(game) / "inside"));
  ASSERT_NE(game.manager()->profile, nullptr);
  EXPECT_EQ(game.manager()->profile->name, L"");
}

// The options panel's controls as the settings set them; the panel itself makes them in the game.
struct CONTROLS {
  QEL::QS_TEXTURE* bar = QEL::qcGAME->fResGetImage("bar.png");
  QEL::QS_TEXTURE* knob = QEL::qcGAME->fResGetImage("knob.png");
  // Only what the loading did not make is made here, and given back.
  CONTROLS(MAHJONG_GAME_MANAGER* m) : manager(m), owned(!m->sound_slider) {
    if (!owned) return;
    m->sound_slider = new SLIDER(bar, knob);
    m->music_slider = new SLIDER(bar, knob);
    m->cursor_checkbox = new QEL::QC_AUTOCHECKBOX5("box.png");
    m->fullscreen_checkbox = new QEL::QC_AUTOCHECKBOX5("box.png");
  }
  ~CONTROLS() {
    if (!owned) return;
    delete manager->sound_slider;
    delete manager->music_slider;
    delete manager->cursor_checkbox;
    delete manager->fullscreen_checkbox;
    manager->sound_slider = manager->music_slider = nullptr;
    manager->cursor_checkbox = manager->fullscreen_checkbox = nullptr;
  }
  MAHJONG_GAME_MANAGER* manager;
  bool owned;
};

TEST(SetUpSettings, AppliesVolumesCursorAndFullScreenAndSetsTheOptionsControls) {
  GameHarness game;
  program_test::writeGame(game);
  game.write("data/btns/Cursor.png", GameHarness::png(32, 32));
  game.startGame();
  ASSERT_TRUE(game.runUntilLoaded());
  MAHJONG_GAME_MANAGER* manager = game.manager();
  PLAYER_PROFILE* profile = manager->profile;
  CONTROLS controls(manager);

  // Cid: custom cursor and full screen on, volumes 0.5 (applied at the last loading stage already).
  manager->SetUpSettings();
  EXPECT_FLOAT_EQ(_sounds->volume, 0.5f);
  EXPECT_FALSE(QEL::qcAPP->fGetMouseState()) << "the custom cursor replaces the system one";
  EXPECT_EQ(manager->cursor_checkbox->fGetState(), QEL::QETEC::BTNSTATE_SELECTED);
  EXPECT_TRUE(QEL::qcRENDER->fIsFullScreen());
  EXPECT_EQ(manager->fullscreen_checkbox->fGetState(), QEL::QETEC::BTNSTATE_SELECTED);
  EXPECT_TRUE(QEL::qcGAME->stretch);

  profile->custom_cursor = false;
  profile->full_screen = false;
  profile->sound_volume = 0.05f;
  profile->music_volume = 1.0f;
  manager->SetUpSettings();
  EXPECT_TRUE(QEL::qcAPP->fGetMouseState());
  EXPECT_EQ(manager->cursor_checkbox->fGetState(), QEL::QETEC::BTNSTATE_NORMAL);
  EXPECT_FALSE(QEL::qcRENDER->fIsFullScreen());
  EXPECT_EQ(manager->fullscreen_checkbox->fGetState(), QEL::QETEC::BTNSTATE_NORMAL);
  // The bank gets the profile's own volume; the sliders never show below 8 or above 90 percent.
  EXPECT_FLOAT_EQ(_sounds->volume, 0.05f);
  EXPECT_FLOAT_EQ(manager->sound_slider->fPercentGet(), 0.08f);
  EXPECT_FLOAT_EQ(manager->music_slider->fPercentGet(), 0.9f) << "music off still moves its slider";
  profile->sound_volume = 0.5f;
  manager->SetUpSettings();
  EXPECT_FLOAT_EQ(manager->sound_slider->fPercentGet(), 0.5f);
}

// The system pointer is hidden only while the game draws its own in its place.
TEST(SetUpSettings, TheSystemPointerStaysUnlessTheCursorPictureIsDrawn) {
  struct CASE {
    const char* name;
    bool pictureThere, custom, systemShown;
  };
  const CASE cases[] = {{"picture drawn", true, true, false},
                        {"picture missing", false, true, true},
                        {"custom cursor off", true, false, true}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness game;
    program_test::writeGame(game);
    if (c.pictureThere) game.write("data/btns/Cursor.png", GameHarness::png(32, 32, 0xFF00FF00));
    game.startGame();
    ASSERT_TRUE(game.runUntilLoaded());
    MAHJONG_GAME_MANAGER* manager = game.manager();
    manager->profile->custom_cursor = c.custom;
    manager->SetUpSettings();
    EXPECT_EQ(QEL::qcAPP->fGetMouseState(), c.systemShown);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE, c.systemShown);

    // The game's cursor is drawn exactly when the system one is hidden: its top-left corner at the mouse.
    game.moveTo(300, 200);
    game.step();
    // A quad with its top-left corner at the mouse, whatever its picture.
    bool drawn = false;
    for (const QEL::QS_DEVICE_CALL* call : game.lastFrameDraws()) {
      for (size_t q = 0; q + 3 < call->vertices.size(); q += 4) {
        float left = 1e9f, top = 1e9f;
        for (size_t v = q; v < q + 4; ++v) {
          left = std::min(left, call->vertices[v].x);
          top = std::min(top, call->vertices[v].y);
        }
        drawn |= left == 300 && top == 200;
      }
    }
    EXPECT_EQ(drawn, !c.systemShown);
  }
}

struct DESKTOP {
  int width, height;
  bool leftRight, topBottom;
};

TEST(SetUpSettings, BorderBarsFollowTheDesktopInFullScreen) {
  GameHarness game;
  program_test::writeGame(game);
  game.startGame();
  ASSERT_TRUE(game.runUntilLoaded());
  MAHJONG_GAME_MANAGER* manager = game.manager();
  const DESKTOP cases[] = {{1280, 1024, false, true}, {1920, 1080, true, false}, {1600, 1200, false, false}};
  for (const DESKTOP& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    QEL::qcGAME->systemResolution = {c.width, c.height};
    manager->profile->full_screen = true;
    manager->SetUpSettings();
    EXPECT_EQ(manager->bars_left_right, c.leftRight);
    EXPECT_EQ(manager->bars_top_bottom, c.topBottom);
  }
  // Windowed, the flags stay as they were (no bars are drawn).
  QEL::qcGAME->systemResolution = {1280, 1024};
  manager->SetUpSettings();
  manager->profile->full_screen = false;
  QEL::qcGAME->systemResolution = {1920, 1080};
  manager->SetUpSettings();
  EXPECT_TRUE(manager->bars_top_bottom);
  EXPECT_FALSE(manager->bars_left_right);
}

TEST(AddNewPlayer, StoresTheNewPlayerAndRefusesATakenName) {
  GameHarness game;
  program_test::writeGame(game);
  game.startGame();
  ASSERT_TRUE(game.runUntilLoaded());
  MAHJONG_GAME_MANAGER* manager = game.manager();
  manager->AddNewPlayer(L"Dora");
  EXPECT_EQ(manager->profile->name, L"Dora");
  const std::string file = game.readPlayerXml();
  EXPECT_NE(file.find("<player name=\"Dora\""), std::string::npos);
  EXPECT_NE(file.find("lpname=\"Dora\""), std::string::npos);
  EXPECT_NE(file.find("<player name=\"Bea\""), std::string::npos) << "the other players stay";
  // A new player's defaults are applied: full screen and the custom cursor.
  EXPECT_TRUE(QEL::qcRENDER->fIsFullScreen());

  manager->AddNewPlayer(L"Bea");
  EXPECT_EQ(manager->profile->name, L"Dora") << "an existing player is never replaced";
  EXPECT_EQ(game.readPlayerXml(), file);
}

}  // namespace
