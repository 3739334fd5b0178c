// The board's unsafe corners: long frames and flights of no length, a shuffle or a restart while tiles
// fly or drop, the developer keys that take tiles away, a missing multiplier step; and the show's
// layer slides. The sanitizer build catches a tile used after it was freed.
#include <cmath>

#include "platform/QVKEYS.h"
#include "play_fixture.h"
#include "support/test_support.h"

namespace play_test {
namespace {

// Four tiles in a row: clearing the outer pair, the tiles marked true at (4, 6) and (10, 6), wins
// the level and leaves the middle pair for the drop, which several tests below rely on.
std::string fMini() {
  return fLevel({{4, 6, 0, 0, true}, {6, 6, 0, 1}, {8, 6, 0, 1}, {10, 6, 0, 0, true}});
}

TEST(Flights, LongFrameLandsOnThePathsEndAndNeverAtTheOrigin) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fLevel({{2, 4, 0, 0}, {6, 4, 0, 0}, {2, 12, 0, 9, true}, {6, 12, 0, 9, true}}));
  game.start();
  PlayLevel level(game);
  MAHJONG_CHIP* a = level.tileAt(fPlace(2, 4));
  MAHJONG_CHIP* b = level.tileAt(fPlace(6, 4));
  level.clickPair(a, b);
  ASSERT_TRUE(a->GetIsDying());
  game.setStep(2000);  // one stall, longer than the 0.5 s flight
  game.step();
  ASSERT_EQ(level.board->GetTiles().size(), 4u) << "the flight ends in the next update";
  // The path's end is (512, -100); a trail point at (0, 0) would be a frame drawn from the origin.
  EXPECT_EQ(a->GetPos().x, 512.0f);
  EXPECT_EQ(a->GetPos().y, -100.0f);
  for (const QEL::QS_VECTOR2& p : a->GetTrail().Points()) EXPECT_FALSE(p.x == 0 && p.y == 0);
  game.setStep(10);
  // A short update then removes the landed pair, so the four tiles become two.
  game.step();
  EXPECT_EQ(level.board->GetTiles().size(), 2u);
}

TEST(Flights, FlightOfNoLengthEndsAtOnce) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fLevel({{2, 4, 0, 0}, {6, 4, 0, 0}, {2, 12, 0, 9, true}, {6, 12, 0, 9, true}}));
  std::string fx = kFx;
  // The 38 characters replaced and their replacement have the same length, because the new value
  // is padded with two spaces; a kFx without this attribute makes find give npos, and replace then
  // throws std::out_of_range.
  fx.replace(fx.find("remove_chip_bezier_durration val=\"0.5\""), 38, "remove_chip_bezier_durration val=\"0\"  ");
  game.write("fx_params.xml", fx);
  game.start();
  PlayLevel level(game);
  ASSERT_EQ(level.board->GetFlightDuration(), 0.0f);
  level.clickPair(level.tileAt(fPlace(2, 4)), level.tileAt(fPlace(6, 4)));
  ASSERT_EQ(level.board->GetTiles().size(), 4u);
  // With a zero duration the pair stays through the click and is gone in the very next update.
  game.step();
  EXPECT_EQ(level.board->GetTiles().size(), 2u);
}

TEST(Shuffle, IgnoredWhenEveryTileIsInFlight) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fMini());
  game.start();
  PlayLevel level(game);
  level.react = false;
  MAHJONG_LAYOUT& board = *level.board;
  level.clickPair(level.tileAt(fPlace(4, 6)), level.tileAt(fPlace(10, 6)));
  ASSERT_TRUE(game.runUntil([&] { return level.count(LAYOUT_EVENT_LEVEL_WON) == 1; }, 200));
  for (MAHJONG_CHIP* t : board.GetTiles()) t->StartKillTile();  // as the drop does
  PLAYER_PROFILE::Bonus* shuffle = level.profile->fGetBonus(PLAYER_PROFILE::BONUS_SHUFFLE);
  // Recorded so the test can show that a shuffle refused while every tile flies costs nothing.
  const int progress = shuffle->progress;
  EXPECT_FALSE(board.PlayerBonus(PLAYER_PROFILE::BONUS_SHUFFLE));
  EXPECT_FALSE(board.GetShufflePending());
  EXPECT_FALSE(board.GetIsHideRunning());
  EXPECT_EQ(shuffle->progress, progress) << "nothing is spent";
  ASSERT_TRUE(game.runUntil([&] { return board.GetTiles().empty(); }, 200));
}

