// The play loop: one update of a level in play, its clocks, the developer keys and "balance.xml".
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <pugixml.hpp>

#include "_src/QTIMER.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "framework/gui/QPROGRESS.h"
#include "game/GAME_MENU.h"
#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_LAYOUT.h"
#include "game/MAHJONG_NUMBERS.h"
#include "game/MAHJONG_SOUNDS.h"
#include "game/MAHJONG_TILESET.h"
#include "game/PLAYER_PROFILE.h"
#include "platform/QINPUT.h"
#include "platform/QVKEYS.h"

using namespace QEL;

namespace {

// False without an input context; true on the frame the key is released.
bool Released(int code) { return QC_INPUT::_context && QC_INPUT::_context->fKeyUp(code); }

void Play(const char* name) {
  if (_sounds) _sounds->Play(name);
}

// Pads 0 to 9 with a zero: 7 gives "07", and 12 stays "12".
std::string TwoDigits(int value) { return (value <= 9 ? "0" : "") + std::to_string(value); }

}  // namespace

// One frame of play in a fixed order: bots, HUD pause, the bonus and ability buttons, cheats,
// clocks, tiles and flights, the move check, then the mouse. Each early return ends the frame with
// its event code, and 0 means there is nothing to report.
int MAHJONG_LAYOUT::fUpdate() {
  if (m_editor) {
    UpdateEditor();  // the level editor's frame in place of play; it reports no event
    return 0;
  }
  const float dt = sfDt;
  fUpdateBots();

  // HUD result 1 fades the pause in and 2 fades it out; either ends the frame.
  switch (m_hud->Update(dt)) {
    case 1: fStartPauseFade(true); return 0;
    case 2: fStartPauseFade(false); return 0;
    default: break;
  }
  // The button is greyed whether or not the shuffle fires; the event is reported only when it
  // does.
  if (m_hud->bonus.fUpdate() == BUTTON_CLICKED) {
    Action();
    if (m_hud->bonus.button) m_hud->bonus.button->fSetNotActive();
    if (PlayerBonus(PLAYER_PROFILE::BONUS_SHUFFLE)) return LAYOUT_EVENT_SHUFFLE_USED;
  }
  // The event is reported even without a profile, though nothing is toggled then.
  if (m_hud->ability.fUpdate() == BUTTON_CLICKED) {
    if (m_profile) {
      m_profile->DoTilesShadowing = !m_profile->DoTilesShadowing;
      DarkenTiles(m_profile->DoTilesShadowing);
    }
    return LAYOUT_EVENT_DARKEN_TOGGLED;
  }
  if (int cheat = UpdateCheats()) return cheat;
  UpdateTimers();

  bool removed = false;
  // The index moves on only past a tile that stays; after sForgetTile the same index is read
  // again.
  for (size_t i = 0; i < m_tiles.size();) {
    MAHJONG_CHIP* tile = m_tiles[i];
    tile->Update(dt);
    if (!tile->GetIsDying()) {
      ++i;
      continue;
    }
    // Points show for the hold plus two fades: a hold of 1 s and a fade of 0.5 s clear them after
    // 2 s.
    if (tile->GetPoints() != 0) {
      tile->SetPointsTimer(tile->GetPointsTimer() + dt);
      if (tile->GetPointsTimer() >= m_pointsHold + 2 * m_pointsFade) tile->SetPointsOnly(0);
    }
    // The path answers its end point for a frame longer than the flight, never the origin.
    tile->SetFlightPos(m_flightPath.Update(tile->GetBoardPlace(), tile->GetFlightTimePtr(), tile->GetDyingPtr(), dt));
    // The flight clears the dying flag through its pointer when it ends; only then is the tile
    // forgotten.
    if (tile->GetIsDying()) {
      ++i;
      continue;
    }
    sForgetTile(tile);
    removed = true;
    // A win ends the frame at once, and the later tiles wait for the next frame.
    if (m_gameRunning && LevelComplete()) {
      OnLevelCompleteEvent();
      return LAYOUT_EVENT_LEVEL_WON;
    }
  }

  if (!m_gameRunning) return m_tiles.empty() ? LAYOUT_EVENT_BOARD_EMPTY : 0;
  // Moves are recounted only once both tiles of a pair are gone, when the count is even again.
  if (removed && m_tiles.size() % 2 == 0) CalcAvailableMoves();
  if (!m_tiles.empty() && m_availableMoves == 0)
    return m_shuffleUsable ? LAYOUT_EVENT_NO_MOVES_SHUFFLE_LEFT : LAYOUT_EVENT_NO_MOVES;

  QC_INPUT* input = QC_INPUT::_context;
  const float frameW = float(_layout_cols * _layout_chip_width), frameH = float(_layout_rows * _layout_chip_height);
  if (input && input->fIsMouseInFrame(m_origin.x, m_origin.y, frameW, frameH)) {
    MAHJONG_CHIP* blocked = nullptr;
    // Searching from the back of the list, the first tile under the mouse decides: a free one
    // takes the hover highlight from the last, and a covered one is kept so a click can twitch it.
    for (auto it = m_tiles.rbegin(); it != m_tiles.rend(); ++it) {
      MAHJONG_CHIP* tile = *it;
      // A tile in flight has left the board: the mouse reaches the tiles beneath it.
      if (tile->GetIsDying() || !tile->IsMouseOnChip()) continue;
      if (tile == m_hovered) break;
      if (tile->IsFree()) {
        if (m_hovered) m_hovered->StartHighLightRobot(0, m_highlightTime);
        m_hovered = tile;
        tile->StartHighLightRobot(_additive_transparency, m_highlightTime);
      } else {
        blocked = tile;
      }
      break;
    }

    if (input->fKeyUp(QVK_LBUTTON)) {
      // Any click restarts a reveal that is shown but stopped.
      if (m_revealShown && !m_revealRunning) {
        m_revealRunning = true;
        m_revealTimer = m_revealPauseTimer = 0;
      }
      if (!m_hovered) {
        if (blocked) fTwitchUnfreeTile(blocked);
      } else if (m_oneTileMode && m_hovered->IsFree()) {
        MAHJONG_CHIP* tile = m_hovered;
        m_hud->ScoreSet(fSaturatedInt(int64_t{m_hud->ScoreGet()} + (tile->GetIsSpecial() ? m_scoreOneSpec : m_scoreOne)));
        tile->StartKillTile();
        Action();
        tile->SetPointsOnly(m_singleProgress);
        fCheckIsFreeForAll();
        MAHJONG_CHIP::PlayRemoveTilesSound();
        if (m_selected == tile) m_selected = nullptr;  // a selection of a tile in flight would pair with it
        m_hovered = nullptr;
        m_oneTileMode = false;
        m_multiplierProgress += m_singleProgress;
        m_decayTimer = 0;
      } else if (m_selected && m_hovered->IsPairFor(m_selected) && m_hovered->IsFree()) {
        sRemovePair(m_selected, m_hovered);
        return LAYOUT_EVENT_PAIR_REMOVED;
      } else if (m_hovered->IsFree()) {
        m_selected = m_hovered;
        Play("tile_select.ogg");
        if (m_selectionFrame) m_frameFade.Start(m_selectionFrame, m_frameFadeTime, true);
      }
    }
  }

  if (m_hovered && !m_hovered->IsMouseOnChip()) {
    m_hovered->StartHighLightRobot(0, m_highlightTime);
    m_hovered = nullptr;
  }

  if (m_hud->multiplierBar) {
    const int S = m_multiplierStep, m = m_hud->MultiplierGet();
    // Without a step (no "balance.xml") the bar stays empty rather than reading a division by zero.
    const float percent = S != 0 ? float(m_multiplierProgress + (1 - m) * S) / float(S) * 100.0f : 0.0f;
    m_hud->multiplierBar->fSetPercent(percent);
  }
  return 0;
}

