// The tutorial on the shipped first level, played by a new player as its messages ask: the framed pair
// at each pair message, the ability item at message 3 and the bonus item (the shuffle) at message 7, which
// deals the tiles anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/GAME_MENU.h"
#include "game/MAHJONG_CHIP.h"
#include "endtoend_fixture.h"
#include "platform/QVKEYS.h"
#include "support/game/level_player.h"

using game_test::GameHarness;
using game_test::LevelPlayer;
using namespace endtoend_test;

namespace {

struct SHIPPED_TUTORIAL : ::testing::Test {
  void SetUp() override {
    if (!game.usesRealData()) GTEST_SKIP() << "no data set in this build";
    // A new player (the tutorial on) past the start comics.
    m = startWithPlayer(game, L"Tia", [](PLAYER_PROFILE& player) { player.seen_start_comics = true; });
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->profile->tutorial_show);
    game.add([this] { watch(); });
    ASSERT_EQ(openLevelFromTheTitle(game, 1, 1), "");
    ASSERT_TRUE(m->tutorial_active);
  }

  // The tile standing at a point the tutorial's arrows point at.
  MAHJONG_CHIP* tileAt(const QEL::QS_VECTOR2& at) const { return player.tileAt(at); }

  // Each update: the steps in order; while a message stands over a board at rest, which tiles are free.
  void watch() {
    if (m->tutorial_step != steps.back()) steps.push_back(m->tutorial_step);
    // The shuffle: the faces as it starts, then how many tiles show another face once it has dealt anew.
    if (m->board && m->board->GetShufflePending() && facesBeforeShuffle.empty())
      for (const MAHJONG_CHIP* t : m->board->GetTiles()) facesBeforeShuffle[t] = t->GetType();
    if (m->board && !m->board->GetShufflePending() && !facesBeforeShuffle.empty() && changedByShuffle < 0) {
      changedByShuffle = 0;
      for (const MAHJONG_CHIP* t : m->board->GetTiles())
        changedByShuffle += facesBeforeShuffle.count(t) && facesBeforeShuffle.at(t) != t->GetType();
    }
    if (m->game_state != GAME_STATE_LEVEL || !m->board || !m->tutorial_active || m->tutorial_slide.active ||
        m->tutorial_mask_pos.y > 768)
      return;
    std::set<const MAHJONG_CHIP*> free;
    for (const MAHJONG_CHIP* t : m->board->GetTiles()) {
      if (t->GetIsDying()) return;
      if (t->GetFreeFlag()) free.insert(t);
    }
    const int32_t step = m->tutorial_step;
    if (!m->arrow_points.empty()) arrows[step] = m->arrow_points[0];
    if (step == 3 || step == 7) {
      if (!free.empty()) faults.insert("message " + std::to_string(step) + " leaves tiles free");
      blockedSteps.insert(step);
    } else if (m->arrow_points.size() == 2) {
      const std::set<const MAHJONG_CHIP*> framed = {tileAt(m->arrow_points[0]), tileAt(m->arrow_points[1])};
      if (free != framed || framed.count(nullptr))
        faults.insert("message " + std::to_string(step) + ": " + std::to_string(free.size()) +
                      " tiles free, not only the framed pair");
      pairSteps.insert(step);
    }
  }

  GameHarness game{{.realData = true, .stepMs = 20}};
  LevelPlayer player{game};
  MAHJONG_GAME_MANAGER* m = nullptr;
  std::vector<int32_t> steps{0};
  std::set<int32_t> pairSteps, blockedSteps;
  std::map<int32_t, QEL::QS_VECTOR2> arrows;
  std::set<std::string> faults;
  std::map<const MAHJONG_CHIP*, int> facesBeforeShuffle;
  int changedByShuffle = -1;
};

TEST_F(SHIPPED_TUTORIAL, TenMessagesInOrderOnlyTheFramedPairFreeAndTheFlagSavedOff) {
  ASSERT_TRUE(player.startPlay());
  ASSERT_TRUE(player.playUntil([&] { return m->game_state == GAME_STATE_END_LEVEL; }, 80));
  EXPECT_EQ(steps, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(faults, std::set<std::string>{});
  EXPECT_EQ(pairSteps, (std::set<int32_t>{2, 4, 5, 6, 8, 9}));
  EXPECT_EQ(blockedSteps, (std::set<int32_t>{3, 7}));
  // Message 3 points at the ability item, message 7 at the bonus item; the click on it used the shuffle.
  const float itemY = static_cast<float>(GAME_MENU::ItemY());
  EXPECT_EQ(arrows[3].x, GAME_MENU::SIDE_X);
  EXPECT_EQ(arrows[3].y, itemY);
  EXPECT_EQ(arrows[7].x, 1024 - GAME_MENU::SIDE_X);
  EXPECT_EQ(arrows[7].y, itemY);
  EXPECT_EQ(std::count(game.sounds().begin(), game.sounds().end(), "use_bonus_shuffle.ogg"), 1);
  // Every face of the level is fixed, yet the shuffle dealt anew: whole pairs traded faces (the messages
  // after it still found their single pairs, above).
  EXPECT_GE(changedByShuffle, 4) << "tiles showing another face after the shuffle";
  EXPECT_FALSE(m->tutorial_active);
  PLAYER_PROFILE saved(m->profile_path, L"");
  EXPECT_EQ(saved.name, L"Tia");
  EXPECT_FALSE(saved.tutorial_show);
  EXPECT_GE(saved.levels[0][0], 1);
}

TEST_F(SHIPPED_TUTORIAL, AWinAtTheNinthMessageThenASkipClickOnTheLevelButtonsTouchesNothing) {
  ASSERT_TRUE(player.startPlay());
  ASSERT_TRUE(player.playUntil([&] { return pairSteps.count(9) != 0; }, 80));
  // The shipped level keeps a special pair for later; taken out of the specials, the ninth message's
  // pair is the level's last and wins it.
  const std::set<const MAHJONG_CHIP*> framed = {tileAt(m->arrow_points[0]), tileAt(m->arrow_points[1])};
  for (MAHJONG_CHIP* t : m->board->GetTiles())
    if (!framed.count(t)) t->SetSpecial(false);
  ASSERT_TRUE(player.playUntil([&] { return m->game_state == GAME_STATE_END_LEVEL; }, 10));
  EXPECT_LE(steps.back(), 10);
  EXPECT_FALSE(m->tutorial_active);
  ASSERT_TRUE(game.runUntil([&] { return !m->panel_slide.isActive(); }, 300));
  // The level's pairs took the multiplier to 5: the first multiplier trophy comes before the panel's OK.
  ASSERT_EQ(takeTrophies(game, m), 1);
  game.pressKey(QEL::QVK_RETURN);
  ASSERT_TRUE(player.state(GAME_STATE_LEVEL_BUTTONS));
  ASSERT_EQ(m->board, nullptr);
  // Where the skip button stood, then Enter as if confirming its question.
  game.click(131, 659);
  game.pressKey(QEL::QVK_RETURN);
  game.step(30);
  EXPECT_FALSE(m->tutorial_active);
  EXPECT_EQ(m->game_state, GAME_STATE_LEVEL_BUTTONS);
  EXPECT_GE(m->profile->levels[0][0], 1);
}

}  // namespace
