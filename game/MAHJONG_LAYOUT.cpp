/*
 * Holds a level's tiles together with its HUD, shared sprites and the robots that animate them.
 * StartGame clears old robots and deals through BuildPath, which passes m_tiles to a DEAL_BUILDER
 * and takes back the dealt list, possibly less one dropped tile. It then refreshes every tile's
 * free flag and resets score, bonuses and task targets. Raw tile pointers also live in the hover,
 * selection and hint slots, the special candidate list and the last deal order, so each deletion
 * of tiles clears those first. Robots can hold tile addresses as well, so DeleteTiles removes them
 * before the tiles.
 */
#include "game/MAHJONG_LAYOUT.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "_src/QTIMER.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/bots/QBASE.h"
#include "framework/bots/QBOTS.h"
#include "game/GAME_MENU.h"
#include "game/MAHJONG_CHIP.h"
#include "game/PLAYER_PROFILE.h"
#include "game/MAHJONG_TILESET.h"

using namespace QEL;

// Shared by all layouts and passed to every deal as tilesDistance.
int MAHJONG_LAYOUT::build_path_tiles_distance = 0;
int _additive_transparency = 75;

namespace {

// Every random number of the deal comes from the engine's generator.
int fEngineRandom(int a, int b) {
  if (QC_RANDOM::_context) return QC_RANDOM::_context->fRandomI(a, b);
  static std::minstd_rand fallback;  // only before the shell has made its generator
  // The fallback draws from a to b minus 1, and returns a when b is not above a; being static, it
  // keeps its state between calls.
  return a >= b ? a : std::uniform_int_distribution<int>(a, b - 1)(fallback);
}

}  // namespace

QS_VECTOR2 MAHJONG_LAYOUT::fScreenSize() {
  if (QC_GAME::_context) {
    QS_POINT r = QC_GAME::_context->fGetCurrentResolution();
    if (r.x > 0 && r.y > 0) return QS_VECTOR2(float(r.x), float(r.y));
  }
  // This size is used when there is no game context or it reports a zero or negative resolution.
  return QS_VECTOR2(1024, 768);
}

MAHJONG_LAYOUT::MAHJONG_LAYOUT(const std::string& tileSetName, PLAYER_PROFILE* profile, bool editor, QC_SPRITE*,
                               QC_SPRITE* pause) {
  InitPointers();
  m_profile = profile;
  m_editor = editor;
  m_suits.fill(true);
  fLoadChipSet(tileSetName, 9, 5);
  m_hud = new GAME_MENU(profile);
  m_shufflePending = false;

  const int sw = static_cast<int>(fScreenSize().x), sh = static_cast<int>(fScreenSize().y);
  const int w = _layout_chip_width, h = _layout_chip_height;
  // Centres the grid in whole tile cells, using integer division. With a 1024 wide screen, tiles
  // 40 wide and 20 columns, x = (12 - 10) * 40 + 20 + 6 = 106.
  m_origin.x = float(((sw / w) / 2 - _layout_cols / 2) * w + w / 2 + 6);
  m_origin.y = float(((sh / h) / 2 - _layout_rows / 2) * h + h / 2 - 13);

  if (QC_GAME::_context) {
    m_selectionFrame = new QC_SPRITE(QC_GAME::_context->fResGetImage("Board.png"));
    m_selectionFrame->fSetSize(float(w + 2 * _chip_offset_x), float(h));
    m_selectionFrame->fCalculateHotSpot(4, 0, 0);
    QC_GAME::_context->fResOpen("data/tiles/");
    if (m_shadow) {
      // The blocked shade is a copy of the shadow sprite set to its shade frame, so it exists only
      // when the shadow loaded.
      m_blockedShade = new QC_SPRITE(*m_shadow);
      m_blockedShade->fSetFrame(TILE_SHEET_COLUMNS, TILE_SHEET_ROWS, TILE_FRAME_SHADE);
      m_blockedShade->fSetSize(float(w + 2 * _chip_offset_x + 2), float(h + 10));
      m_blockedShade->fCalculateHotSpot(4, 0, 0);
    }
  }
  // The editor's font and panel belong to the level editor, which builds them when it exists.
  if (pause) {
    m_pauseOverlay = new QC_SPRITE(*pause);
    // The overlay starts with alpha 0, so the board shows at full strength until something raises
    // the overlay's alpha.
    m_pauseOverlay->fSetColor(0x00FFFFFFu);
    m_pauseOverlay->fSetSize(float(sw), float(sh));
    m_pauseOverlay->fCalculateHotSpot(4, 0, 0);
    m_pauseOverlay->fSetPos(QS_VECTOR2(sw / 2.0f, sh / 2.0f));
  }
}

