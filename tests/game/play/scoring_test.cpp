// Scoring, the multiplier and its decay, the HUD's texts, the time text, the shuffle's charge and use,
// the no-move events and the hints, on small hand-made levels played through clicks.
#include "platform/QVKEYS.h"
#include "play_fixture.h"

namespace play_test {
namespace {

// Twelve free tiles, two rows of six not touching: faces 0 0 1 1 2 2 and 3 3 4 4 5 5; below them a
// special pair (face 9) that the tests never take, so the level stays in play.
std::string fTwelve() {
  // Each entry gives the tile's board x and y, its layer, its face and, when present and true,
  // marks it special.
  std::vector<T> tiles;
  // Faces come from 3 * row + k / 2, so neighbours k and k + 1 share a face. Row 0 gives 0 0 1 1 2
  // 2 at x 2, 6, … 22 and y 4; row 1 gives 3 3 4 4 5 5 at y 10. Spacing by 4 keeps the tiles
  // apart.
  for (int row = 0; row < 2; ++row)
    for (int k = 0; k < 6; ++k) tiles.push_back({2 + 4 * k, 4 + 6 * row, 0, 3 * row + k / 2});
  tiles.push_back({2, 16, 0, 9, true});
  tiles.push_back({6, 16, 0, 9, true});
  return fLevel(tiles);
}

// Pair n (0 to 5) is the two neighbours at columns k and k + 1 of row n / 3. For example, n = 4
// gives row 1 and k = 2, which is the tiles at (10, 10) and (14, 10) with face 4. Callers check
// both pointers before clicking.
std::pair<MAHJONG_CHIP*, MAHJONG_CHIP*> fPairNumber(PlayLevel& level, int n) {
  const int row = n / 3, k = 2 * (n % 3);
  return {level.tileAt(fPlace(2 + 4 * k, 4 + 6 * row)), level.tileAt(fPlace(2 + 4 * (k + 1), 4 + 6 * row))};
}

TEST(Scoring, MultiplierClimbsOneStepPerPairAndTheBarFollows) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fTwelve());
  game.start();
  PlayLevel level(game);
  GAME_MENU& hud = *level.board->GetHud();

  // multi_pair 2 and multi_incr_ap 5: 20 progress a pair, a step of 50.
  const int points[] = {10, 10, 10, 20, 20, 30};
  // Each pair scores 10 times the multiplier held before its own step. The third pair still gets
  // 10, then lifts the multiplier to 2. Progress grows by 20 a pair. The bar shows the part of the
  // current step of 50: after three pairs, progress 60 with multiplier 2 gives (60 - 50) / 50 =
  // 20%.
  const int multiplier[] = {1, 1, 2, 2, 3, 3};
  const float bar[] = {40, 80, 20, 60, 0, 40};
  // The sound and the blur come only when the multiplier reaches a height not reached before in
  // the level. This happens at the third and fifth pairs.
  const bool newBest[] = {false, false, true, false, true, false};
  for (int n = 0; n < 6; ++n) {
    SCOPED_TRACE(n + 1);
    auto [a, b] = fPairNumber(level, n);
    ASSERT_TRUE(a && b);
    const int before = hud.ScoreGet();
    game.clearSounds();
    level.clickPair(a, b);
    ASSERT_EQ(level.events.back(), LAYOUT_EVENT_PAIR_REMOVED);
    game.step();  // the bar follows in the next update
    EXPECT_EQ(hud.ScoreGet() - before, points[n]);
    EXPECT_EQ(hud.MultiplierGet(), multiplier[n]);
    EXPECT_FLOAT_EQ(hud.multiplierBar->fGetPercent(), bar[n]);
    const auto& sounds = game.sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "inc_multiplier.ogg"), newBest[n] ? 1 : 0);
    if (newBest[n]) {
      EXPECT_TRUE(hud.IsBlurRunning());
    }
  }
  EXPECT_EQ(level.count(LAYOUT_EVENT_PAIR_REMOVED), 6);
  EXPECT_EQ(level.board->GetMovesMade(), 6);
  EXPECT_EQ(level.profile->totaltilesremoved, 6) << "one per pair";

  // The HUD draws the money and the moves beside their backs, in their colours.
  game.step();
  // The money text is the sum of the six pairs' points: 10 + 10 + 10 + 20 + 20 + 30 = 100. The
  // moves text is the six pairs made.
  const game_test::DRAWN_TEXT* money = game.findText("100");
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(money->x, 610.0f);
  EXPECT_EQ(money->y, 752.0f);
  EXPECT_EQ(money->colour, MAHJONG_CONSTS::GetInstance()->color_money);
  const game_test::DRAWN_TEXT* moves = game.findText("6");
  ASSERT_NE(moves, nullptr);
  EXPECT_EQ(moves->x, 410.0f);
  EXPECT_EQ(moves->colour, MAHJONG_CONSTS::GetInstance()->color_score);
}

