#pragma once
// A board in play on the real shell: hand-made levels on a 48 x 64 tile set with 4-pixel layer offsets
// and a 12 x 20 grid, so the board origin is (30, 19) and a tile at half-tile place (px, py) of layer 0
// stands at (30 + 24 px, 19 + 32 py). The board is polled the way the level play polls it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "_src/QTIMER.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "framework/gui/QPROGRESS.h"
#include "game/GAME_MENU.h"
#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_LAYOUT.h"
#include "game/MAHJONG_SOUNDS.h"
#include "game/PLAYER_PROFILE.h"
#include "support/game/game_harness.h"

namespace play_test {

using game_test::GameHarness;

// One tile of a level file.
struct T {
  int px, py, layer, type;
  bool special = false;
  bool bonus = false;
};

inline std::string fLevel(const std::vector<T>& tiles, const std::string& tasks = "", bool fixed = true) {
  std::string text = "<tiles specsTotal=\"0\">";
  for (const T& t : tiles)
    text += "<tile posx=\"" + std::to_string(t.px) + "\" posy=\"" + std::to_string(t.py) + "\" level=\"" +
            std::to_string(t.layer) + "\" type=\"" + std::to_string(t.type) + "\"" + (fixed ? " fixed=\"\"" : "") +
            (t.special ? " isspecial=\"\"" : "") + (t.bonus ? " isbonus=\"\"" : "") + "/>";
  return text + "</tiles><suits digits=\"true\" dots=\"true\"/>" + tasks;
}

// Board timings for the tests: a 0.5 s flight, no waits between layers, points 0.1 + 0.2 + 0.1 s.
constexpr const char* kFx = R"(<effects>
  <showspecial hide_speed="0.1" hide_layer_delay="0.05" show_speed="0.1" show_delay="0.05"/>
  <show_level_speed_up val="0.5"/><alpha_additive transparency="75"/><show_layers_delay val="0"/>
  <highligh_tile_duration val="0.1"/><darken_tiles_duration val="0.2"/><border_alpha_duration val="0.1"/>
  <remove_chip_bezier_durration val="0.5"/><remove_chip_bezier_end val_x="512" val_y="-100"/>
  <remove_chip_bezier_mid val_x="900" val_y="300"/><pts_delay_time val="0.2"/><pts_fade_time val="0.1"/>
  <pts_height val="40"/><fade_time val="0.1"/><delay_time val="0.1"/><cicles_count val="1"/>
  <incr_to_scale val="1.2"/><scale_dur val="0.1"/><fade_durr val="0.1"/><flash_delay val="0.1"/><flash_count val="1"/>
</effects>)";

constexpr const char* kBalance = R"(<multiplier multi_bonus="1" multi_pair="2" multi_incr_ap="5" multi_time_decr="20"/>
<packs><pack id="1" score_one="3" score_pair="10" score_one_spec="7" score_pair_spec="50" score_all_clickable="2"
  score_end_level="5" xp1="1" xp2="2" xp3="3"/></packs>)";

constexpr const char* kTiles = R"(<tiles layer_offsetX="4" layer_offsetY="4" shadow_offsetX="3" shadow_offsetY="3" sizeX="48" sizeY="64">
  <set name="1" pic="sheet.png" options_btn="sheet_btn.png"/></tiles><layout rows="12" columns="20"/>)";

inline QEL::QS_VECTOR2 fPlace(int px, int py, int layer = 0) {
  return {30.0f + 24 * px + 4 * layer, 19.0f + 32 * py - 4 * layer};
}

// The level's files, the HUD's and menu's pictures (buttons of five 40 x 40 frames) and the harness.
inline void fWritePlayData(GameHarness& game, const std::string& level, const std::string& name = "pk1lv1.xml") {
  game.write("tiles.xml", kTiles);
  game.write("sheet.png", GameHarness::png(432, 384));
  game.write("fx_params.xml", kFx);
  game.write("balance.xml", kBalance);
  game.write(name, level);
  for (const char* button : {"GUI_menu_button.png", "Replay.png", "Options.png", "MainMenu.png", "Tutorials.png",
                             "Bonus_01_small.png", "Skill_01_small.png"})
    game.write(button, GameHarness::png(200, 40));
  for (const char* picture : {"Board.png", "Menu_back.png", "pause.png", "Money_icon.png"})
    game.write(picture, GameHarness::png(16, 16));
}

