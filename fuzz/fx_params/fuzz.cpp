// "fx_params.xml" as the game reads it: the configuration's flight and trail values, the game manager's
// timings and count step, and the board's timings, distances and counts; then pairs fly off with their
// rising points and trails, and the won level drops the rest, drawn frame by frame for a while.
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>

#include "_src/QTIMER.h"
#include "framework/SERVICE/QGAME.h"
#include "game/GAME_MENU.h"
#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_LAYOUT.h"
#include "game/PLAYER_PROFILE.h"
#include "platform/QINPUT.h"
#include "support/fuzz_game.h"

namespace {

constexpr const char* kLevel = R"(<tiles>
  <tile posx="0" posy="0" level="0" type="0"/><tile posx="4" posy="0" level="0" type="0"/>
  <tile posx="8" posy="0" level="1" type="1"/><tile posx="12" posy="0" level="0" type="1"/>
  <tile posx="0" posy="4" level="0" type="9" isspecial=""/><tile posx="4" posy="4" level="0" type="9" isspecial=""/>
</tiles>)";

constexpr const char* kBalance = R"(<multiplier multi_bonus="1" multi_pair="2" multi_incr_ap="5" multi_time_decr="20"/>
<packs><pack id="1" score_pair="10" score_pair_spec="50" score_all_clickable="5" score_end_level="5"/></packs>)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qel_fuzz::fGameShell({"fx_params.xml", "balance.xml", "tiles.xml"});
  static MAHJONG_GAME_MANAGER* manager = new MAHJONG_GAME_MANAGER();  // lives as long as the process
  static pugi::xml_document level;
  static const bool parsed = level.load_string(kLevel);
  (void)parsed;
  qel_fuzz::fSetResource("balance.xml", kBalance);
  qel_fuzz::fSetResource("fx_params.xml", data, size);

  pugi::xml_document effects;
  effects.load_buffer(data, size);
  MAHJONG_CONSTS::GetInstance()->ReadEffects(effects.child("effects"));
  manager->SetUpEffects();

  // One board for the process, loaded afresh for each input as a level start loads it.
  static PLAYER_PROFILE profile("", L"");
  static MAHJONG_LAYOUT& board = *new MAHJONG_LAYOUT("1", &profile, false, nullptr, nullptr);
  if (board.LoadFromDocument(level, "XML/levels/pk1lv1.xml")) {  // reads the board's part of the file
    board.StartGame(1, 1);
    // Long frames: a few dozen cover the minute that the longest effect may last.
    QEL::sfDt = 1.5f;
    for (int frame = 0; frame < 44; ++frame) {
      QEL::qcINPUT->fUpdate();
      if (frame == 2) board.RemoveAllClickable();
      if (frame == 10 && board.LevelComplete()) board.DropChipsOnLevelComplete();
      board.UpdateShowRobot();
      board.UpdateHideLvlRobot();
      board.UpdateEffects();
      board.fUpdate();
      board.fRender(qel_fuzz::fTestFont(), nullptr);
      board.fRenderGUI(qel_fuzz::fTestFont());
    }
  }
  qel_fuzz::fSweep();
  return 0;
}