MAHJONG_LAYOUT::~MAHJONG_LAYOUT() {
  // DeleteTiles also deletes robots and events. Each listed sprite is owned here and deleted once,
  // and null entries are fine for delete.
  DeleteTiles();
  delete m_hud;
  for (QC_SPRITE* sprite : {m_shadow, m_pauseOverlay, m_selectionFrame, m_body, m_bonusBody, m_specialBody,
                            m_face, m_blockedShade, m_editorFreeCell, m_editorEmptyCell})
    delete sprite;
}

void MAHJONG_LAYOUT::InitPointers() {
  m_profile = nullptr;
  m_shadow = m_pauseOverlay = m_selectionFrame = m_body = m_bonusBody = m_specialBody = m_face = nullptr;
  m_blockedShade = m_editorFreeCell = m_editorEmptyCell = nullptr;
  m_hovered = m_selected = nullptr;
  m_hint[0] = m_hint[1] = nullptr;
}

void MAHJONG_LAYOUT::DeleteRobots() {
  for (QC_BASE* robot : m_robots) delete robot;
  m_robots.clear();
  for (QS_EVENT* event : m_events) delete event;
  m_events.clear();
}

// The tile is cleared from every slot and list that may point at it before it is deleted, so none
// of them dangles.
void MAHJONG_LAYOUT::sForgetTile(MAHJONG_CHIP* tile) {
  for (MAHJONG_CHIP** p : {&m_hovered, &m_selected, &m_hint[0], &m_hint[1]})
    if (*p == tile) *p = nullptr;
  std::erase(m_specialCandidates, tile);
  std::erase(m_lastDealOrder, tile);
  std::erase(m_tiles, tile);
  delete tile;
}

void MAHJONG_LAYOUT::DeleteTiles() {
  // Robots and events go first, since they may still hold addresses of the tiles deleted below.
  DeleteRobots();
  m_hovered = m_selected = nullptr;
  m_hint[0] = m_hint[1] = nullptr;
  m_specialCandidates.clear();
  m_lastDealOrder.clear();
  for (MAHJONG_CHIP* tile : m_tiles) delete tile;
  m_tiles.clear();
}

void MAHJONG_LAYOUT::AddRobot(QC_BASE* robot) {
  if (robot) m_robots.push_back(robot);
}

bool MAHJONG_LAYOUT::fCheckIsFree(MAHJONG_CHIP* tile, const std::vector<MAHJONG_CHIP*>& list) {
  // A dying tile is never free. In the editor, a tile that is not fixed shows the free or the
  // empty cell sprite. The flag is stored on the tile as well as returned.
  if (!tile || tile->GetIsDying()) return false;
  bool free = fChipFreeAmong(*tile, list, _layout_chip_width, _layout_chip_height);
  if (m_editor && !tile->GetIsFixed()) {
    QC_SPRITE* cell = free ? m_editorFreeCell : m_editorEmptyCell;
    if (cell) tile->SetSprite(cell);
  }
  tile->SetFreeFlag(free);
  return free;
}

void MAHJONG_LAYOUT::fCheckIsFreeForAll() { UpdatebFreeStatus(m_tiles); }

void MAHJONG_LAYOUT::UpdatebFreeStatus(const std::vector<MAHJONG_CHIP*>& list) {
  // Each tile is tested only against the tiles in the same list.
  for (MAHJONG_CHIP* tile : list) fCheckIsFree(tile, list);
}