// Points are base times multiplier times m_pairScoreFactor, saturated: 10, 3 and 2 give 60, shown
// on b. The multiplier rises one step when the running progress reaches S*m; progress is never
// reset, so each level needs S more.
void MAHJONG_LAYOUT::sRemovePair(MAHJONG_CHIP* a, MAHJONG_CHIP* b) {
  const int m = m_hud->MultiplierGet();
  const int base = a->GetIsSpecial() && b->GetIsSpecial() ? m_scorePairSpec : m_scorePair;
  const int points = fSaturatedInt(fSaturatedProduct(int64_t{base} * m, m_pairScoreFactor));
  m_hud->ScoreSet(fSaturatedInt(int64_t{m_hud->ScoreGet()} + points));
  m_multiplierProgress += m_pairProgress;
  m_decayTimer = 0;
  if (m_multiplierProgress >= int64_t{m_multiplierStep} * m) {
    m_hud->MultiplierSet(m + 1);
    m_hud->StartMultiplierBlur();
    if (m + 1 > m_bestMultiplier) {
      m_bestMultiplier = m + 1;
      Play("inc_multiplier.ogg");
    }
  }
  if ((a->GetIsBonus() || b->GetIsBonus()) && m_profile) m_profile->RechargeBonus();
  b->StartKillTile();
  a->StartKillTile();
  Action();
  fCheckIsFreeForAll();
  MAHJONG_CHIP::PlayRemoveTilesSound();
  b->SetPoints(points);
  m_hovered = m_selected = nullptr;
  ++m_movesMade;
  sChargeShuffle();
  if (m_profile) m_profile->totaltilesremoved = fSaturatedInt(int64_t{m_profile->totaltilesremoved} + 1);
}