TEST(Shuffle, UsedDuringTheDropRunsToTheEmptyBoard) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fMini());
  game.start();
  PlayLevel level(game);
  level.clickPair(level.tileAt(fPlace(4, 6)), level.tileAt(fPlace(10, 6)));
  ASSERT_TRUE(game.runUntil([&] { return level.count(LAYOUT_EVENT_LEVEL_WON) == 1; }, 200));
  // The HUD still runs during the drop: the charged shuffle is clicked while tiles wait to drop.
  game.click(1024 - 60, GAME_MENU::ItemY());
  EXPECT_EQ(level.count(LAYOUT_EVENT_SHUFFLE_USED), 1);
  // The level stops running once the drop has emptied the board, and it reports that once.
  ASSERT_TRUE(game.runUntil([&] { return !level.running; }, 400));
  EXPECT_EQ(level.count(LAYOUT_EVENT_BOARD_EMPTY), 1);
  game.step(50);  // hide and show with no tile left
  EXPECT_TRUE(level.board->GetTiles().empty());
}

TEST(Restart, DuringTheDropLetsGoOfTheDropsTiles) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fMini());
  game.start();
  PlayLevel level(game);
  MAHJONG_LAYOUT& board = *level.board;
  level.clickPair(level.tileAt(fPlace(4, 6)), level.tileAt(fPlace(10, 6)));
  ASSERT_TRUE(game.runUntil([&] { return level.count(LAYOUT_EVENT_LEVEL_WON) == 1; }, 200));
  ASSERT_EQ(board.GetRobotCount(), 2u) << "two tiles wait for their drop";
  // Two tiles of the drop are held by robots when the restart comes; the restart lets both go and
  // reloads the four tiles.
  board.RestartGame("pk1lv1.xml");
  EXPECT_EQ(board.GetRobotCount(), 0u);
  EXPECT_TRUE(board.GetIsGameRunning());
  ASSERT_EQ(board.GetTiles().size(), 4u);
  // A start without reloading keeps the tiles: the drop's robots must still go.
  board.DropChipsOnLevelComplete();
  board.StartGame(1, 1);
  EXPECT_EQ(board.GetRobotCount(), 0u);
  ASSERT_TRUE(game.runUntil([&] { return !board.GetIsShowRunning(); }, 200));
  game.step(60);  // the old drop times pass: nothing flies
  EXPECT_EQ(board.GetTiles().size(), 4u);
  // None of the four tiles was set dying by a robot left over from the first drop.
  for (const MAHJONG_CHIP* t : board.GetTiles()) EXPECT_FALSE(t->GetIsDying());
}

TEST(DeveloperKeys, RemovingTilesClearsEveryPointerToThem) {
  SettingsScope settings;
  MAHJONG_CONSTS::GetInstance()->cheating = true;
  GameHarness game;
  fWritePlayData(game, fLevel({{4, 6, 0, 0, true}, {8, 6, 0, 1}, {12, 6, 0, 1}, {16, 6, 0, 0, true}}));
  game.start();
  PlayLevel level(game);
  level.react = false;
  MAHJONG_LAYOUT& board = *level.board;
  MAHJONG_CHIP* special = level.tileAt(fPlace(4, 6));
  // Clicking the special tile makes it both selected and hovered, and FindTipChips names it among
  // the two hint tiles, so four pointers plus the robot below hold it.
  level.click(special);
  ASSERT_EQ(board.GetSelectedTile(), special);
  ASSERT_EQ(board.GetHoveredTile(), special);
  board.FindTipChips();
  ASSERT_TRUE(board.GetHintTile(0) == special || board.GetHintTile(1) == special);
  board.fTwitchUnfreeTile(special);  // a robot holding the tile's x
  // 'U' takes the special pair: the level is won with the two ordinary tiles left, and every
  // holder of the removed tile must now be empty.
  game.pressKey('U');
  EXPECT_EQ(level.events, std::vector<int>{LAYOUT_EVENT_LEVEL_WON});
  EXPECT_EQ(board.GetTiles().size(), 2u);
  EXPECT_EQ(board.GetSelectedTile(), nullptr);
  EXPECT_EQ(board.GetHoveredTile(), nullptr);
  EXPECT_EQ(board.GetHintTile(0), nullptr);
  EXPECT_EQ(board.GetHintTile(1), nullptr);
  EXPECT_EQ(board.GetRobotCount(), 0u);
  // Twenty more updates would use any pointer left behind, which the sanitizer build reports.
  game.step(20);
}

