// The pop-up menu over a level in play: opening, the pause fade, closing clicks, the four delegates;
// the HUD's items, setters and the one height of its items.
#include "platform/QVKEYS.h"
#include "play_fixture.h"

namespace play_test {
namespace {

// Two free pairs and a special pair that keeps the level in play.
std::string fSmall() {
  return fLevel({{6, 4, 0, 0}, {10, 4, 0, 0}, {14, 4, 0, 1}, {18, 4, 0, 1}, {6, 12, 0, 9, true}, {10, 12, 0, 9, true}});
}

uint32_t fAlpha(QEL::QC_SPRITE* sprite) { return sprite->fGetColor(0) >> 24; }

struct Calls {
  std::vector<int> slots;
  void Restart() { slots.push_back(GAME_MENU_RESTART); }
  void Options() { slots.push_back(GAME_MENU_OPTIONS); }
  void Exit() { slots.push_back(GAME_MENU_EXIT_TO_MENU); }
  void Help() { slots.push_back(GAME_MENU_HELP); }
};

int g_stubCalls = 0;
void fCountingStub(void* object) {
  EXPECT_EQ(object, nullptr);
  ++g_stubCalls;
}

TEST(PopUpMenu, EscapeOpensWithThePauseFadeABoardClickOrASecondEscapeCloses) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fSmall());
  game.start();
  PlayLevel level(game);
  MAHJONG_LAYOUT& board = *level.board;
  GAME_MENU& hud = *board.GetHud();
  QEL::QC_SPRITE* overlay = board.GetPauseOverlay();
  EXPECT_EQ(fAlpha(overlay), 0u);
  game.clearSounds();

  game.pressKey(QEL::QVK_ESCAPE);
  EXPECT_TRUE(hud.menu.fIsShowMenu());
  EXPECT_EQ(hud.menu.GetToggle()->fGetState(), QEL::QETEC::BTNSTATE_SELECTED);
  EXPECT_EQ(game.sounds(), std::vector<std::string>{"button_click.ogg"});
  EXPECT_LT(fAlpha(overlay), 255u);
  game.step(25);  // pause_fade_in_out 0.2 s
  EXPECT_EQ(fAlpha(overlay), 255u);

  MAHJONG_CHIP* tile = level.tileAt(fPlace(6, 4));
  level.click(tile);
  EXPECT_FALSE(hud.menu.fIsShowMenu());
  EXPECT_EQ(board.GetSelectedTile(), nullptr) << "the click that closes the menu reaches no tile";
  EXPECT_EQ(game.sounds().size(), 1u);
  game.step(25);
  EXPECT_EQ(fAlpha(overlay), 0u);
  EXPECT_EQ(hud.menu.GetToggle()->fGetState(), QEL::QETEC::BTNSTATE_NORMAL);

  level.click(tile);
  EXPECT_EQ(board.GetSelectedTile(), tile) << "with the menu closed the board takes clicks again";

  // A second Escape closes the menu the first opened, and the dim goes.
  game.pressKey(QEL::QVK_ESCAPE);
  game.step(25);
  ASSERT_TRUE(hud.menu.fIsShowMenu());
  game.clearSounds();
  game.pressKey(QEL::QVK_ESCAPE);
  EXPECT_FALSE(hud.menu.fIsShowMenu());
  EXPECT_EQ(game.sounds(), std::vector<std::string>{"button_click.ogg"});
  game.step(25);
  EXPECT_EQ(fAlpha(overlay), 0u);
  EXPECT_EQ(hud.menu.GetToggle()->fGetState(), QEL::QETEC::BTNSTATE_NORMAL);
}