TEST(Scoring, BalanceNumbersAreLeadingDecimalIntegers) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fTwelve());
  // Each number is read as the decimal digits it starts with. "0x1A" and "0x10" stop after the 0.
  // " 12.9e1" gives 12 once the space is passed and the read stops at the point.
  game.write("balance.xml", R"(<multiplier multi_bonus="1" multi_pair="2" multi_incr_ap="0x1A" multi_time_decr="20"/>)"
                            R"(<packs><pack id="1" score_one="3" score_pair=" 12.9e1" score_end_level="0x10"/></packs>)");
  game.start();
  PlayLevel level(game);
  EXPECT_EQ(level.board->GetMultiplierStep(), 0) << "\"0x1A\" is 0";
  EXPECT_EQ(level.board->GetEndLevelScore(), 0);
  auto [a, b] = fPairNumber(level, 0);
  ASSERT_TRUE(a && b);
  level.clickPair(a, b);
  // The pair scores score_pair 12 times the starting multiplier 1.
  EXPECT_EQ(level.board->GetHud()->ScoreGet(), 12);
  EXPECT_EQ(level.board->GetHud()->MultiplierGet(), 2) << "a step of 0: every pair raises the multiplier";
}

TEST(Scoring, SpecialPairsAndMixedPairs) {
  SettingsScope settings;
  GameHarness game;
  // Faces 0 0 special, 1 1 one special, 2 2 ordinary.
  fWritePlayData(game, fLevel({{2, 4, 0, 0, true}, {6, 4, 0, 0, true}, {10, 4, 0, 1, true}, {14, 4, 0, 1},
                               {18, 4, 0, 2}, {22, 4, 0, 2}}));
  game.start();
  PlayLevel level(game);
  level.react = false;
  GAME_MENU& hud = *level.board->GetHud();
  // Progress 100 is two full steps of 50, so it agrees with multiplier 3. This stops the next pair
  // from moving the multiplier off 3 through a mismatch.
  hud.MultiplierSet(3);
  level.board->SetMultiplierProgress(100);
  const int expected[] = {150, 30, 30};  // 50 x 3, then 10 x 3 twice
  for (int n = 0; n < 3; ++n) {
    const int before = hud.ScoreGet();
    // The x of 2 + 8n and 6 + 8n picks the tiles at list places 2n and 2n + 1, which is one face
    // per pass.
    level.clickPair(level.tileAt(fPlace(2 + 8 * n, 4)), level.tileAt(fPlace(6 + 8 * n, 4)));
    EXPECT_EQ(hud.ScoreGet() - before, expected[n]) << n;
    // The multiplier is put back after each pair, so every pair in the loop is scored at 3.
    hud.MultiplierSet(3);
    level.board->SetMultiplierProgress(100);
  }
}

