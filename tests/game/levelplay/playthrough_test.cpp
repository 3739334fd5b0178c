// A level played from its button back to the level buttons: the start-level panel, the pair, the
// level's result on the end-level panel and in the profile file, and the task variants.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/SERVICE/QRESOURCES.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/PLAYER_PROFILE.h"
#include "game/levelplay/levelplay_fixture.h"
#include "platform/QRENDER.h"

using game_test::GameHarness;
using namespace levelplay_test;

namespace {

int countOf(const std::vector<std::string>& list, const std::string& name) {
  return static_cast<int>(std::count(list.begin(), list.end(), name));
}

size_t indexOf(const std::vector<std::string>& list, const std::string& name, size_t from = 0) {
  const auto it = std::find(list.begin() + static_cast<long>(std::min(from, list.size())), list.end(), name);
  return static_cast<size_t>(it - list.begin());
}

struct PLAYTHROUGH : ::testing::Test {
  void start(const std::string& level) {
    writeLevelGame(game, level);
    game.startGame();
    ASSERT_TRUE(game.runUntilLoaded());
  }
  GameHarness game;
  LevelPlayer player{game};
};

TEST_F(PLAYTHROUGH, FromTheLevelButtonToTheEndPanelAndBackWithTheProfileBooked) {
  start(levelFile(fourInARow()));
  MAHJONG_GAME_MANAGER* m = game.manager();
  ASSERT_TRUE(player.toLevelButtons());
  ASSERT_TRUE(player.openLevel(1));
  // The panel names the level's goals: no extra task, two special tiles.
  ASSERT_NE(game.findText("Specials 2"), nullptr);
  EXPECT_TRUE(m->task_lines.empty());
  EXPECT_EQ(m->start_panel_back->fGetPos().y, 384);
  game.clearSounds();
  ASSERT_TRUE(player.startPlay());
  EXPECT_EQ(m->next_state, GAME_STATE_LEVEL);
  EXPECT_LT(m->start_panel_back->fGetPos().y, 0);

  player.clickAt(126, 211);
  player.clickAt(270, 211);
  EXPECT_EQ(m->board->GetHud()->ScoreGet(), 50);
  ASSERT_TRUE(player.state(GAME_STATE_END_LEVEL));
  const std::vector<std::string>& sounds = game.sounds();
  const size_t click = indexOf(sounds, "button_click.ogg");
  const size_t select = indexOf(sounds, "tile_select.ogg", click);
  const size_t collapse = indexOf(sounds, "tile_collapse.ogg", select);
  const size_t won = indexOf(sounds, "level_normal.ogg", collapse);
  EXPECT_LT(won, sounds.size()) << "click, select, collapse, then the level sound, in that order";
  EXPECT_EQ(countOf(sounds, "level_normal.ogg"), 1);

  // The end bonus counts the three tiles still listed when the level was won: 50 + 3 x 5.
  EXPECT_EQ(m->current_score, 65);
  EXPECT_EQ(m->best_score, 65);
  EXPECT_EQ(m->stars_reached, 1);
  EXPECT_FALSE(m->task1_done);
  EXPECT_FALSE(m->task2_done);
  EXPECT_EQ(m->levels_to_glow, std::vector<int32_t>{1});
  {
    PLAYER_PROFILE saved(m->profile_path, L"");
    EXPECT_EQ(saved.money, 65);
    EXPECT_EQ(saved.totalscore, 65);
    EXPECT_FLOAT_EQ(saved.XP, 1);
    EXPECT_EQ(saved.levels[0][0], 1);
    EXPECT_EQ(saved.fGetMaxScore(1, 1), 65);
    EXPECT_EQ(saved.lastlevel, 2);
    EXPECT_EQ(saved.lastpack, 1);
  }
  // Keys do nothing until the panel stands.
  ASSERT_TRUE(game.runUntil([&] { return !m->panel_slide.isActive(); }, 300));
  EXPECT_EQ(m->end_panel_back->fGetPos().y, 384);
  ASSERT_NE(game.findText("65 points"), nullptr);
  game.pressKey(QVK_RETURN);
  EXPECT_EQ(m->next_state, GAME_STATE_LEVEL_BUTTONS);
  ASSERT_TRUE(player.state(GAME_STATE_LEVEL_BUTTONS));
  EXPECT_EQ(m->board, nullptr);
  EXPECT_EQ(m->levels_to_glow, std::vector<int32_t>{1});
  EXPECT_NE(m->level_buttons[1]->fGetState(), QEL::QETEC::BTNSTATE_INACTIVE);
}

struct TASK_CASE {
  const char* name;
  std::string tasks;
  int stars;  // booked in the profile
  float xp;
  const char* sound;
  bool task1;
  bool task2;
  int reached;  // the star the wobble ends on
};

TEST_F(PLAYTHROUGH, AMetTaskLightsTheSecondStarOnThePanelAsInTheProfile) {
  const TASK_CASE cases[] = {
      {"money 60 met by 65", R"(<extratask1 type="money" val="60"/>)", 2, 2, "level_good.ogg", true, false, 2},
      {"money 70 missed", R"(<extratask1 type="money" val="70"/>)", 1, 1, "level_normal.ogg", false, false, 1},
      {"one move allowed, one made", R"(<extratask1 type="moves" val="1"/>)", 2, 2, "level_good.ogg", true, false, 2},
      // The wobble goes from the first star straight to the third; the second stays dim.
      {"money missed, moves met", R"(<extratask1 type="money" val="70"/><extratask2 type="moves" val="1"/>)", 2, 2,
       "level_good.ogg", false, true, 3},
      {"both met", R"(<extratask1 type="money" val="65"/><extratask2 type="moves" val="1"/>)", 3, 3,
       "level_excellent.ogg", true, true, 3},
  };
  for (const TASK_CASE& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness one;
    LevelPlayer p(one);
    writeLevelGame(one, levelFile(fourInARow(), c.tasks));
    one.startGame();
    ASSERT_TRUE(one.runUntilLoaded());
    MAHJONG_GAME_MANAGER* m = one.manager();
    ASSERT_TRUE(playThrough(p));
    ASSERT_TRUE(p.state(GAME_STATE_END_LEVEL));
    EXPECT_EQ(m->task1_done, c.task1);
    EXPECT_EQ(m->task2_done, c.task2);
    EXPECT_EQ(countOf(one.sounds(), c.sound), 1);
    // The stars stand at x 632 below each other, 45 apart for each task the level has, and come in
    // with the panel.
    const float y1 = m->end_panel_back->fGetPos().y - 140;
    EXPECT_EQ(m->star_nodes[0]->position.x, 632);
    EXPECT_EQ(m->star_nodes[0]->position.y, y1);
    EXPECT_EQ(m->star_nodes[1]->position.y, y1 + 45);
    EXPECT_EQ(m->star_nodes[2]->position.y, c.task2 || c.reached == 3 ? y1 + 90 : y1 + 45);
    PLAYER_PROFILE saved(m->profile_path, L"");
    EXPECT_EQ(saved.levels[0][0], c.stars);
    EXPECT_FLOAT_EQ(saved.XP, c.xp);
    // The wobble reaches the second star only when the task was met; no frame needs to be drawn.
    ASSERT_TRUE(one.runUntil([&] { return m->stars_reached == c.reached; }, 400));
    one.step(100);
    EXPECT_EQ(m->stars_reached, c.reached);
    EXPECT_EQ(m->star_nodes[0]->position.y, 384 - 140);
  }
}

TEST_F(PLAYTHROUGH, AfterTheLastLevelOfAPackOkLeadsToThePacksThroughTheDarkScreen) {
  start(levelFile(fourInARow()));
  MAHJONG_GAME_MANAGER* m = game.manager();
  ASSERT_TRUE(playThrough(player));
  ASSERT_TRUE(player.state(GAME_STATE_END_LEVEL));
  ASSERT_TRUE(game.runUntil([&] { return !m->panel_slide.isActive(); }, 300));
  m->level = 20;
  game.pressKey(QVK_ESCAPE);
  EXPECT_EQ(m->next_state, GAME_STATE_PACKS);
  EXPECT_TRUE(m->levels_to_glow.empty());
  // The screen goes black over the level, then the packs screen comes while it clears.
  ASSERT_TRUE(game.runUntil([&] { return m->screen_fade.active && m->screen_fade.fade_in; }, 400));
  EXPECT_EQ(m->game_state, GAME_STATE_END_LEVEL);
  ASSERT_TRUE(player.state(GAME_STATE_PACKS));
  EXPECT_TRUE(m->screen_fade.active);
  EXPECT_FALSE(m->screen_fade.fade_in);
  EXPECT_EQ(m->board, nullptr);
}

// The menus' backdrops are given back while a level is played and read again on the way back to the
// menus, each at its own size.
TEST_F(PLAYTHROUGH, TheMenuBackdropsAreGivenBackDuringTheLevelAndReadAgainAfterIt) {
  game.write("title_screen.jpg", GameHarness::png(8, 6));
  game.write("screen_back.jpg", GameHarness::png(10, 4));
  start(levelFile(fourInARow()));
  MAHJONG_GAME_MANAGER* m = game.manager();
  struct BACKDROP {
    const char* picture;
    QEL::QC_SPRITE* sprite;
    int width;
  };
  const BACKDROP backdrops[] = {{"title_screen.jpg", m->title_background, 8}, {"screen_back.jpg", m->menu_background, 10}};
  const auto expectHeld = [&](bool held) {
    for (const BACKDROP& b : backdrops) {
      SCOPED_TRACE(b.picture);
      const QEL::QS_RESOURCE* record = QEL::qcRESOUCES->fGetResource(b.picture);
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->ready, held) << "the picture's texture is alive only while a menu can show it";
      QEL::QS_TEXTURE* texture = b.sprite->fGetTexture();
      EXPECT_EQ(texture == QEL::qcRENDER->fGetDefaultTexture(), !held);
      if (held) {
        EXPECT_EQ(texture->fGetWidth(), b.width);
      }
    }
  };
  ASSERT_NO_FATAL_FAILURE(expectHeld(true));
  ASSERT_TRUE(player.toLevelButtons());
  ASSERT_TRUE(player.openLevel(1));
  ASSERT_TRUE(player.startPlay());
  ASSERT_NO_FATAL_FAILURE(expectHeld(false));