TEST(DeveloperKeys, OneTileModeTakesTheSelectedTileAndItsSelection) {
  SettingsScope settings;
  MAHJONG_CONSTS::GetInstance()->cheating = true;
  GameHarness game;
  fWritePlayData(game, fLevel({{4, 6, 0, 0}, {8, 6, 0, 1}, {12, 6, 0, 1}, {16, 6, 0, 0}, {4, 14, 0, 9, true},
                               {8, 14, 0, 9, true}}));
  game.start();
  PlayLevel level(game);
  MAHJONG_LAYOUT& board = *level.board;
  MAHJONG_CHIP* tile = level.tileAt(fPlace(4, 6));
  MAHJONG_CHIP* partner = level.tileAt(fPlace(16, 6));
  level.click(tile);
  ASSERT_EQ(board.GetSelectedTile(), tile);
  // 'D' turns on one-tile mode, where the next click removes the clicked tile alone; the mode ends
  // after that one tile, no event is raised, and the partner left behind can be selected as an
  // ordinary tile.
  game.pressKey('D');
  EXPECT_TRUE(board.GetOneTileMode());
  level.click(tile);
  EXPECT_TRUE(tile->GetIsDying());
  EXPECT_EQ(board.GetSelectedTile(), nullptr) << "a selected tile in flight could still pair";
  EXPECT_EQ(board.GetHud()->ScoreGet(), 3);
  EXPECT_EQ(board.GetMultiplierProgress(), 10);
  EXPECT_FALSE(board.GetOneTileMode());
  EXPECT_TRUE(level.events.empty());
  level.click(partner);
  EXPECT_EQ(board.GetSelectedTile(), partner);
  EXPECT_FALSE(partner->GetIsDying());
}

TEST(Balance, MissingMultiplierStepNeitherDividesByZeroNorStopsTheClimb) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fLevel({{2, 4, 0, 0}, {6, 4, 0, 0}, {10, 4, 0, 1}, {14, 4, 0, 1}, {2, 12, 0, 9, true},
                               {6, 12, 0, 9, true}}));
  // The multiplier's pair step is left out, so it reads as 0; the first pair scores 10 at
  // multiplier 1 and the second scores 20 at multiplier 2, 30 in all, while the multiplier climbs
  // 1, 2, 3.
  game.write("balance.xml", R"(<multiplier multi_pair="2" multi_time_decr="1000"/><packs><pack id="1" score_pair="10"/></packs>)");
  game.start();
  PlayLevel level(game);
  GAME_MENU& hud = *level.board->GetHud();
  level.clickPair(level.tileAt(fPlace(2, 4)), level.tileAt(fPlace(6, 4)));
  game.step();
  EXPECT_EQ(hud.MultiplierGet(), 2) << "with a step of 0 every pair raises the multiplier";
  EXPECT_TRUE(std::isfinite(hud.multiplierBar->fGetPercent()));
  // The bar's percent would be a division by the step, yet it stays a finite 0.
  EXPECT_EQ(hud.multiplierBar->fGetPercent(), 0.0f);
  level.clickPair(level.tileAt(fPlace(10, 4)), level.tileAt(fPlace(14, 4)));
  EXPECT_EQ(hud.ScoreGet(), 10 + 20);
  EXPECT_EQ(hud.MultiplierGet(), 3);
}

