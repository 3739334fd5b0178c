// Developer keys (only with the marker file "/cheating.txt") and the overlay drawn over every screen:
// border bars in full screen, the custom cursor and the frame-rate text.
#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_NUMBERS.h"
#include "game/MAHJONG_SOUNDS.h"
#include "game/PLAYER_PROFILE.h"
#include "platform/QINPUT.h"
#include "platform/QRENDER.h"

using namespace QEL;

namespace {

bool sReleased(char letter) { return qcINPUT && qcINPUT->fKeyUp(letter); }

// States in which M, O and X end the key handling instead of acting.
bool sMenuOnly(int32_t state) {
  return state == GAME_STATE_START_COMICS || state == GAME_STATE_END_COMICS || state == GAME_STATE_TITLE ||
         state == GAME_STATE_SELECT_PLAYER;
}

}  // namespace

// Does nothing unless the config's cheating flag is set. The keys are checked in order on the same
// frame, so releasing M, O or X in a menu state returns at once and skips every key checked after
// it, R and H included.
void MAHJONG_GAME_MANAGER::CheckCheats() {
  MAHJONG_CONSTS* config = MAHJONG_CONSTS::GetInstance();
  if (!config->cheating) return;
  // J and K touch the music only when music is on in the config and a music object exists.
  const bool music = config->music && _music;

  if (sReleased('J') && music) _music->Stop();
  if (sReleased('P')) config->show_fps = !config->show_fps;
  if (sReleased('K') && music) _music->Start();
  if (sReleased('M')) {
    if (sMenuOnly(game_state)) return;
    if (profile) {
      // The sum is formed in 64 bits and passed through fSaturatedInt, so adding 100000 near the
      // int limit does not wrap before it is stored.
      profile->totalscore = fSaturatedInt(int64_t{profile->totalscore} + 100000);
      profile->SaveToXML(profile_path.c_str());
    }
  }
  if (sReleased('L') && (game_state == GAME_STATE_LEVEL || game_state == GAME_STATE_BOARD_ONLY)) AddLevelScore(100);
  if (sReleased('O') && game_state != GAME_STATE_LEVEL) {
    if (sMenuOnly(game_state)) return;
    if (profile && game_state == GAME_STATE_LEVEL_BUTTONS) {
      // A pack number outside 1..PACKS falls back to the first pack; for example, pack 0 selects
      // levels[0].
      int* levels = profile->levels[(pack >= 1 && pack <= PLAYER_PROFILE::PACKS ? pack : 1) - 1];
      for (int i = 0; i < PLAYER_PROFILE::LEVELS_PER_PACK; ++i) levels[i] = 1;
      // Every level of that pack is set to 1 first, then the last one is put back to 0.
      levels[PLAYER_PROFILE::LEVELS_PER_PACK - 1] = 0;
    } else if (profile) {
      // Outside the level buttons screen, every pack and every level of every pack is set to 1 and
      // each pack button is activated. Unlike M and X, nothing is saved here.
      for (int& state : profile->packs) state = 1;
      for (PACK_BTN* button : pack_buttons)
        if (button && button->button) button->button->fActivate();
      for (auto& packLevels : profile->levels)
        for (int& result : packLevels) result = 1;
    }
  }
  if (sReleased('X')) {
    if (sMenuOnly(game_state)) return;
    if (profile) {
      profile->XP += 5;
      // The rank is rechecked after the XP gain and before the profile is saved.
      CheckRankAndXP(true);
      profile->SaveToXML(profile_path.c_str());
    }
  }
  if (sReleased('R')) SetUpEffects();
  if (sReleased('H')) hud_visible = !hud_visible;
}

void MAHJONG_GAME_MANAGER::fPostRender() {
  if (!qcGAME) return;
  const QS_POINT game = qcGAME->resolution;
  const QS_POINT desktop = qcGAME->systemResolution;
  if (profile && profile->full_screen && bar_pattern && bar_stripe) {
    const QS_TEXTURE* stripe = bar_stripe->fGetTexture();
    const float stripeWidth = stripe ? static_cast<float>(stripe->fGetWidth()) : 0.0f;
    const float stripeHeight = stripe ? static_cast<float>(stripe->fGetHeight()) : 0.0f;
    if (bars_left_right) {
      // Each pattern bar is three times one side margin wide. With a 1920 desktop and a 1024 game,
      // the margin is 448 and the bar 1344. The bar is drawn at minus its width and at game.x.
      bar_pattern->fSetSize(static_cast<float>(3 * ((desktop.x - game.x) / 2)), static_cast<float>(2 * desktop.y));
      bar_pattern->fCalculateHotSpot(0, 0, 0);
      bar_pattern->fTile();
      bar_pattern->fRender(-bar_pattern->fGetWidth(), 0, 0, 1, 1);
      bar_pattern->fRender(static_cast<float>(game.x), 0, 0, 1, 1);
      // The stripe keeps its texture width, stretches to the game height and is drawn at both
      // edges of the game area.
      bar_stripe->fSetSize(stripeWidth, static_cast<float>(game.y));
      bar_stripe->fCalculateHotSpot(1, 0, 0);
      bar_stripe->fTile();
      bar_stripe->fRender(0, 0, 0, 1, 1);
      bar_stripe->fRender(static_cast<float>(game.x), 0, 0, 1, 1);
    } else if (bars_top_bottom) {
      // The height is half the vertical margin. With a 1080 desktop and a 768 game, that is 156.
      // One bar is drawn below the game area, one above at minus its height.
      bar_pattern->fSetSize(static_cast<float>(desktop.x), static_cast<float>((desktop.y - game.y) / 2));
      bar_pattern->fCalculateHotSpot(0, 0, 0);
      bar_pattern->fTile();
      bar_pattern->fRender(0, static_cast<float>(game.y), 0, 1, 1);
      bar_pattern->fRender(0, -bar_pattern->fGetHeight(), 0, 1, 1);
      bar_stripe->fSetSize(static_cast<float>(game.x), stripeHeight);
      bar_stripe->fCalculateHotSpot(3, 0, 0);
      bar_stripe->fTile();
      bar_stripe->fRender(0, 0, 0, 1, 1);
      bar_stripe->fRender(0, static_cast<float>(game.y), 0, 1, 1);
    }
  }
  if (CustomCursorDrawn()) {
    int x = 0, y = 0;
    qcGAME->fMousePosGetXY(&x, &y);
    cursor_sprite->fRender(static_cast<float>(x), static_cast<float>(y), 0, 1, 1);
  }
  if (MAHJONG_CONSTS::GetInstance()->show_fps && stroke_font) {
    stroke_font->fSetColor(0xFFFFFFFF);
    // Frame and update rates come from the game service, drawn in white at 80, 80.
    stroke_font->fRender(80, 80, "FPS: %i\nUPS:%i", qcGAME->fps, qcGAME->ups);
  }
}