  player.clickAt(126, 211);
  player.clickAt(270, 211);
  ASSERT_TRUE(player.state(GAME_STATE_END_LEVEL));
  ASSERT_TRUE(game.runUntil([&] { return !m->panel_slide.isActive(); }, 300));
  game.pressKey(QVK_RETURN);
  ASSERT_TRUE(player.state(GAME_STATE_LEVEL_BUTTONS));
  EXPECT_EQ(m->title_background, backdrops[0].sprite) << "the sprites stay; only their pictures went";
  ASSERT_NO_FATAL_FAILURE(expectHeld(true));
  game.step(5);  // the menus draw their pictures again
}

TEST_F(PLAYTHROUGH, TheGoalLinesFollowTheirTextsAndEqualTextsShowOnce) {
  struct LINES {
    const char* name;
    std::string tasks;
    std::vector<std::string> lines;
  };
  const LINES cases[] = {
      {"money 50, time 165 s", R"(<extratask1 type="money" val="50"/><extratask2 type="time" val="2.45"/>)",
       {"Time 02:45", "Money 50"}},
      {"time 605 s", R"(<extratask1 type="time" val="10.05"/>)", {"Time 10:05"}},
      {"money 100 and moves 100", R"(<extratask1 type="money" val="100"/><extratask2 type="moves" val="100"/>)",
       {"Money 100"}},
  };
  for (const LINES& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness one;
    LevelPlayer p(one);
    writeLevelGame(one, levelFile(fourInARow(), c.tasks));
    one.startGame();
    ASSERT_TRUE(one.runUntilLoaded());
    ASSERT_TRUE(p.toLevelButtons());
    ASSERT_TRUE(p.openLevel(1));
    std::vector<std::string> lines;
    for (const game_test::DRAWN_TEXT& t : one.texts())
      if (t.text.rfind("Time ", 0) == 0 || t.text.rfind("Money ", 0) == 0 || t.text.rfind("Moves ", 0) == 0)
        lines.push_back(t.text);
    EXPECT_EQ(lines, c.lines);
  }
}