TEST(Show, ItsEndPutsEveryTileAtItsBoardPlaceTilesInFlightToo) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fLevel({{6, 4, 0, 0}, {6, 4, 1, 1}, {22, 4, 0, 1}, {10, 4, 0, 0}, {14, 4, 0, 9, true},
                               {18, 4, 0, 9, true}}));
  game.start();
  PlayLevel level(game);
  MAHJONG_LAYOUT& board = *level.board;
  // The show starts every tile one screen, 768 pixels, above its board place.
  board.StartShowLevel();
  // Removed while the show runs: it flies from where it was taken, and the flight has moved it on.
  MAHJONG_CHIP* flying = level.tileAt(fPlace(22, 4));
  ASSERT_NE(flying, nullptr);
  flying->StartKillTile();
  // Moves the dying tile's flight on, away from where the show had put it.
  flying->SetFlightPos({500, -50});
  const QEL::QS_VECTOR2 start = flying->GetBoardPlace();
  EXPECT_EQ(start.y, fPlace(22, 4).y - 768) << "taken one screen up";
  // Each call advances the show by 10 ms, so the 1000 calls bound it at 10 s.
  QEL::sfDt = 0.01f;
  for (int n = 0; n < 1000 && board.GetIsShowRunning(); ++n) board.UpdateShowRobot();
  ASSERT_FALSE(board.GetIsShowRunning());
  for (const MAHJONG_CHIP* t : board.GetTiles()) {
    EXPECT_EQ(t->GetPos().x, t->GetBoardPlace().x) << t->GetIsDying();
    EXPECT_EQ(t->GetPos().y, t->GetBoardPlace().y) << t->GetIsDying();
  }
  // The dying tile is also brought to its board place rather than left at (500, -50).
  EXPECT_EQ(flying->GetPos().x, fPlace(22, 4).x);
}

TEST(Show, LayersSlideInOneAfterAnotherAndAClickSpeedsUpTheLaterOnes) {
  SettingsScope settings;
  // Each layer's slide lasts 0.4 s.
  _show_level_time = 0.4f;
  GameHarness game;
  // Three layers, one free tile on each (a stack) plus a special pair that keeps the level going.
  fWritePlayData(game, fLevel({{6, 4, 0, 0}, {6, 4, 1, 1}, {6, 4, 2, 2}, {22, 4, 0, 2}, {14, 4, 0, 9, true}, {18, 4, 0, 9, true}}));
  game.write("pk1lv2.xml", fLevel({{6, 4, 0, 0}, {10, 4, 0, 0}}));
  game.start();
  // With the timing below counting a pass as 10 ms, 45 passes leave room for one 0.4 s slide.
  PlayLevel level(game, "pk1lv2.xml");  // one layer: the show is one slide
  EXPECT_LE(game.passes(), 45);
  for (const MAHJONG_CHIP* t : level.board->GetTiles()) EXPECT_EQ(t->GetPos().y, t->GetBoardPlace().y);

  // Reloading pk1lv1's three layers and starting again puts every tile one screen up once more.
  ASSERT_TRUE(level.board->LoadFromXML("pk1lv1.xml")) << level.board->GetLoadError();
  level.board->StartGame(1, 1);
  MAHJONG_LAYOUT& board = *level.board;
  for (const MAHJONG_CHIP* t : board.GetTiles()) EXPECT_EQ(t->GetPos().y, t->GetBoardPlace().y - 768) << "one screen up";
  // Layer 0 takes 0.4 s; a click during it halves the later layers (speed-up 0.5): 0.2 s each.
  const int start = game.passes();
  game.click(900, 700);
  ASSERT_TRUE(game.runUntil([&] { return !board.GetIsShowRunning(); }, 200));
  const float seconds = (game.passes() - start) * 0.01f;
  // 0.4 s for layer 0, plus 0.2 s for each of layers 1 and 2, gives 0.8 s, allowed to be 0.05 s
  // off.
  EXPECT_NEAR(seconds, 0.4f + 0.2f + 0.2f, 0.05f);
  EXPECT_EQ(MAHJONG_LAYOUT::show_speed_up_amount, 0.0f) << "cleared when the show ends";
  for (const MAHJONG_CHIP* t : board.GetTiles()) {
    EXPECT_EQ(t->GetPos().x, t->GetBoardPlace().x);
    EXPECT_EQ(t->GetPos().y, t->GetBoardPlace().y);
  }
}