TEST(PopUpMenu, ButtonsCallTheirDelegatesAndClose) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fSmall());
  game.start();
  PlayLevel level(game);
  GAME_MENU& hud = *level.board->GetHud();
  Calls calls;
  hud.fSetCallBack(GAME_MENU_RESTART, MAKE_CLOSURE(&Calls::Restart, &calls));
  hud.fSetCallBack(GAME_MENU_OPTIONS, MAKE_CLOSURE(&Calls::Options, &calls));
  hud.fSetCallBack(GAME_MENU_EXIT_TO_MENU, MAKE_CLOSURE(&Calls::Exit, &calls));
  hud.fSetCallBack(GAME_MENU_HELP, MAKE_CLOSURE(&Calls::Help, &calls));
  // On the screen, top to bottom under the toggle at (30, 140).
  const struct {
    int y;
    GAME_MENU_CALL_BACK slot;
  } buttons[] = {{188, GAME_MENU_EXIT_TO_MENU}, {234, GAME_MENU_OPTIONS}, {280, GAME_MENU_RESTART}, {326, GAME_MENU_HELP}};
  for (const auto& button : buttons) {
    SCOPED_TRACE(button.y);
    EXPECT_EQ(hud.menu.GetButton(button.slot)->fGetTransform()->fGetAbsoluteTransform(false, false, false).position.y,
              float(button.y));
    game.click(30, 140);  // the toggle opens the menu
    ASSERT_TRUE(hud.menu.fIsShowMenu());
    game.clearSounds();
    calls.slots.clear();
    game.click(30, button.y);
    EXPECT_EQ(calls.slots, std::vector<int>{button.slot});
    EXPECT_EQ(game.sounds(), std::vector<std::string>{"button_click.ogg"});
    EXPECT_FALSE(hud.menu.fIsShowMenu());
  }

  // A delegate whose object is null is still called; an empty slot only sounds and closes.
  hud.fSetCallBack(GAME_MENU_HELP, Closure<void()>(nullptr, &fCountingStub));
  hud.fSetCallBack(GAME_MENU_OPTIONS, Closure<void()>());
  g_stubCalls = 0;
  game.click(30, 140);
  game.click(30, 326);
  EXPECT_EQ(g_stubCalls, 1);
  game.click(30, 140);
  game.clearSounds();
  calls.slots.clear();
  game.click(30, 234);
  EXPECT_TRUE(calls.slots.empty());
  EXPECT_EQ(game.sounds(), std::vector<std::string>{"button_click.ogg"});
  EXPECT_FALSE(hud.menu.fIsShowMenu());
  EXPECT_TRUE(level.events.empty() || level.events.back() != LAYOUT_EVENT_PAIR_REMOVED);
}

TEST(Hud, AbilityItemTogglesTheDarkening) {
  SettingsScope settings;
  GameHarness game;
  // A blocked tile under another, so the shade is drawn.
  fWritePlayData(game, fLevel({{6, 4, 0, 0}, {6, 4, 1, 0}, {6, 12, 0, 9, true}, {10, 12, 0, 9, true}}));
  game.start();
  PlayLevel level(game);
  MAHJONG_LAYOUT& board = *level.board;
  const bool before = level.profile->DoTilesShadowing;
  EXPECT_EQ(fAlpha(board.GetBlockedShade()), 0u);
  game.click(GAME_MENU::SIDE_X, GAME_MENU::ItemY());
  ASSERT_EQ(level.events, std::vector<int>{LAYOUT_EVENT_DARKEN_TOGGLED});
  EXPECT_EQ(level.profile->DoTilesShadowing, !before);
  game.step(25);  // darken_tiles_duration 0.2 s
  EXPECT_EQ(fAlpha(board.GetBlockedShade()), before ? 0u : 255u);
}

TEST(Hud, SettersAndItemHeight) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fSmall());
  game.start();
  PlayLevel level(game);
  GAME_MENU& hud = *level.board->GetHud();
  for (int m : {0, -3}) {
    hud.MultiplierSet(m);
    EXPECT_EQ(hud.MultiplierGet(), 1);
  }
  hud.MultiplierSet(25);
  EXPECT_EQ(hud.MultiplierGet(), 25);
  hud.ScoreSet(-15);
  EXPECT_EQ(hud.ScoreText(), "-15");

  // One height for both items from the level's start on, drawn or not: where the tutorial points.
  EXPECT_EQ(GAME_MENU::ItemY(), 678);
  level.board->StartGame(1, 1);
  EXPECT_EQ(hud.ability.button->fGetPos().y, 678.0f);
  EXPECT_EQ(hud.bonus.button->fGetPos().y, 678.0f);
  game.step();
  EXPECT_EQ(hud.ability.button->fGetPos().x, 60.0f);
  EXPECT_EQ(hud.ability.button->fGetPos().y, 678.0f);
  EXPECT_EQ(hud.bonus.button->fGetPos().x, 964.0f);
  EXPECT_EQ(hud.bonus.button->fGetPos().y, 678.0f);

  GAME_ITEM empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.fUpdate(), 0);
  EXPECT_FALSE(empty.IsActive());
}

