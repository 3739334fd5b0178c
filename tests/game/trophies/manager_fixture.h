#pragma once
// A game manager on the harness for the trophies and comics tests: a player "Ann" with her profile
// file in the test's application data, the harness's test font as regular and bold font, updated and
// drawn once per step.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/PLAYER_PROFILE.h"
#include "game/TROPHY.h"
#include "support/game/game_harness.h"

namespace game_test {

// Every test of a program shares the configuration, which is read once per process.
constexpr const char* MANAGER_CONSTS =
    R"(<mahjong_consts company_name="Moss" documents_folder_name="Gardens" trophies_store_header_text_space="0"
         comics_fadein_speed="0.1"><colors title="FF0000A1" text="FF0000A2" w_title="FF0000A3" player_name="FF0000A4"
         start_comix_text="FF0000A5"/></mahjong_consts>)";

class ManagerFixture : public ::testing::Test {
 public:
  explicit ManagerFixture(HARNESS_OPTIONS options = {}) : game(options) {}

  // After the test's own files are written.
  void startManager() {
    game.write("consts.xml", MANAGER_CONSTS);
    game.start();
    _fade_in_out_time = 0.1f;
    m = std::make_unique<MAHJONG_GAME_MANAGER>();
    if (!game.usesRealData()) m->regular_font = m->bold_font = game.testFont();
    m->game_state = m->next_state = GAME_STATE_NONE;
    std::filesystem::create_directories(std::filesystem::path(m->profile_path).parent_path());
    m->profile = new PLAYER_PROFILE(m->profile_path, L"");
    ASSERT_TRUE(m->profile->InitNewPlayer(L"Ann"));
    ASSERT_EQ(m->profile->SaveToXML(m->profile_path.c_str()), PLAYER_PROFILE::SAVE_DONE);
    game.add([this] { m->fUpdate(); }, [this] { m->fRender(); });
  }

  // The profile file as a fresh load sees it.
  PLAYER_PROFILE saved() const { return PLAYER_PROFILE(m->profile_path, L"Ann"); }

  // Managers are never destroyed, in the game or here: each is parked with what its screens built.
  void TearDown() override {
    static auto* parked = new std::vector<MAHJONG_GAME_MANAGER*>();
    if (m) parked->push_back(m.release());
    TROPHY::localmngr = nullptr;
    _fade_in_out_time = 0;
  }

  GameHarness game;
  std::unique_ptr<MAHJONG_GAME_MANAGER> m;
};

}  // namespace game_test