TEST(Scoring, DecayDrainsTheBarThenDropsAStep) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fTwelve());
  game.start();
  PlayLevel level(game);
  MAHJONG_LAYOUT& board = *level.board;
  GAME_MENU& hud = *board.GetHud();
  for (int n = 0; n < 3; ++n) {
    auto [a, b] = fPairNumber(level, n);
    level.clickPair(a, b);
  }
  ASSERT_EQ(hud.MultiplierGet(), 2);
  ASSERT_EQ(board.GetMultiplierProgress(), 60);

  // multi_time_decr 20: one unit every 2 s.
  game.setStep(100);
  // Forty passes of 100 ms give 4 s, twice the 2 s one unit should take.
  ASSERT_TRUE(game.runUntil([&] { return board.GetMultiplierProgress() == 59; }, 40));
  const int first = game.passes();
  ASSERT_TRUE(game.runUntil([&] { return board.GetMultiplierProgress() == 58; }, 40));
  // Each pass stands for 0.1 s. The number of passes between units 59 and 58, times 0.1, should
  // come to about 2 s.
  EXPECT_NEAR((game.passes() - first) * 0.1, 2.0, 0.11);
  // Going from 58 to 50 is eight units, about 16 s, or 160 passes, well inside the 400 allowed.
  ASSERT_TRUE(game.runUntil([&] { return board.GetMultiplierProgress() == 50; }, 400));
  EXPECT_EQ(hud.MultiplierGet(), 2);
  ASSERT_TRUE(game.runUntil([&] { return hud.MultiplierGet() == 1; }, 40));
  game.step();
  EXPECT_EQ(board.GetMultiplierProgress(), 50) << "the step falls, the progress stays";
  // With multiplier 1 the bar measures progress against the first step: 50 / 50 gives 100%.
  EXPECT_FLOAT_EQ(hud.multiplierBar->fGetPercent(), 100);

  // Climbing back to 2 is no new best: no sound.
  game.setStep(10);
  game.clearSounds();
  // Pair 3 lifts progress from 50 to 70 and the multiplier back to 2. The best multiplier is
  // already 2, so it stays 2 and no sound plays.
  auto [a, b] = fPairNumber(level, 3);
  level.clickPair(a, b);
  EXPECT_EQ(hud.MultiplierGet(), 2);
  EXPECT_EQ(std::count(game.sounds().begin(), game.sounds().end(), "inc_multiplier.ogg"), 0);
  EXPECT_EQ(board.GetBestMultiplier(), 2);
}

TEST(Scoring, TimeText) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fTwelve());
  game.start();
  PlayLevel level(game);
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{59.9f, "00:59"}, {65.7f, "01:05"}, {600, "10:00"}, {6000, "100:00"}};
  for (const auto& c : cases) {
    // Elapsed time is set just below each case before the step runs. The text drops the fraction,
    // so 65.7 s shows as 01:05, not 01:06. Minutes go past 99, so 6000 s shows as 100:00.
    level.board->SetElapsed(c.seconds - 0.01f);
    game.step();
    EXPECT_EQ(level.board->GetTimeText(), c.text) << c.seconds;
  }
}

TEST(Shuffle, ChargedByPairsWhileInactiveOnly) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fTwelve());
  game.start();
  PlayLevel level(game);
  MAHJONG_LAYOUT& board = *level.board;
  GAME_MENU& hud = *board.GetHud();
  PLAYER_PROFILE::Bonus* shuffle = level.profile->fGetBonus(PLAYER_PROFILE::BONUS_SHUFFLE);
  ASSERT_NE(shuffle, nullptr);
  EXPECT_TRUE(hud.bonus.IsActive()) << "a level starts with the shuffle charged";
  EXPECT_TRUE(board.GetShuffleUsable());
  // Recover 3 means three pairs are needed for a full charge. The button is turned off and the
  // bonuses are worked out again, so the board reads the empty charge as not usable.
  shuffle->recover = 3;
  shuffle->progress = 0;
  hud.bonus.button->fSetNotActive();
  board.CalcAvailableBonuses();
  EXPECT_FALSE(board.GetShuffleUsable());

  game.clearSounds();
  for (int n = 0; n < 6; ++n) {
    auto [a, b] = fPairNumber(level, n);
    level.clickPair(a, b);
    // Progress stops at 3. The shuffle becomes usable from the third pair. The ready sound plays
    // once, when the charge completes, and not on later pairs.
    EXPECT_EQ(shuffle->progress, std::min(n + 1, 3)) << n;
    EXPECT_EQ(board.GetShuffleUsable(), n >= 2) << n;
  }
  EXPECT_EQ(std::count(game.sounds().begin(), game.sounds().end(), "bonus_ready.ogg"), 1);
  EXPECT_TRUE(hud.bonus.glowRunning || hud.bonus.glowCount > 0);
}

