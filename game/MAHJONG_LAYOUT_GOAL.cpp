// The level goal, the result of a won level, the available moves, the hint and the bonuses.
#include <cmath>

#include "game/GAME_MENU.h"
#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_LAYOUT.h"
#include "game/MAHJONG_NUMBERS.h"
#include "game/MAHJONG_SOUNDS.h"
#include "game/PLAYER_PROFILE.h"

// The board is won when it is empty or when no special tile is left outside flight; the count is
// redone here, so m_specialCount then holds the live number rather than the level's specsTotal.
bool MAHJONG_LAYOUT::LevelComplete() {
  if (m_tiles.empty()) return true;
  CalcSpecsLeft();
  return m_specialCount <= 0;
}

void MAHJONG_LAYOUT::CalcSpecsLeft() {
  m_specialCount = 0;
  // A dying special already counts as removed, so the win can come while its flight still runs.
  for (const MAHJONG_CHIP* tile : m_tiles) m_specialCount += tile->GetIsSpecial() && !tile->GetIsDying();
}

void MAHJONG_LAYOUT::OnLevelCompleteEvent() {
  // Every tile still on the board earns m_scoreEndLevel: 6 tiles left at 50 add 300 before the
  // score is read back below.
  m_hud->ScoreSet(fSaturatedInt(m_hud->ScoreGet() + fSaturatedProduct(int64_t(m_tiles.size()), m_scoreEndLevel)));
  const int score = m_hud->ScoreGet();
  if (m_profile) {
    m_profile->money = fSaturatedInt(int64_t{m_profile->money} + score, 0);
    m_profile->totalscore = fSaturatedInt(int64_t{m_profile->totalscore} + score);
  }
  int stars = 1;
  // Rounded first so a time task compares whole seconds: 90.4 s becomes 90 and meets a 90-second
  // task; the rounded value stays in m_elapsed.
  m_elapsed = std::round(m_elapsed);
  for (int n = 0; n < 2; ++n) {
    const int value = m_taskValue[n];
    m_taskMet[n] = false;
    // A value of 0 marks no task, which stays unmet; each met task adds a star, so stars run from
    // 1 to 3.
    if (value == 0) continue;
    switch (m_taskType[n]) {
      case TASK_MONEY: m_taskMet[n] = value <= score; break;
      case TASK_MOVES: m_taskMet[n] = value >= m_movesMade; break;
      case TASK_TIME: m_taskMet[n] = float(value) >= m_elapsed; break;
      default: break;
    }
    stars += m_taskMet[n];
  }
  if (m_profile && m_pack >= 1 && m_pack <= PLAYER_PROFILE::PACKS && m_level >= 1 &&
      m_level <= PLAYER_PROFILE::LEVELS_PER_PACK) {
    int& entry = m_profile->levels[m_pack - 1][m_level - 1];
    // Only a better result is stored, and an entry of -1 counts as 0, so XP grows by the stars
    // gained: from 1 to 3 gives 2, and from -1 to 2 gives 2.
    if (entry < stars) {
      if (entry == -1) entry = 0;
      m_profile->XP += float(stars - entry);
      entry = stars;
    }
  }
  if (_sounds) {
    const char* sounds[] = {"level_normal.ogg", "level_good.ogg", "level_excellent.ogg"};
    _sounds->Play(sounds[std::min(stars, 3) - 1]);
  }
  if (m_profile) m_profile->SaveToXML(nullptr);
}

// Each free tile not yet listed is listed again with every free partner after it, and the moves
// are half the list: four free tiles of one kind give six entries from the first, the other three
// are then skipped, so 3 moves.
int MAHJONG_LAYOUT::CalcAvailableMoves() {
  std::vector<const MAHJONG_CHIP*> counted;
  auto isCounted = [&counted](const MAHJONG_CHIP* t) { return std::find(counted.begin(), counted.end(), t) != counted.end(); };
  for (size_t i = 0; i < m_tiles.size(); ++i) {
    const MAHJONG_CHIP* a = m_tiles[i];
    if (!a->IsFree() || isCounted(a)) continue;
    for (size_t j = i + 1; j < m_tiles.size(); ++j) {
      const MAHJONG_CHIP* b = m_tiles[j];
      if (b->IsFree() && b->IsPairFor(a)) {
        counted.push_back(a);
        counted.push_back(b);
      }
    }
  }
  m_availableMoves = int(counted.size() / 2);
  return m_availableMoves;
}