// Each pair adds one charge up to recover, and the pair that fills it activates the button;
// nothing charges while the button is active. With recover 5, the fifth pair makes the shuffle
// ready.
void MAHJONG_LAYOUT::sChargeShuffle() {
  if (m_hud->bonus.IsActive()) return;
  PLAYER_PROFILE::Bonus* shuffle = fShuffleBonus(m_profile);
  if (!shuffle) return;
  if (shuffle->progress < shuffle->recover) ++shuffle->progress;
  if (shuffle->progress >= shuffle->recover) {
    m_hud->bonus.fActivate();
    CalcAvailableBonuses();
    Play("bonus_ready.ogg");
  }
}

// The clock text is mm:ss of the elapsed time, so 125.3 s gives "02:05"; with a positive hint
// delay a hint is searched each time the delay passes.
void MAHJONG_LAYOUT::UpdateTimers() {
  const float dt = sfDt;
  m_elapsed += dt;
  const int minutes = int(m_elapsed / 60);
  const int seconds = int(m_elapsed) % 60;
  m_timeText = TwoDigits(minutes) + ":" + TwoDigits(seconds);

  if (m_hintDelay > 0) {
    m_hintTimer += dt;
    if (m_hintTimer >= m_hintDelay) {
      m_hintTimer = 0;
      FindTipChips();
    }
  }

  m_decayTimer += dt;
  // Decay ticks every tenth of m_decayPeriod, so 20 gives one tick each 2 s. Each tick takes one
  // progress point while progress is above the floor S*(m-1), and otherwise drops the multiplier
  // one level, never below 1.
  if (m_decayTimer >= m_decayPeriod / 10.0f) {
    const int m = m_hud->MultiplierGet();
    if (m_multiplierProgress > m_multiplierStep * (m - 1)) --m_multiplierProgress;
    else if (m > 1) m_hud->MultiplierSet(m - 1);
    m_decayTimer = 0;
  }
}

