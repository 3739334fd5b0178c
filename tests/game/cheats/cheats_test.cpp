// Developer keys: they act only with the marker file "cheating.txt" in the resource folder. The
// configuration that reads the marker is made once per process, so each case runs in a child.
#include <gtest/gtest.h>

#include "framework/gui/QAUTOBUTTON.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_ENTRY.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/PLAYER_PROFILE.h"
#include "game/program/program_fixture.h"
#include "platform/QINPUT.h"

using game_test::GameHarness;

namespace {

// Releases every key given in one update.
void release(GameHarness& game, std::initializer_list<char> keys) {
  // The keys go down in one step and all come up in the next, so the game sees them as one update;
  // the tests read the effects only after the second step.
  for (char key : keys) game.keyDown(key);
  game.step();
  for (char key : keys) game.keyUp(key);
  game.step();
}

// Runs `body` on a loaded game with or without the marker; the child's result.
int withGame(bool marker, const std::function<void(GameHarness&, MAHJONG_GAME_MANAGER*)>& body) {
  // The exit status of the child is what each test compares to 0. An ASSERT that fails inside the
  // lambda returns from it, so body is never run on a game that did not load.
  return GameHarness::inChildProcess([&] {
    GameHarness game;
    program_test::writeGame(game);
    // The marker is written before startGame, because the configuration that looks for it is built
    // while the game starts.
    if (marker) game.write("cheating.txt", "");
    game.startGame();
    ASSERT_TRUE(game.runUntilLoaded());
    // Confirms the marker alone decides the cheating flag before any key is tried.
    ASSERT_EQ(MAHJONG_CONSTS::GetInstance()->cheating, marker);
    body(game, game.manager());
  });
}

TEST(DeveloperKeys, DoNothingWithoutTheMarker) {
  EXPECT_EQ(withGame(false,
                     [](GameHarness& game, MAHJONG_GAME_MANAGER* manager) {
                       // The packs screen is one where, with the marker, M, X, O, H and P all act,
                       // so any change here would show the keys are not gated by the marker.
                       manager->game_state = GAME_STATE_PACKS;
                       // The saved profile text is kept to prove at the end that no key wrote the
                       // file.
                       const std::string file = game.readPlayerXml();
                       const int score = manager->profile->totalscore;
                       release(game, {'M'});
                       release(game, {'X'});
                       release(game, {'O'});
                       release(game, {'H'});
                       release(game, {'P'});
                       EXPECT_EQ(manager->profile->totalscore, score);
                       // packs[5] is checked because O on this screen sets every pack to 1 when
                       // the marker is present.
                       EXPECT_EQ(manager->profile->packs[5], 0);
                       EXPECT_TRUE(manager->hud_visible);
                       EXPECT_FALSE(MAHJONG_CONSTS::GetInstance()->show_fps);
                       EXPECT_EQ(game.readPlayerXml(), file);
                     }),
            0);
}

TEST(DeveloperKeys, ScoreExperienceAndTogglesWithTheMarker) {
  EXPECT_EQ(withGame(true,
                     [](GameHarness& game, MAHJONG_GAME_MANAGER* manager) {
                       manager->game_state = GAME_STATE_PACKS;
                       const int score = manager->profile->totalscore;
                       const float xp = manager->profile->XP;
                       release(game, {'M'});
                       // M adds 100000 to the total score and writes the profile at once; the
                       // saved text must hold the new total.
                       EXPECT_EQ(manager->profile->totalscore, score + 100000);
                       EXPECT_NE(game.readPlayerXml().find("totalscore=\"" + std::to_string(score + 100000)),
                                 std::string::npos)
                           << "M saves";
                       release(game, {'X'});
                       // X adds 5 experience points.
                       EXPECT_FLOAT_EQ(manager->profile->XP, xp + 5);
                       release(game, {'H'});
                       EXPECT_FALSE(manager->hud_visible);
                       release(game, {'P'});
                       EXPECT_TRUE(MAHJONG_CONSTS::GetInstance()->show_fps);
                       // The frame-rate text over every screen.
                       game.step();
                       bool drawn = false;
                       // rfind from position 0 tests only whether the text begins with "FPS: ".
                       for (const auto& text : game.texts()) drawn |= text.text.rfind("FPS: ", 0) == 0;
                       EXPECT_TRUE(drawn);
                       // Not on the title screen: the manager's update ends there.
                       manager->game_state = GAME_STATE_TITLE;
                       // hud_visible is already false from the earlier H, so a toggle here would
                       // have made it true.
                       release(game, {'H'});
                       EXPECT_FALSE(manager->hud_visible);
                     }),
            0);
}

TEST(DeveloperKeys, OOpensEverythingOnTheMenusAndOnlyThePacksLevelsOnItsButtons) {
  EXPECT_EQ(withGame(true,
                     [](GameHarness& game, MAHJONG_GAME_MANAGER* manager) {
                       // Pack 3 is checked in levels[2] below: the manager counts packs from 1,
                       // the profile arrays from 0.
                       manager->pack = 3;
                       manager->game_state = GAME_STATE_LEVEL_BUTTONS;
                       release(game, {'O'});
                       // Only the first 19 of the pack's 20 levels open; index 19 stays 0 and
                       // other packs keep -1.
                       for (int level = 0; level < 19; ++level) EXPECT_EQ(manager->profile->levels[2][level], 1);
                       EXPECT_EQ(manager->profile->levels[2][19], 0);
                       EXPECT_EQ(manager->profile->levels[3][0], -1) << "other packs stay";
                       EXPECT_EQ(manager->profile->packs[5], 0);

                       manager->game_state = GAME_STATE_PACKS;
                       release(game, {'O'});
                       // On the packs screen O opens all 6 packs and all 20 levels of each.
                       for (int pack = 0; pack < 6; ++pack) {
                         EXPECT_EQ(manager->profile->packs[pack], 1);
                         for (int level = 0; level < 20; ++level) EXPECT_EQ(manager->profile->levels[pack][level], 1);
                       }

                       // In play O does nothing and the keys after it still act.
                       manager->profile->levels[0][0] = -1;
                       manager->game_state = GAME_STATE_LEVEL;
                       // O and H arrive in the same update; unlike M, O and X on player selection,
                       // O in play does not stop H from acting.
                       release(game, {'O', 'H'});
                       EXPECT_EQ(manager->profile->levels[0][0], -1);
                       EXPECT_FALSE(manager->hud_visible);
                     }),
            0);
}

TEST(DeveloperKeys, MOAndXOnPlayerSelectionEndTheKeysOfThatUpdate) {
  EXPECT_EQ(withGame(true,
                     [](GameHarness& game, MAHJONG_GAME_MANAGER* manager) {
                       manager->game_state = GAME_STATE_SELECT_PLAYER;
                       const int score = manager->profile->totalscore;
                       // The keys are taken in order P, M, H: P shows the frame rate, M does
                       // nothing to the score here but stops the keys of the update, so H is not
                       // reached.
                       release(game, {'P', 'M', 'H'});
                       EXPECT_TRUE(MAHJONG_CONSTS::GetInstance()->show_fps) << "P comes before M";
                       EXPECT_EQ(manager->profile->totalscore, score) << "M acts nowhere near a player's choice";
                       EXPECT_TRUE(manager->hud_visible) << "H after M is not looked at";
                       // X also ends the update, so H beside it is skipped; H alone in the next
                       // update hides the HUD.
                       release(game, {'X', 'H'});
                       EXPECT_TRUE(manager->hud_visible);
                       release(game, {'H'});
                       EXPECT_FALSE(manager->hud_visible);
                     }),
            0);
}

}  // namespace