TEST(Shuffle, UsedFromTheHudRedealsAClearableBoard) {
  SettingsScope settings;
  GameHarness game;
  // A touching row of eight with two tiles on top, faces dealt anew: every tile special, so the level
  // is won only when the board is clear.
  std::vector<T> tiles;
  // Spacing by 2 makes the eight tiles touch, so only the row's ends and the tiles not covered by
  // the top pair are free at first.
  for (int k = 0; k < 8; ++k) tiles.push_back({2 + 2 * k, 8, 0, 0, true});
  tiles.push_back({6, 8, 1, 0, true});
  tiles.push_back({12, 8, 1, 0, true});
  fWritePlayData(game, fLevel(tiles, "", false));
  game.start();
  PlayLevel level(game);
  MAHJONG_LAYOUT& board = *level.board;
  PLAYER_PROFILE& profile = *level.profile;
  ASSERT_EQ(board.GetDealStatus(), DEAL_STATUS::DEALT);
  const int used = profile.totalbonusused;
  game.clearSounds();

  // This is the shuffle item in the HUD, 60 pixels in from the right edge of the 1024-wide screen.
  game.click(1024 - 60, GAME_MENU::ItemY());
  ASSERT_EQ(level.events, std::vector<int>{LAYOUT_EVENT_SHUFFLE_USED});
  EXPECT_EQ(game.sounds(), std::vector<std::string>{"use_bonus_shuffle.ogg"});
  EXPECT_EQ(profile.totalbonusused, used + 1);
  EXPECT_EQ(profile.fGetBonus(PLAYER_PROFILE::BONUS_SHUFFLE)->progress, 0);
  EXPECT_FALSE(board.GetShuffleUsable());
  EXPECT_TRUE(board.GetShufflePending());
  EXPECT_TRUE(board.GetIsHideRunning());

  // The test waits for the shuffle to finish and for both the hide and show animations to end
  // before it reads any positions.
  ASSERT_TRUE(game.runUntil(
      [&] { return !board.GetShufflePending() && !board.GetIsHideRunning() && !board.GetIsShowRunning(); }, 300));
  EXPECT_FALSE(board.GetShufflePending());
  // Once the re-deal is over, every tile rests exactly on its board place.
  for (const MAHJONG_CHIP* t : board.GetTiles()) {
    EXPECT_EQ(t->GetPos().x, t->GetBoardPlace().x);
    EXPECT_EQ(t->GetPos().y, t->GetBoardPlace().y);
  }
  EXPECT_GT(board.GetAvailableMoves(), 0);

  // Spent: another click on the item does nothing.
  game.click(1024 - 60, GAME_MENU::ItemY());
  EXPECT_EQ(level.count(LAYOUT_EVENT_SHUFFLE_USED), 1);

  // The re-deal's clearing order plays the board empty through clicks.
  const std::vector<MAHJONG_CHIP*> order = board.GetLastDealOrder();
  ASSERT_EQ(order.size(), 10u);
  // Tiles are taken two at a time in the deal's own order. The test waits for the flights between
  // pairs but not after the last one, since the level then ends.
  for (size_t i = 0; i + 1 < order.size(); i += 2) {
    ASSERT_TRUE(order[i]->IsFree() && order[i + 1]->IsFree()) << i;
    level.clickPair(order[i], order[i + 1]);
    ASSERT_EQ(level.events.back(), LAYOUT_EVENT_PAIR_REMOVED) << i;
    if (i + 2 < order.size()) {
      ASSERT_TRUE(level.waitFlights());
    }
  }
  ASSERT_TRUE(game.runUntil([&] { return !level.running; }, 300));
  EXPECT_EQ(level.count(LAYOUT_EVENT_LEVEL_WON), 1);
  EXPECT_EQ(level.count(LAYOUT_EVENT_NO_MOVES) + level.count(LAYOUT_EVENT_NO_MOVES_SHUFFLE_LEFT), 0);
}