// Two passes, special tiles first and then any free tile; the partner search also prefers a free
// special, so a pair of two specials is chosen when one exists. With no pair both hints stay null.
void MAHJONG_LAYOUT::FindTipChips() {
  m_hint[0] = m_hint[1] = nullptr;
  auto partner = [this](const MAHJONG_CHIP* q) -> MAHJONG_CHIP* {
    for (MAHJONG_CHIP* r : m_tiles)
      if (r->IsFree() && r->GetIsSpecial() && q->IsPairFor(r)) return r;
    for (MAHJONG_CHIP* r : m_tiles)
      if (r->IsFree() && q->IsPairFor(r)) return r;
    return nullptr;
  };
  for (bool specialsOnly : {true, false})
    for (MAHJONG_CHIP* q : m_tiles) {
      if (!q->IsFree() || (specialsOnly && !q->GetIsSpecial())) continue;
      if (MAHJONG_CHIP* r = partner(q)) {
        m_hint[0] = q;
        m_hint[1] = r;
        return;
      }
    }
}

// Any player move drops the hint and restarts its delay.
void MAHJONG_LAYOUT::Action() {
  m_hint[0] = m_hint[1] = nullptr;
  m_hintTimer = 0;
}

// Any call that finds a profile record zeroes its progress, ready or not; only a shuffle whose
// saved copy had progress equal to recover fires and returns true. A shuffle is refused while
// every tile is dying, and the bonus count is refreshed on every path.
bool MAHJONG_LAYOUT::PlayerBonus(int id) {
  bool used = false;
  PLAYER_PROFILE::Bonus* record = m_profile ? m_profile->fGetBonus(id) : nullptr;
  // A shuffle needs a tile that is not already flying away: the flights and the drop would empty the
  // list under the hide and show animations.
  const bool anyTileLeft =
      std::any_of(m_tiles.begin(), m_tiles.end(), [](const MAHJONG_CHIP* t) { return !t->GetIsDying(); });
  if (record && (id != PLAYER_PROFILE::BONUS_SHUFFLE || anyTileLeft)) {
    const PLAYER_PROFILE::Bonus copy = *record;
    record->progress = 0;
    if (copy.progress == copy.recover) {
      ++m_profile->totalbonusused;
      if (id == PLAYER_PROFILE::BONUS_SHUFFLE) {
        TossChips();
        used = true;
        if (_sounds) _sounds->Play("use_bonus_shuffle.ogg");
      }
    }
  }
  CalcAvailableBonuses();
  return used;
}

void MAHJONG_LAYOUT::TossChips() {
  m_selected = nullptr;
  m_shufflePending = true;
  StartHideRobot();
}

int MAHJONG_LAYOUT::CalcAvailableBonuses() {
  m_shuffleUsable = m_hud->bonus.IsActive();
  return m_shuffleUsable ? 1 : 0;
}

void MAHJONG_LAYOUT::ShowSpecial() {
  m_revealRunning = true;
  m_revealTimer = m_revealPauseTimer = 0;
  int top = 0;
  for (const MAHJONG_CHIP* tile : m_tiles) top = std::max(top, tile->GetLevel());
  m_revealLayer = m_revealTop = top;
}

// Each free tile takes at most its first free partner after it; the score adds count times
// m_scoreAllClickable, so 3 pairs at 100 add 600, and the win is checked at once because dying
// specials already count as gone.
void MAHJONG_LAYOUT::RemoveAllClickable() {
  int count = 0;
  for (size_t i = 0; i < m_tiles.size(); ++i) {
    MAHJONG_CHIP* a = m_tiles[i];
    if (!a->IsFree()) continue;
    for (size_t j = i + 1; j < m_tiles.size(); ++j) {
      MAHJONG_CHIP* b = m_tiles[j];
      if (!b->IsFree() || !b->IsPairFor(a)) continue;
      a->StartKillTile();
      b->StartKillTile();
      MAHJONG_CHIP::PlayRemoveTilesSound();
      a->SetPoints(m_scoreAllClickable);
      b->SetPoints(m_scoreAllClickable);
      count += 2;
      break;
    }
  }
  CalcSpecsLeft();
  m_hud->ScoreSet(fSaturatedInt(m_hud->ScoreGet() + int64_t{count} * m_scoreAllClickable));
  fCheckIsFreeForAll();
  if (LevelComplete()) OnLevelCompleteEvent();
}

void MAHJONG_LAYOUT::fSetupTipesofTiles() { m_suits.fill(false); }
