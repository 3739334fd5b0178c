#pragma once
// The program on the plain build's data set with a player of the test's making in its profile file
// before loading, and the way a player takes from the title screen to a level's start panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "framework/gui/QAUTOBUTTON.h"
#include "game/BASE_MESSAGE_BOX.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/PLAYER_PROFILE.h"
#include "platform/QVKEYS.h"
#include "support/game/game_harness.h"
#include "support/game/level_player.h"

namespace endtoend_test {

// Starts the program with the data set's profile template holding one new player, made as the name
// box makes one and then changed by `shape`; null, with a failure, when the game did not load with her.
inline MAHJONG_GAME_MANAGER* startWithPlayer(game_test::GameHarness& game, const std::wstring& name,
                                             const std::function<void(PLAYER_PROFILE&)>& shape = {}) {
  game.startGame();
  const std::filesystem::path file = MAHJONG_CONSTS::GetInstance()->GetProfileFolder() + "/player.xml";
  std::filesystem::create_directories(file.parent_path());
  std::filesystem::copy_file(game.resources() / "XML/config/default_player.xml", file,
                             std::filesystem::copy_options::overwrite_existing);
  {
    PLAYER_PROFILE player(file.string(), L"");
    if (!player.InitNewPlayer(name)) ADD_FAILURE() << "no new player";
    if (shape) shape(player);
    if (!player.SaveToXML(file.string().c_str())) ADD_FAILURE() << "the profile was not saved";
  }
  if (!game.runUntilLoaded(400)) {
    ADD_FAILURE() << "the game did not load";
    return nullptr;
  }
  MAHJONG_GAME_MANAGER* m = game.manager();
  if (!m->profile || m->profile->name != name) {
    ADD_FAILURE() << "the game did not load the player";
    return nullptr;
  }
  return m;
}

// From the title screen through Play, the packs and the pack's level buttons to the level's start
// panel, each by a click on its button (a player who has seen the start comics); an empty text, or
// where it stopped.
inline std::string openLevelFromTheTitle(game_test::GameHarness& game, int pack, int level) {
  MAHJONG_GAME_MANAGER* m = game.manager();
  const auto click = [&game](const QEL::QC_AUTOBUTTON5* button) {
    game.click(static_cast<int>(button->fGetPos().x), static_cast<int>(button->fGetPos().y));
  };
  if (!game_test::settleScreens(game, m, 400)) return "the title did not come to rest";
  click(m->title_play_button);
  if (!game.runUntil([m] { return m->game_state == GAME_STATE_PACKS; }, 400)) return "Play did not lead to the packs";
  if (!game_test::settleScreens(game, m, 400)) return "the packs did not come to rest";
  click(m->pack_buttons[pack - 1]->button);
  if (!game.runUntil([m] { return m->game_state == GAME_STATE_LEVEL_BUTTONS; }, 400) || m->pack != pack)
    return "the pack button did not lead to the pack's level buttons";
  if (!game_test::settleScreens(game, m, 400)) return "the level buttons did not come to rest";
  if (m->level_buttons[level - 1]->fGetState() == QEL::QETEC::BTNSTATE_INACTIVE) return "the level's button is not open";
  game_test::LevelPlayer player(game);
  if (!player.openLevel(level))
    return "the level button did not lead to a standing start panel (state " + std::to_string(m->game_state) +
           (m->start_panel_shown ? ", shown" : "") + (m->panel_slide.isActive() ? ", sliding" : "") + ")";
  return {};
}

// Takes every trophy box standing now as a player does, with Enter once it has slid in; how many, or
// -1 when a box did not settle or close.
inline int takeTrophies(game_test::GameHarness& game, MAHJONG_GAME_MANAGER* m) {
  const auto shown = [m] { return m->trophy_box && m->trophy_box->fIsShowOK(); };
  int taken = 0;
  for (; shown() && taken < 8; ++taken) {
    if (!game.runUntil([m] { return !m->trophy_box->slide.isActive(); }, 400)) return -1;
    game.pressKey(QEL::QVK_RETURN);
    if (!game.runUntil([m] { return !m->trophy_box->slide.isActive(); }, 400)) return -1;
    game.step();
  }
  return shown() ? -1 : taken;
}

}  // namespace endtoend_test