TEST(Shuffle, NoMoveEventsEveryUpdateUntilQuieted) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fLevel({{4, 6, 0, 0}, {10, 6, 0, 1}}));
  game.start();
  PlayLevel level(game);
  MAHJONG_LAYOUT& board = *level.board;
  level.events.clear();
  game.step(5);
  // The event comes on every update while no move is left. Its shuffle-left form is used while the
  // shuffle is charged. Setting the moves to 100 quiets it, and the plain form follows once the
  // charge is gone.
  EXPECT_EQ(level.events, std::vector<int>(5, LAYOUT_EVENT_NO_MOVES_SHUFFLE_LEFT)) << "the shuffle is charged";
  board.SetAvailableMoves(100);
  level.events.clear();
  game.step(3);
  EXPECT_TRUE(level.events.empty());

  board.GetHud()->bonus.button->fSetNotActive();
  board.CalcAvailableBonuses();
  board.SetAvailableMoves(0);
  game.step(3);
  EXPECT_EQ(level.events, std::vector<int>(3, LAYOUT_EVENT_NO_MOVES));
}

TEST(Hints, MovesAndHintPairs) {
  SettingsScope settings;
  const struct {
    const char* name;
    std::vector<T> tiles;
    int moves;
    int hintA, hintB;  // indexes into `tiles`
  } cases[] = {
      {"four of one face", {{2, 4, 0, 5}, {6, 4, 0, 5}, {10, 4, 0, 5}, {14, 4, 0, 5}}, 3, 3, 2},
      {"three of one face", {{2, 4, 0, 5}, {6, 4, 0, 5}, {10, 4, 0, 5}, {14, 4, 0, 6}}, 2, 2, 1},
      {"two pairs", {{2, 4, 0, 5}, {6, 4, 0, 5}, {10, 4, 0, 6}, {14, 4, 0, 6}}, 2, 3, 2},
      // The ordinary pair comes first in list order; the special tile's pair is hinted first.
      {"special first", {{2, 4, 0, 7, true}, {6, 4, 0, 7}, {18, 4, 0, 3}, {22, 4, 0, 3}}, 2, 0, 1},
      {"nothing", {{2, 4, 0, 1}, {6, 4, 0, 2}}, 0, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness game;
    fWritePlayData(game, fLevel(c.tiles));
    game.start();
    PlayLevel level(game);
    MAHJONG_LAYOUT& board = *level.board;
    // Each case runs on a fresh program with its own level, so no hint or count carries over.
    EXPECT_EQ(board.CalcAvailableMoves(), c.moves);
    board.FindTipChips();
    if (c.hintA < 0) {
      EXPECT_EQ(board.GetHintTile(0), nullptr);
      EXPECT_EQ(board.GetHintTile(1), nullptr);
      continue;
    }
    const T& a = c.tiles[c.hintA];
    const T& b = c.tiles[c.hintB];
    EXPECT_EQ(board.GetHintTile(0), level.tileAt(fPlace(a.px, a.py)));
    EXPECT_EQ(board.GetHintTile(1), level.tileAt(fPlace(b.px, b.py)));
  }
}

TEST(Hints, ShownAfterIdlenessAndClearedByAnAction) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fTwelve());
  game.start();
  PlayLevel level(game);
  MAHJONG_LAYOUT& board = *level.board;
  // With a 0.5 s delay, the hint stays off for the first 45 updates and then turns on within 10
  // more. The two tiles shown always form a pair. Taking any pair clears both hint tiles.
  board.SetHintDelay(0.5f);
  game.step(45);
  EXPECT_EQ(board.GetHintTile(0), nullptr);
  ASSERT_TRUE(game.runUntil([&] { return board.GetHintTile(0) != nullptr; }, 10));
  EXPECT_TRUE(board.GetHintTile(0)->IsPairFor(board.GetHintTile(1)));
  auto [a, b] = fPairNumber(level, 4);
  level.clickPair(a, b);
  EXPECT_EQ(board.GetHintTile(0), nullptr);
  EXPECT_EQ(board.GetHintTile(1), nullptr);
}

}  // namespace
}  // namespace play_test