void MAHJONG_LAYOUT::fSortChips(int mode, bool byDistance, std::vector<MAHJONG_CHIP*>* list) {
  std::vector<MAHJONG_CHIP*>& tiles = list ? *list : m_tiles;
  if (tiles.empty()) return;
  // Mode 1 sorts by ascending layer and mode -1 by descending layer; any other mode keeps the
  // order. The sort is stable, so ties keep their order.
  if (mode == 1 || mode == -1)
    std::stable_sort(tiles.begin(), tiles.end(), [mode](const MAHJONG_CHIP* a, const MAHJONG_CHIP* b) {
      return mode == 1 ? a->GetLevel() < b->GetLevel() : a->GetLevel() > b->GetLevel();
    });
  if (!byDistance) return;
  // Within a run of one layer, farthest from the lower-left point first: nearer tiles draw over them.
  const QS_VECTOR2 screen = fScreenSize();
  const QS_VECTOR2 p(-1.5f * screen.x, 2 * screen.y);
  auto distance = [&p](const MAHJONG_CHIP* t) { return QS_VECTOR2::fDistance(t->GetPos(), p); };
  // Runs are consecutive tiles on one layer, so the distance sort orders a whole layer only when
  // the list is already grouped by layer. The point lies far left of the screen and below it.
  for (auto run = tiles.begin(); run != tiles.end();) {
    auto end = std::find_if(run, tiles.end(), [&](const MAHJONG_CHIP* t) { return t->GetLevel() != (*run)->GetLevel(); });
    std::stable_sort(run, end, [&](const MAHJONG_CHIP* a, const MAHJONG_CHIP* b) { return distance(a) > distance(b); });
    run = end;
  }
}

DEAL_STATUS MAHJONG_LAYOUT::BuildPath(bool reshuffle) {
  DEAL_BUILDER builder(m_suits, fEngineRandom);
  DEAL_SETTINGS settings;
  settings.reshuffle = reshuffle;
  settings.specsTotal = m_specialCount;
  settings.tilesDistance = build_path_tiles_distance;
  settings.width = _layout_chip_width;
  settings.height = _layout_chip_height;
  DEAL_OUTCOME outcome = builder.Deal(m_tiles, settings);
  m_dealStatus = outcome.status;
  m_lastDealBySearch = outcome.bySearch;
  m_lastDealOrder = outcome.order;
  if (m_dealStatus == DEAL_STATUS::NO_CLEARING_ORDER || m_dealStatus == DEAL_STATUS::SEARCH_LIMIT)
    std::fprintf(stderr, "Deal: %s (%zu tiles)\n",
                 m_dealStatus == DEAL_STATUS::NO_CLEARING_ORDER ? "the layout has no clearing order"
                                                                : "no clearing order found in time",
                 m_tiles.size());
  // Special candidates come only from a fresh deal; a reshuffle keeps the earlier ones.
  if (!reshuffle && !outcome.specialCandidates.empty()) m_specialCandidates = outcome.specialCandidates;
  // With too few specials, this returns before planned moves are stored and before the dealt tiles
  // replace m_tiles.
  if (outcome.status == DEAL_STATUS::SPECIALS_SHORT) return m_dealStatus;
  if (!reshuffle) m_plannedMoves = outcome.plannedMoves;
  bool redrop = false;
  if (MAHJONG_CHIP* dropped = outcome.dropped) {
    // The odd tile has no partner: it leaves the board, and every pointer to it goes with it. A shake
    // or the end-of-level drop may hold it too: their robots go, and a drop starts again for the rest.
    for (MAHJONG_CHIP** p : {&m_hovered, &m_selected, &m_hint[0], &m_hint[1]})
      if (*p == dropped) *p = nullptr;
    std::erase(m_specialCandidates, dropped);
    // A new drop runs only if robots existed while no game was running, since those robots may
    // have held the dropped tile.
    redrop = !m_robots.empty() && !m_gameRunning;
    DeleteRobots();
    delete dropped;
  }
  m_tiles = std::move(outcome.tiles);
  for (MAHJONG_CHIP* tile : m_tiles)
    if (!tile->GetIsDying()) tile->SetSprite(m_face);
  fSortChips(1, true);
  if (redrop) DropChipsOnLevelComplete();
  return m_dealStatus;
}