// Developer keys work only with the cheating flag; a key that wins the level returns its event,
// and the others return 0.
int MAHJONG_LAYOUT::UpdateCheats() {
  if (!MAHJONG_CONSTS::GetInstance()->cheating) return 0;
  // U removes all special tiles without flights; freeness, moves and the win check are redone
  // afterwards.
  if (Released('U')) {
    // The tiles leave at once: nothing may keep pointing at them, the robots included.
    DeleteRobots();
    std::vector<MAHJONG_CHIP*> specials;
    for (MAHJONG_CHIP* tile : m_tiles)
      if (tile->GetIsSpecial()) specials.push_back(tile);
    for (MAHJONG_CHIP* tile : specials) sForgetTile(tile);
    if (!m_gameRunning) DropChipsOnLevelComplete();  // the drop goes on for the tiles that are left
    UpdatebFreeStatus(m_tiles);
    CalcAvailableMoves();
    if (LevelComplete()) {
      OnLevelCompleteEvent();
      return LAYOUT_EVENT_LEVEL_WON;
    }
  }
  if (Released('R')) SetUpEffects();
  if (Released('D')) m_oneTileMode = true;
  if (Released('T')) m_elapsed += 60;
  if (Released('S')) ShowSpecial();
  if (Released(QVK_HOME)) ++m_movesMade;
  if (Released(QVK_END)) --m_movesMade;
  if (Released('B')) {
    if (m_profile) m_profile->RechargeBonus();
    m_hud->Reactivate();
  }
  if (Released('Q')) {
    m_darkenKey = !m_darkenKey;
    DarkenTiles(!m_darkenKey);
  }
  if (Released('E')) {
    Play("inc_multiplier.ogg");
    m_hud->StartMultiplierBlur();
  }
  // F fills every bonus of the profile and activates the HUD button.
  if (Released('F')) {
    Play("bonus_ready.ogg");
    if (m_profile)
      for (PLAYER_PROFILE::Bonus& bonus : m_profile->bonuses) {
        bonus.progress = bonus.recover;
        m_hud->bonus.fActivate();
      }
  }
  return 0;
}

namespace {

// Balance values kept to what a level can use: scores and experience up to a million, the multiplier
// settings up to a hundred thousand (times ten once read); nothing below 0.
constexpr int BALANCE_MAX_SCORE = 1000000;
constexpr int BALANCE_MAX_SETTING = 100000;

int sBalance(const pugi::xml_node& node, const char* name, int high) {
  return static_cast<int>(fLeadingInteger(node.attribute(name).value(), 0, high));
}

}  // namespace

// Without the file an empty document is read, so every value comes from missing nodes. The
// multiplier settings are scaled by ten, except the decay period. The pack is the first child of
// "packs" whose id equals m_pack in decimal, so m_pack must be set first, and an id of "03" does
// not match 3.
void MAHJONG_LAYOUT::ReadBalanceSetups() {
  pugi::xml_document* document = QC_GAME::_context ? QC_GAME::_context->fResGetXmlDocument("balance.xml") : nullptr;
  pugi::xml_document empty;
  const pugi::xml_document& doc = document ? *document : empty;
  if (!document && QC_GAME::_context) std::fprintf(stderr, "balance.xml is missing: every score is 0\n");
  const pugi::xml_node multiplier = doc.child("multiplier");
  m_singleProgress = sBalance(multiplier, "multi_bonus", BALANCE_MAX_SETTING) * 10;
  m_pairProgress = sBalance(multiplier, "multi_pair", BALANCE_MAX_SETTING) * 10;
  m_multiplierStep = sBalance(multiplier, "multi_incr_ap", BALANCE_MAX_SETTING) * 10;
  m_decayPeriod = sBalance(multiplier, "multi_time_decr", BALANCE_MAX_SETTING);
  const std::string id = std::to_string(m_pack);
  pugi::xml_node pack;
  for (pugi::xml_node child : doc.child("packs").children())
    if (child.type() == pugi::node_element && id == child.attribute("id").value()) {
      pack = child;
      break;
    }
  m_scoreOne = sBalance(pack, "score_one", BALANCE_MAX_SCORE);
  m_scorePair = sBalance(pack, "score_pair", BALANCE_MAX_SCORE);
  m_scoreOneSpec = sBalance(pack, "score_one_spec", BALANCE_MAX_SCORE);
  m_scorePairSpec = sBalance(pack, "score_pair_spec", BALANCE_MAX_SCORE);
  m_scoreAllClickable = sBalance(pack, "score_all_clickable", BALANCE_MAX_SCORE);
  m_scoreEndLevel = sBalance(pack, "score_end_level", BALANCE_MAX_SCORE);
  m_xp[0] = sBalance(pack, "xp1", BALANCE_MAX_SCORE);
  m_xp[1] = sBalance(pack, "xp2", BALANCE_MAX_SCORE);
  m_xp[2] = sBalance(pack, "xp3", BALANCE_MAX_SCORE);
  // Only a document that was loaded goes back to the resource cache.
  if (document) QC_GAME::_context->fResFreeXmlDocument(document);
}