// Effect values of 1e10, infinity and not-a-number are kept to their ranges when read: the flight lasts
// the longest a flight may (60 s) and ends within reach of the screen, and the rising points stay near it.
TEST(Effects, ValuesBeyondTheirRangesAreKeptToThem) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fLevel({{2, 4, 0, 0}, {6, 4, 0, 0}, {2, 12, 0, 9, true}, {6, 12, 0, 9, true}}));
  game.write("fx_params.xml",
             qel_test::readFile(std::string(QEL_TEST_SOURCE_DIR) + "/tests/game/play/fixtures/fx_params_wild.xml"));
  game.start();
  PlayLevel level(game);
  // The wild file's flight time is held to the 60 s limit.
  EXPECT_EQ(level.board->GetFlightDuration(), 60.0f);
  MAHJONG_CHIP* a = level.tileAt(fPlace(2, 4));
  MAHJONG_CHIP* b = level.tileAt(fPlace(6, 4));
  level.clickPair(a, b);
  ASSERT_TRUE(a->GetIsDying());
  game.setStep(1000);
  // Thirty one-second updates keep the flight going, and the points text "10" must stay within
  // 4096 pixels above the pair's place the whole time.
  for (int second = 0; second < 30; ++second) {
    game.step();
    const game_test::DRAWN_TEXT* points = game.findText("10");
    ASSERT_NE(points, nullptr) << second;
    EXPECT_GE(points->y, fPlace(6, 4).y - 4096) << second;
    EXPECT_LE(points->y, fPlace(6, 4).y) << second;
  }
  // Another 31 s brings the total to 61 s, past the 60 s flight, so the tile stands at the path's
  // end, held to (4096, -4096).
  game.setStep(31000);
  game.step();
  EXPECT_EQ(a->GetPos().x, 4096.0f);
  EXPECT_EQ(a->GetPos().y, -4096.0f);
}

// A level that is there but does not parse is logged as what it is, not as missing.
TEST(LevelFiles, OneThatDoesNotParseIsToldFromOneThatIsMissing) {
  GameHarness game;
  fWritePlayData(game, fMini());
  game.write("pk1lv2.xml", qel_test::readFile(std::string(QEL_TEST_SOURCE_DIR) + "/fuzz/level_file/corpus/cut.xml"));
  game.start();
  // A board with no name, no profile and no helpers is enough to load levels.
  MAHJONG_LAYOUT board("", nullptr, false, nullptr, nullptr);
  struct Case {
    const char* name;
    const char* error;
  } cases[] = {
      {"pk1lv2.xml", "not readable as XML: "},
      {"pk1lv9.xml", "missing"},
  };
  for (const Case& c : cases) {
    // Stderr is captured for each case, so each load must write exactly one line naming the level
    // and its error.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(board.LoadFromXML(c.name));
    const std::string log = testing::internal::GetCapturedStderr();
    // rfind from position 0 can only match at the start, so this checks that the error begins with
    // the expected words.
    EXPECT_EQ(board.GetLoadError().rfind(c.error, 0), 0u) << board.GetLoadError();
    EXPECT_EQ(log, "Level " + std::string(c.name) + ": " + board.GetLoadError() + "\n");
  }
  // The two failures still leave the loader able to load the good level.
  EXPECT_TRUE(board.LoadFromXML("pk1lv1.xml")) << "the loader's record of the good level is untouched";
}

}  // namespace
}  // namespace play_test

namespace play_test {
namespace {

TEST(EmptyBoard, StartsShowsHidesAndPlaysWithoutATile) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fLevel({{6, 4, 0, 0}, {10, 4, 0, 0}}));
  game.start();
  PLAYER_PROFILE profile((game.appData() / "player.xml").string(), L"Ann");
  MAHJONG_LAYOUT board("1", &profile, true, nullptr, nullptr);
  // pk6lv20.xml is never written, so the board is left with no tile.
  EXPECT_FALSE(board.LoadFromXML("pk6lv20.xml")) << "a missing level";
  board.StartGame(1, 1);  // an empty board is a legal board
  EXPECT_FALSE(board.GetIsShowRunning());
  board.StartHideRobot();
  EXPECT_FALSE(board.GetIsHideRunning());
  board.TossChips();
  int events = 0;
  // An update counts when UpdateHideLvlRobot answers false or fUpdate answers a nonzero event; ten
  // updates of an empty board must count none.
  game.add([&] {
    board.UpdateShowRobot();
    events += board.UpdateHideLvlRobot() ? 0 : 1;
    board.UpdateEffects();
    events += board.fUpdate();
  }, [&] { board.fRender(game.testFont(), nullptr); });
  game.step(10);
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(board.GetShufflePending());
  // Only after the drop has started does the next update answer that the board is empty.
  board.DropChipsOnLevelComplete();
  game.step();
  EXPECT_EQ(board.fUpdate(), LAYOUT_EVENT_BOARD_EMPTY);
}

}  // namespace
}  // namespace play_test