void MAHJONG_LAYOUT::StartGame(int pack, int level) {
  // The drop of a level left unfinished holds addresses of tiles this start may deal away.
  DeleteRobots();
  m_gameRunning = true;
  // A pack of 0 keeps the previous pack, and a level of 0 becomes level 1.
  if (pack != 0) m_pack = pack;
  m_level = level != 0 ? level : 1;
  m_revealRunning = false;
  m_revealTimer = 0;
  m_editor = false;
  m_hint[0] = m_hint[1] = nullptr;
  m_multiplierProgress = 0;
  m_darkenKey = false;
  if (m_blockedShade) m_blockedShade->fSetColor(0x00FFFFFFu);

  BuildPath(false);
  UpdatebFreeStatus(m_tiles);
  m_hud->ScoreSet(0);
  m_hud->MultiplierSet(1);
  if (m_profile) m_profile->RechargeBonus();
  m_hud->Reactivate();
  m_hud->SetPositonsOfAbilititesAndBonuses();

  // A moves task of 0 takes the pairs the deal planned; with no special tiles that is every pair.
  int livePairs = 0;
  for (MAHJONG_CHIP* tile : m_tiles) livePairs += !tile->GetIsDying();
  // Odd counts round down: 145 live tiles give 72 pairs.
  livePairs /= 2;
  for (int n = 0; n < 2; ++n)
    if (m_taskType[n] == TASK_MOVES && m_taskValue[n] == 0)
      m_taskValue[n] = m_plannedMoves != 0 ? m_plannedMoves : livePairs;

  StartShowLevel();
  if (m_profile) {
    m_profile->CalculateRecoveryRates();
    // Recovery rates are computed first; then every bonus starts full, with progress equal to its
    // recover value.
    for (PLAYER_PROFILE::Bonus& bonus : m_profile->bonuses) bonus.progress = bonus.recover;
  }
  m_hovered = m_selected = nullptr;
  m_movesMade = 0;
  m_elapsed = 0;
  m_shuffleUsable = false;
  m_availableMoves = 0;
  CalcAvailableMoves();
  CalcAvailableBonuses();
  CalcSpecsLeft();
  ReadBalanceSetups();
}

void MAHJONG_LAYOUT::RestartGame(const std::string& name) {
  LoadFromXML(name);
  StartGame(m_pack, m_level);
}

void MAHJONG_LAYOUT::fUpdateBots() {
  // A robot that finishes is deleted and erased in place. The index advances only past robots that
  // are kept, so none is skipped.
  for (size_t i = 0; i < m_robots.size();) {
    if (m_robots[i]->fUpdate() == BASE_RESULT_FINISHED) {
      delete m_robots[i];
      m_robots.erase(m_robots.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

void MAHJONG_LAYOUT::fTwitchUnfreeTile(MAHJONG_CHIP* tile) {
  // A twitch is ignored while any robot runs, so twitches never overlap.
  if (!tile || !m_robots.empty()) return;
  float* x = tile->GetPosXPtr();
  const float start = *x;
  const float amounts[] = {1, -2, 2, -2, 1};
  // The five offsets add up to zero and start 0.01 apart; the sleep robot gets the starting x.
  for (int i = 0; i < 5; ++i) AddRobot(QC_BOTS::fChangeFloat(x, amounts[i], 0.01f, 0, 0.01f * i));
  AddRobot(QC_BOTS::fSleep(x, nullptr, 0.1f, start));
}

void MAHJONG_LAYOUT::fColorTile(MAHJONG_CHIP* tile) {
  if (!tile) return;
  uint32_t color = 0xFFFFFFFFu;
  // Only in the editor are tiles tinted; bonus wins when a tile is both bonus and special, and any
  // other tile is drawn white.
  if (m_editor && tile->GetIsBonus()) color = 0xFF9999FFu;
  else if (m_editor && tile->GetIsSpecial()) color = 0xFFDDCC00u;
  tile->SetSpriteColor(static_cast<int>(color));
}