// The program started again in the same process deals as it did the first time: nothing of the first
// run's deals (the face counters that every deal of a run shares) carries over.
TEST(Runs, ASecondRunInTheProcessDealsTheLevelAsTheFirst) {
  // Forty tiles of free faces from the nine dots: the first run's deal counts some faces twice.
  std::string level = "<tiles specsTotal=\"0\" tilesDistance=\"0\">";
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 10; ++column)
      level += "<tile posx=\"" + std::to_string(2 + 2 * column) + "\" posy=\"" + std::to_string(2 + 3 * row) +
               "\" level=\"0\" type=\"0\"/>";
  level += "</tiles><suits dots=\"true\"/>";
  std::vector<int> faces[2];
  for (std::vector<int>& dealt : faces) {
    GameHarness run;
    LevelPlayer p(run);
    writeLevelGame(run, level);
    run.startGame();
    ASSERT_TRUE(run.runUntilLoaded());
    ASSERT_TRUE(p.toLevelButtons());
    ASSERT_TRUE(p.openLevel(1));
    for (const MAHJONG_CHIP* tile : run.manager()->board->GetTiles()) dealt.push_back(tile->GetType());
  }
  ASSERT_EQ(faces[0].size(), 40u);
  EXPECT_EQ(faces[1], faces[0]);
}

}  // namespace