TEST(Hud, ShuffleBonusFoundByIdAndNeverDividedByZero) {
  SettingsScope settings;
  GameHarness game;
  fWritePlayData(game, fSmall());
  game.start();
  PlayLevel level(game);
  PLAYER_PROFILE& profile = *level.profile;

  // The shuffle stands first in the records: it is still the one the HUD shows and pairs charge.
  std::vector<PLAYER_PROFILE::Bonus> kept = profile.bonuses;
  profile.bonuses.clear();
  PLAYER_PROFILE::Bonus shuffle(PLAYER_PROFILE::BONUS_SHUFFLE, 0);
  shuffle.recover = 4;
  shuffle.progress = 1;
  profile.bonuses.push_back(shuffle);
  EXPECT_FLOAT_EQ(fShufflePercent(&profile), 25);
  game.step();

  // No record at all: one is made, and the HUD draws on.
  profile.bonuses.clear();
  ASSERT_NE(fShuffleBonus(&profile), nullptr);
  EXPECT_EQ(profile.bonuses.size(), 1u);
  EXPECT_EQ(profile.bonuses[0].id, PLAYER_PROFILE::BONUS_SHUFFLE);
  game.step();

  // A recover of 0 charges nothing and shows a full bar.
  profile.bonuses[0].recover = 0;
  profile.bonuses[0].progress = 0;
  EXPECT_FLOAT_EQ(fShufflePercent(&profile), 100);
  game.step();
  EXPECT_FLOAT_EQ(level.board->GetHud()->bonusBar->fGetPercent(), 100);
  profile.bonuses = kept;
}

}  // namespace
}  // namespace play_test

namespace play_test {
namespace {

// Updates of 10 ms until the blur (fade 0.1 s, hold 0.1 s) stops.
int fBlurUpdates(GAME_MENU& hud, int cycles) {
  hud.SetBlur(0.1f, 0.1f, cycles);
  hud.StartMultiplierBlur();
  int n = 0;
  while (hud.IsBlurRunning() && n < 1000) hud.UpdateEffects(0.01f), ++n;
  return n;
}

TEST(Hud, BlurAndGlowRunAtLeastOneCycle) {
  GameHarness game;
  game.start();
  GAME_MENU hud(nullptr);
  const int one = fBlurUpdates(hud, 1);
  EXPECT_GT(one, 35) << "fade in, hold, fade out, pause: about 0.4 s";
  EXPECT_LT(one, 50);
  EXPECT_EQ(fBlurUpdates(hud, 0), one);
  EXPECT_EQ(fBlurUpdates(hud, -1), one);
  EXPECT_NEAR(fBlurUpdates(hud, 2), 2 * one, 3);

  for (int repetitions : {0, 1}) {
    hud.SetGlow(1.2f, 0.1f, 0.1f, 0.1f, repetitions);
    hud.bonus.fActivate();
    int n = 0;
    while (hud.bonus.glowRunning && n < 1000) hud.UpdateEffects(0.01f), ++n;
    EXPECT_NEAR(n, 30, 2) << repetitions;
  }
}

TEST(Reveal, SpecialTilesShownThenTheBoardFadesBackOnAClick) {
  SettingsScope settings;
  MAHJONG_CONSTS::GetInstance()->cheating = true;
  GameHarness game;
  fWritePlayData(game, fLevel({{6, 4, 0, 0}, {6, 4, 1, 1}, {14, 4, 0, 1}, {18, 4, 0, 0}, {6, 12, 0, 9, true},
                               {10, 12, 0, 9, true}}));
  game.start();
  PlayLevel level(game);
  MAHJONG_LAYOUT& board = *level.board;
  board.SetPromptText(L"Click anywhere");
  game.pressKey('S');
  EXPECT_TRUE(board.GetRevealRunning());
  EXPECT_FALSE(board.GetRevealShown());
  // Two layers fade out, 0.1 s and a 0.05 s pause each.
  ASSERT_TRUE(game.runUntil([&] { return board.GetRevealShown(); }, 60));
  EXPECT_FALSE(board.GetRevealRunning());
  game.step();
  const game_test::DRAWN_TEXT* prompt = game.findText("Click anywhere");
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->x, 512.0f);
  EXPECT_EQ(prompt->y, 718.0f);
  game.click(900, 700);  // a click anywhere on the board
  EXPECT_TRUE(board.GetRevealRunning());
  EXPECT_TRUE(board.GetRevealShown());
  ASSERT_TRUE(game.runUntil([&] { return !board.GetRevealRunning() && !board.GetRevealShown(); }, 80));
  game.step();
  EXPECT_EQ(game.findText("Click anywhere"), nullptr);
}

}  // namespace
}  // namespace play_test