// Process-wide settings the board reads: restored afterwards.
struct SettingsScope {
  float show = _show_level_time, hide = _hide_level_time;
  float drop = MAHJONG_CONSTS::GetInstance()->remove_chip_level_complete;
  float pause = MAHJONG_CONSTS::GetInstance()->pause_fade_in_out;
  bool cheating = MAHJONG_CONSTS::GetInstance()->cheating;
  SettingsScope() {
    _show_level_time = 0.2f;
    _hide_level_time = 0.2f;
    MAHJONG_CONSTS::GetInstance()->remove_chip_level_complete = 0.2f;
    MAHJONG_CONSTS::GetInstance()->pause_fade_in_out = 0.2f;
  }
  ~SettingsScope() {
    _show_level_time = show, _hide_level_time = hide;
    MAHJONG_CONSTS::GetInstance()->remove_chip_level_complete = drop;
    MAHJONG_CONSTS::GetInstance()->pause_fade_in_out = pause;
    MAHJONG_CONSTS::GetInstance()->cheating = cheating;
  }
};

// A level opened, started and polled as the level play does: show and hide robots, effects, the board's
// update; a won level drops its tiles. Every event is kept with the update it came in.
struct PlayLevel {
  GameHarness& game;
  std::unique_ptr<PLAYER_PROFILE> profile;
  std::unique_ptr<QEL::QC_SPRITE> pause;
  std::unique_ptr<MAHJONG_LAYOUT> board;
  std::vector<int> events;
  std::vector<int> eventPasses;
  bool running = true;  // stops the board's update after 100507, as the level play leaves then
  bool react = true;    // drop the tiles on 100504
  QEL::QC_SPRITE* icon = nullptr;  // the points icon the board draws beside rising points

  explicit PlayLevel(GameHarness& harness, const std::string& name = "pk1lv1.xml") : game(harness) {
    profile = std::make_unique<PLAYER_PROFILE>((game.appData() / "player.xml").string(), L"Ann");
    pause = std::make_unique<QEL::QC_SPRITE>(game.game()->fResGetImage("pause.png"));
    board = std::make_unique<MAHJONG_LAYOUT>("1", profile.get(), true, nullptr, pause.get());
    EXPECT_TRUE(board->LoadFromXML(name)) << board->GetLoadError();
    board->StartGame(1, 1);
    board->SetPairScoreFactor(1);
    board->GetHud()->side_offset = 0;  // the start panel slides the HUD's sides in
    game.add([this] { update(); }, [this] {
      board->fRender(game.testFont(), icon);
      board->fRenderGUI(game.testFont());
    });
    EXPECT_TRUE(game.runUntil([this] { return !board->GetIsShowRunning(); }, 200)) << "the show ends";
    game.step();
  }

  void update() {
    board->UpdateShowRobot();
    board->UpdateHideLvlRobot();
    board->UpdateEffects();
    if (!running) return;
    const int event = board->fUpdate();
    if (event == 0) return;
    events.push_back(event);
    eventPasses.push_back(game.passes());
    if (event == LAYOUT_EVENT_LEVEL_WON && react) board->DropChipsOnLevelComplete();
    if (event == LAYOUT_EVENT_BOARD_EMPTY) running = false;
  }

  int count(int event) const { return int(std::count(events.begin(), events.end(), event)); }

  MAHJONG_CHIP* tileAt(QEL::QS_VECTOR2 place) const {
    for (MAHJONG_CHIP* t : board->GetTiles())
      if (t->GetBoardPlace().x == place.x && t->GetBoardPlace().y == place.y && !t->GetIsDying()) return t;
    return nullptr;
  }
  void click(const MAHJONG_CHIP* tile) {
    const QEL::QS_VECTOR2 body = tile->GetBodyPos();
    game.click(int(body.x), int(body.y));
  }
  void clickPair(const MAHJONG_CHIP* a, const MAHJONG_CHIP* b) {
    click(a);
    click(b);
  }
  // Free, matching tiles that are not in flight, first pair in list order.
  std::pair<MAHJONG_CHIP*, MAHJONG_CHIP*> anyPair() const {
    const auto& tiles = board->GetTiles();
    for (size_t i = 0; i < tiles.size(); ++i)
      for (size_t j = i + 1; j < tiles.size(); ++j)
        if (tiles[i]->IsFree() && tiles[j]->IsFree() && tiles[i]->IsPairFor(tiles[j])) return {tiles[i], tiles[j]};
    return {nullptr, nullptr};
  }
  bool waitFlights(int limit = 200) {
    return game.runUntil([this] {
      const auto& tiles = board->GetTiles();
      return std::none_of(tiles.begin(), tiles.end(), [](const MAHJONG_CHIP* t) { return t->GetIsDying(); });
    }, limit);
  }
};

}  // namespace play_test
