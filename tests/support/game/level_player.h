#pragma once
// The game driven as a player drives it: menu screens brought to rest, and from the level buttons through
// the start-level panel and the board: opening a level, confirming the panel, and taking pairs (the
// tutorial's framed pair and its two items first) until a condition holds. Used on fixture data and on
// the real data set alike.
#include <functional>
#include <vector>

#include "framework/gui/QAUTOBUTTON.h"
#include "game/GAME_MENU.h"
#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "platform/QVKEYS.h"
#include "support/game/game_harness.h"

namespace game_test {

// Steps until the slides and fades of the menu screens have ended and stay ended for a few updates (a
// screen change starts new slides a few updates after the old ones end); false when `limit` steps did
// not do it.
inline bool settleScreens(GameHarness& game, const MAHJONG_GAME_MANAGER* m, int limit = 200) {
  const auto still = [m] {
    return !m->panel_slide.isActive() && !m->page_slide.isActive() && !m->screen_fade.active &&
           !m->level_page_slide.isActive() && !(m->general_box && m->general_box->slide.isActive()) &&
           !(m->name_box && m->name_box->slide.isActive());
  };
  for (int i = 0; i < limit; ++i) {
    if (still()) {
      game.step(3);
      if (still()) return true;
    } else {
      game.step();
    }
  }
  return false;
}

struct LevelPlayer {
  explicit LevelPlayer(game_test::GameHarness& harness) : game(harness) {}

  MAHJONG_GAME_MANAGER* m() const { return game.manager(); }

  // The level buttons of pack 1, settled.
  bool toLevelButtons() {
    m()->pack = 1;
    m()->game_state = GAME_STATE_PACKS;
    m()->next_state = GAME_STATE_LEVEL_BUTTONS;
    m()->SwitchTonewGameState();
    return game.runUntil([&] { return !m()->page_slide.isActive(); }, 200);
  }
  // Clicks the button of level `n`; true once the start-level panel stands on the screen.
  bool openLevel(int n) {
    const QEL::QS_VECTOR2 at = m()->level_buttons[n - 1]->fGetPos();
    game.click(static_cast<int>(at.x), static_cast<int>(at.y));
    return game.runUntil([&] { return m()->game_state == GAME_STATE_START_LEVEL; }, 300) && panelSettled();
  }
  // The panel stands, and the tutorial's first message (shown in the next update) has arrived.
  bool panelSettled() {
    if (!game.runUntil([&] { return m()->start_panel_shown && !m()->panel_slide.isActive(); }, 300)) return false;
    game.step();
    return game.runUntil([&] { return !m()->tutorial_slide.active; }, 300);
  }
  // Enter on the start-level panel; true once the level is in play.
  bool startPlay() {
    game.pressKey(QEL::QVK_RETURN);
    return game.runUntil([&] { return m()->game_state == GAME_STATE_LEVEL; }, 300);
  }
  // Left release on a point of the board, with one more update for the board to see the hover.
  void clickAt(int x, int y) {
    game.moveTo(x, y);
    game.step();
    game.click(x, y);
  }
  bool state(int32_t s, int limit = 600) {
    return game.runUntil([&] { return m()->game_state == s; }, limit);
  }
  MAHJONG_CHIP* tileAt(const QEL::QS_VECTOR2& at) const {
    for (MAHJONG_CHIP* t : m()->board->GetTiles())
      if (!t->GetIsDying() && t->GetPos().x == at.x && t->GetPos().y == at.y) return t;
    return nullptr;
  }
  // The pair the tutorial frames while both its tiles are there and free, else the first free pair.
  std::vector<MAHJONG_CHIP*> pairToTake() const {
    if (m()->tutorial_active && m()->arrow_points.size() == 2 && m()->frame_points.size() == 2) {
      MAHJONG_CHIP* a = tileAt(m()->arrow_points[0]);
      MAHJONG_CHIP* b = tileAt(m()->arrow_points[1]);
      if (a && b && a->IsFree() && b->IsFree()) return {a, b};
    }
    for (MAHJONG_CHIP* a : m()->board->GetTiles())
      for (MAHJONG_CHIP* b : m()->board->GetTiles())
        if (a != b && a->IsFree() && b->IsFree() && a->IsPairFor(b)) return {a, b};
    return {};
  }
  bool settled() const {
    if (!m()->board || m()->tutorial_slide.active || m()->board->GetIsHideRunning() || m()->board->GetIsShowRunning())
      return false;
    for (const MAHJONG_CHIP* t : m()->board->GetTiles())
      if (t->GetIsDying()) return false;
    return true;
  }
  // Does what the current message asks, or takes a free pair; false when nothing can be done.
  bool act() {
    if (!game.runUntil([this] { return settled() || m()->game_state != GAME_STATE_LEVEL; }, 600)) return false;
    if (m()->game_state != GAME_STATE_LEVEL) return true;
    const int itemY = 768 - GAME_MENU::ITEM_BOTTOM_GAP;
    if (m()->tutorial_active && m()->tutorial_step == 3 && m()->tutorial_mask_pos.y < 768) {
      game.click(60, itemY);
      return true;
    }
    if (m()->tutorial_active && m()->tutorial_step == 7 && m()->tutorial_mask_pos.y < 768) {
      game.click(1024 - 60, itemY);
      return true;
    }
    const std::vector<MAHJONG_CHIP*> pair = pairToTake();
    if (pair.empty()) return false;
    for (MAHJONG_CHIP* t : pair) {
      const QEL::QS_VECTOR2 at = t->GetBodyPos();
      clickAt(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    return true;
  }
  // Plays until the level is won (state 10) or `stop` holds.
  bool playUntil(const std::function<bool()>& stop, int actions = 60) {
    for (int n = 0; n < actions; ++n) {
      if (stop()) return true;
      if (m()->game_state == GAME_STATE_END_LEVEL) return stop();
      if (!act()) return false;
      game.step();
    }
    return stop();
  }

  game_test::GameHarness& game;
};

}  // namespace game_test
